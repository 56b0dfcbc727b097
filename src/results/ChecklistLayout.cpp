/*
 * Builds a result page's check boxes from a flat list of lines. A NextColumn line starts a new
 * column. Headings become bold labels, and Box and Sized lines become indented check boxes. A
 * Sized line also gets a second row holding four size boxes. Every box is registered by index in
 * the caller's vector through makeBox.
 */
#include "results/ChecklistLayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace results {

namespace {

// One indent level moves a row 22 pixels right; an indent of 2 starts at 44.
constexpr int kIndentPixels = 22;

// The vector grows with null slots up to the index, so indices may arrive in any order and leave
// gaps. A second box at the same index replaces the pointer in the slot, while the earlier box
// stays a child of parent.
QCheckBox* makeBox(QWidget* parent, std::vector<QCheckBox*>& boxes, const QString& arrayName, int index,
                   const QString& caption)
{
    auto* b = new QCheckBox(caption, parent);
    b->setObjectName(QStringLiteral("%1(%2)").arg(arrayName).arg(index));
    if (size_t(index) >= boxes.size())
        boxes.resize(size_t(index) + 1, nullptr);
    boxes[size_t(index)] = b;
    return b;
}

} // namespace

void LayOutChecklist(QWidget* page, const std::vector<ChecklistLine>& lines, std::vector<QCheckBox*>& boxes,
                     const QString& arrayName)
{
    auto* columns = new QHBoxLayout(page);
    columns->setSpacing(18);
    QVBoxLayout* column = nullptr;
    // Closing the previous column with a stretch keeps its boxes packed at the top. A stretch
    // factor of 1 on each column gives the columns equal shares of the width.
    const auto newColumn = [&] {
        if (column)
            column->addStretch(1);
        column = new QVBoxLayout;
        column->setSpacing(1);
        columns->addLayout(column, 1);
    };
    // A first column always exists, so column is never null inside the loop, even when the lines
    // begin with a heading or are empty.
    newColumn();
    const QStringList sizes{QStringLiteral("XL"), QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("S")};
    for (const ChecklistLine& line : lines) {
        switch (line.kind) {
        case ChecklistLine::NextColumn:
            newColumn();
            break;
        case ChecklistLine::Heading: {
            auto* label = new QLabel(line.caption, page);
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
            label->setStyleSheet(QStringLiteral("color: #000080;"));
            column->addSpacing(4);
            column->addWidget(label);
            break;
        }
        case ChecklistLine::Box:
        case ChecklistLine::Sized: {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(line.indent * kIndentPixels, 0, 0, 0);
            row->addWidget(makeBox(page, boxes, arrayName, line.index, line.caption));
            row->addStretch(1);
            column->addLayout(row);
            if (line.kind == ChecklistLine::Sized) {
                auto* sizeRow = new QHBoxLayout;
                // The size row sits one level deeper than its item. For sized(10, "Brace", 1), box
                // 10 is indented 22 px, and boxes 11 to 14 ("XL", "L", "M", "S") follow on a row
                // indented 44 px.
                sizeRow->setContentsMargins((line.indent + 1) * kIndentPixels, 0, 0, 0);
                for (int k = 0; k < 4; ++k)
                    sizeRow->addWidget(makeBox(page, boxes, arrayName, line.index + 1 + k, sizes[k]));
                sizeRow->addStretch(1);
                column->addLayout(sizeRow);
            }
            break;
        }
        }
    }
    // The last column gets its closing stretch here, because newColumn only closes the column
    // before the one it opens.
    column->addStretch(1);
}

} // namespace results
