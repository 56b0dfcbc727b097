#pragma once
// What the department's lists of ward requests share: the context their
// opener hands them, and the small pieces of their windows (the toolbar,
// the list grid with its widths and STAT highlight, the close question).
#include "platform/data/RowSet.h"

#include <QString>
#include <QStringList>
#include <vector>

class QDialog;
class QGroupBox;
class QLabel;
class QToolBar;
class QWidget;

namespace his::db { class Connection; }
namespace platform::ui { class FlexGrid; }

namespace charging::chart {

// The connection, the logged-in employee and the hospital the lists work
// for; the program's own values when the main window opens them.
struct WardRequestContext {
    his::db::Connection* Connection = nullptr;
    QString EmployeeCode;
    QString EmployeeName;
    QString CompanyName;
    QString CompanyAddress;
    bool IsDirectPrint = false;

    static WardRequestContext FromProgramValues();
};

// Field n of a list row (counted from 1) stands in grid column n.
QString RowField(const platform::ui::FlexGrid& grid, int row, int field);
// The grid's current row when it is a data row; 0 when the list is empty
// or the header row is current.
int CurrentDataRow(const platform::ui::FlexGrid& grid);

// Each of these leaves every name and heading of the list whole: the
// columns are fitted to their texts (FlexGrid::FitColumnsToText) after the
// change.
// Shows the rows in place of the old ones (cell colours and type go with
// them); column widths are kept.
void ShowRows(platform::ui::FlexGrid& grid, platform::RowSet rows);
// Sets the widths of columns 0 .. size-1, in twips.
void SetColumnWidths(platform::ui::FlexGrid& grid, const std::vector<int>& twips);

// A row is urgent when its priority (field 12), without surrounding
// blanks, is exactly "STAT".
bool IsStatPriority(const QString& priority);
// Every cell of every urgent row, row 0 included and the fixed column
// too: light green, red, bold (and fitted again, bold being wider).
void HighlightStatRows(platform::ui::FlexGrid& grid);

// The pieces of a list window: the frame round the grid (dark blue italic
// Arial 9), the grid in it (whole rows selected), the dark blue bold note.
QGroupBox* MakeListFrame(QWidget* window, const QString& caption);
platform::ui::FlexGrid* MakeListGrid(QGroupBox* frame);
QLabel* MakeNote(QWidget* window, const QString& text);

// A toolbar of buttons (caption, key); a click calls the window's handler
// with the key.
QToolBar* MakeToolbar(QWidget* window, const QList<QPair<QString, QString>>& buttons);

// "Are you sure to close this program?"; true on OK.
bool ConfirmClose();
// Closes a list window, with the MDI frame it sits in.
void CloseListWindow(QDialog& window);

} // namespace charging::chart
