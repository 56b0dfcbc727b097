/*
 * Runs the two management grids of the notes windows: the choices and the posted codes, with ">"
 * and "<" buttons that move the current row between them. LayOut and Fill keep each grid at a
 * header plus at least one row, so an empty list shows one blank row; takeOff blanks that last row
 * instead of removing it. MoveToPosted appends to the posted list, up to MaxPosted codes.
 * MoveToChoices takes a code off and rebuilds the choices from the window's callback, less what is
 * posted.
 */
#include "results/notes/ManagementLists.h"
#include "results/notes/NotesSupport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace results {

using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

namespace {

// The header of both lists: a centred code and a left-aligned description
// (the blanks keep the description's header wide).
const QString kFormat = QStringLiteral(" |^CODE  |<DESCRIPTION") + QString(36, u' ');

FlexGrid* makeList(QGroupBox* frame, const char* name)
{
    auto* grid = new FlexGrid(frame);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionByRow(true);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid);
    ManagementLists::LayOut(*grid);
    return grid;
}

// A row counts as blank when its code column is empty or only spaces.
bool blankRow(const FlexGrid& grid, int row) { return grid.TextMatrix(row, 1).trimmed().isEmpty(); }

void blank(FlexGrid& grid, int row)
{
    grid.setTextMatrix(row, 1, QString());
    grid.setTextMatrix(row, 2, QString());
}

// Takes a row off a list; the last row of a list is blanked instead.
void takeOff(FlexGrid& grid, int row)
{
    // Two rows are the header and the last data row; removing that row would break the two-row
    // minimum.
    if (grid.Rows() <= 2)
        blank(grid, row);
    else
        grid.RemoveItem(row);
}

} // namespace

ManagementLists::ManagementLists(QWidget* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ManagementLists"));
    fraExam = new QGroupBox(QStringLiteral("Choose Management  Here"), parent);
    fraExam->setObjectName(QStringLiteral("fraExam"));
    mshflexExam = makeList(fraExam, "mshflexExam");
    fraExamMade = new QGroupBox(QStringLiteral("Management Posted"), parent);
    fraExamMade->setObjectName(QStringLiteral("fraExamMade"));
    MSHFlexPosted = makeList(fraExamMade, "MSHFlexPosted");
    const char* captions[] = {">", "<"};
    for (int i = 0; i < 2; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(captions[i]), parent);
        button->setObjectName(QStringLiteral("cmdOption(%1)").arg(i));
        button->setAutoDefault(false);
        button->setFixedWidth(36);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
        cmdOption[size_t(i)] = button;
    }
}

void ManagementLists::LayOut(FlexGrid& grid)
{
    grid.Clear();
    grid.setRows(2);
    grid.setCols(3);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setFormatString(kFormat);
    // A width of 1 all but hides the fixed column 0.
    grid.setColWidth(0, 1);
    grid.setColWidth(1, 700);
    grid.setColWidth(2, 4500);
    grid.FitColumnsToText();
}

void ManagementLists::Fill(FlexGrid& grid, platform::RowSet rows)
{
    LayOut(grid);
    grid.bindRows(std::move(rows));
    // If the bound rows leave fewer than two rows, a blank row is added back.
    if (grid.Rows() < 2)
        grid.setRows(2);
    grid.FitColumnsToText();
}

void ManagementLists::Reset(platform::RowSet choices)
{
    Fill(*mshflexExam, std::move(choices));
    LayOut(*MSHFlexPosted);
}

void ManagementLists::Load(platform::RowSet choices, platform::RowSet posted)
{
    Fill(*mshflexExam, std::move(choices));
    Fill(*MSHFlexPosted, std::move(posted));
}

void ManagementLists::MoveToPosted()
{
    FlexGrid& choices = *mshflexExam;
    FlexGrid& posted = *MSHFlexPosted;
    choices.setFocus();
    const int r = choices.Row();
    // Nothing moves when the header or a blank row is current.
    if (r < choices.FixedRows() || blankRow(choices, r))
        return;
    // This makes sure row 1 exists before it is read below.
    if (posted.Rows() <= posted.FixedRows())
        posted.setRows(posted.FixedRows() + 1);
    const QString code = choices.TextMatrix(r, 1);
    const QString description = choices.TextMatrix(r, 2);
    // A blank row 1 means the posted list is empty, so the code is written into that row instead
    // of appended.
    if (!blankRow(posted, 1)) {
        // The row count includes the header, so 11 rows already hold 10 codes and the move is
        // refused.
        if (posted.Rows() >= MaxPosted + 1) {
            MsgBox(QStringLiteral("You are only allowed to post 10 Management!"), MsgBoxStyle::Critical,
                   QStringLiteral("Message"));
            return;
        }
        // The leading tab leaves the fixed column 0 empty; the code and description go to columns
        // 1 and 2.
        posted.AddItem(QStringLiteral("\t") + code + u'\t' + description);
    } else {
        posted.setTextMatrix(1, 1, code);
        posted.setTextMatrix(1, 2, description);
    }
    takeOff(choices, r);
    posted.FitColumnsToText();
    choices.FitColumnsToText();
}

void ManagementLists::MoveToChoices()
{
    FlexGrid& posted = *MSHFlexPosted;
    posted.setFocus();
    const int p = posted.Row();
    if (p < posted.FixedRows() || blankRow(posted, p))
        return;
    const QString code = posted.TextMatrix(p, 1);
    const QString description = posted.TextMatrix(p, 2);
    takeOff(posted, p);
    posted.FitColumnsToText();
    // Without a callback the code is only taken off the posted list and does not reappear among
    // the choices.
    if (!m_choicesOfRequest)
        return;

    platform::RowSet rows;
    try {
        rows = m_choicesOfRequest();
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The management codes could not be read."), e);
        return;
    }
    // What the request has not posted, less what is on the posted list
    // now, and with the code just taken off: no code is offered twice and
    // none is lost from both lists before the note is saved.
    const QSet<QString> onPosted = [&] {
        const QStringList codes = Codes(posted);
        return QSet<QString>(codes.begin(), codes.end());
    }();
    auto& data = rows.rows();
    // Drops every read row whose code is still posted, compared trimmed.
    data.erase(std::remove_if(data.begin(), data.end(),
                              [&](const std::vector<QVariant>& row) {
                                  return !row.empty() && onPosted.contains(row[0].toString().trimmed());
                              }),
               data.end());
    const bool listed = std::any_of(data.begin(), data.end(), [&](const std::vector<QVariant>& row) {
        return !row.empty() && row[0].toString().trimmed() == code.trimmed();
    });
    // The code just taken off is added back when the read rows lack it, before the first row whose
    // code sorts after it by plain string comparison: with A1 and C3 read, B2 goes between them. A
    // read with fewer than two columns is left without it.
    if (!listed && rows.columnCount() >= 2) {
        const auto at = std::find_if(data.begin(), data.end(), [&](const std::vector<QVariant>& row) {
            return !row.empty() && row[0].toString() > code;
        });
        std::vector<QVariant> row(size_t(rows.columnCount()));
        row[0] = code;
        row[1] = description;
        data.insert(at, std::move(row));
    }
    Fill(*mshflexExam, std::move(rows));
}

std::array<QString, ManagementLists::MaxPosted> ManagementLists::PostedCodes() const
{
    std::array<QString, MaxPosted> codes;
    const FlexGrid& posted = *MSHFlexPosted;
    // Rows 1 to 10 fill slots 0 to 9; slots past the last row stay empty strings.
    for (int i = 1; i < posted.Rows() && i <= MaxPosted; ++i)
        codes[size_t(i - 1)] = posted.TextMatrix(i, 1).trimmed();
    return codes;
}

bool ManagementLists::NothingPosted() const
{
    // Both tests are needed: two rows alone could still hold one posted code.
    return MSHFlexPosted->Rows() <= 2 && blankRow(*MSHFlexPosted, 1);
}

QStringList ManagementLists::Codes(const FlexGrid& grid)
{
    QStringList codes;
    // The loop starts after the fixed rows, so the header is never returned.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (!blankRow(grid, r))
            codes << grid.TextMatrix(r, 1).trimmed();
    return codes;
}

void ManagementLists::cmdOption_Click(int index)
{
    if (index == 0)
        MoveToPosted();
    else
        MoveToChoices();
}

} // namespace results
