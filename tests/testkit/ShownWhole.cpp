#include "testkit/ShownWhole.h"
#include "platform/ui/FlexGrid.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QTreeView>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace testkit {

namespace {

QString where(const QWidget& w) { return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName(); }

// The width a line edit draws its text in: its contents less the frame, the
// text margins and the edit's own two pixels either side.
int lineEditRoom(const QLineEdit& edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.rect = edit.contentsRect();
    opt.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit);
    const QMargins margins = edit.textMargins();
    return contents.width() - margins.left() - margins.right() - 4;
}

int comboRoom(const QComboBox& combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.editable = combo.isEditable();
    opt.frame = combo.hasFrame();
    opt.currentText = combo.currentText();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo);
    return field.width() - 4;
}

} // namespace

QStringList CutCells(const platform::ui::FlexGrid& grid)
{
    QStringList cut;
    if (grid.horizontalScrollBar()->maximum() > 0)
        cut << where(grid) + QStringLiteral(": scrolls sideways");
    QFont boldFont = grid.font();
    boldFont.setBold(true);
    const QFontMetrics plain(grid.font()), bold(boldFont);
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    const auto* model = grid.gridModel();
    for (int c = 0; c < grid.Cols(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        const int room = grid.columnWidth(c) - 2 * margin - (grid.showGrid() ? 1 : 0);
        for (int r = 0; r < grid.Rows(); ++r) {
            const QString text = grid.TextMatrix(r, c);
            const bool isBold = model->data(model->index(r, c), Qt::FontRole).isValid();
            if (!text.isEmpty() && (isBold ? bold : plain).horizontalAdvance(text) > room)
                cut << QStringLiteral("%1(%2,%3): %4").arg(where(grid)).arg(r).arg(c).arg(text);
        }
    }
    return cut;
}

QStringList CutColumns(const QTreeView& list)
{
    QStringList cut;
    const QAbstractItemModel* model = list.model();
    if (!model)
        return cut;
    // The view draws a text inside a margin on either side, an icon before it.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int iconRoom = list.iconSize().isValid() ? list.iconSize().width() : list.style()->pixelMetric(QStyle::PM_SmallIconSize);
    const QFontMetrics headerFont(list.header()->font());
    const int headerMargin = list.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list.header());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (list.isColumnHidden(c))
            continue;
        const int width = list.columnWidth(c);
        const QString heading = model->headerData(c, Qt::Horizontal).toString();
        if (!list.header()->isHidden() && headerFont.horizontalAdvance(heading) + 2 * headerMargin > width)
            cut << QStringLiteral("%1(heading %2): %3").arg(where(list)).arg(c).arg(heading);
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data().toString();
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : list.font());
            const int icon = index.data(Qt::DecorationRole).isValid() ? iconRoom + margin : 0;
            if (metrics.horizontalAdvance(text) + 2 * margin + icon > width)
                cut << QStringLiteral("%1(%2,%3): %4").arg(where(list)).arg(r).arg(c).arg(text);
        }
    }
    return cut;
}

QStringList CutTexts(const QWidget& window)
{
    QStringList cut;
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(&window) || edit->echoMode() != QLineEdit::Normal || edit->text().isEmpty())
            continue;
        if (qobject_cast<const QComboBox*>(edit->parentWidget()))
            continue;  // the combo's own line is measured with the combo
        if (edit->fontMetrics().horizontalAdvance(edit->text()) > lineEditRoom(*edit))
            cut << where(*edit) + QStringLiteral(": ") + edit->text();
    }
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(&window) || combo->currentText().isEmpty())
            continue;
        if (combo->fontMetrics().horizontalAdvance(combo->currentText()) > comboRoom(*combo))
            cut << where(*combo) + QStringLiteral(": ") + combo->currentText();
    }
    for (const platform::ui::FlexGrid* grid : window.findChildren<platform::ui::FlexGrid*>())
        if (grid->isVisibleTo(&window))
            cut << CutCells(*grid);
    for (const QTreeView* list : window.findChildren<QTreeView*>())
        if (list->isVisibleTo(&window))
            cut << CutColumns(*list);
    return cut;
}

} // namespace testkit
