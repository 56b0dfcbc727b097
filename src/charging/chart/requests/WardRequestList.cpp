/*
 * Provides the shared pieces of the ward request list windows. These are the context taken from
 * the program values, the grid helpers for reading a row and finding the current data row, and the
 * display steps that bind rows, set widths and mark STAT rows, each refitting columns afterwards.
 * The remaining helpers build the frame, grid, note and toolbar and handle the confirmed close of
 * a window inside or outside an MDI frame.
 */
#include "charging/chart/requests/WardRequestList.h"
#include "his/components/CurrentUser.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QMdiSubWindow>
#include <QToolBar>

namespace charging::chart {

WardRequestContext WardRequestContext::FromProgramValues()
{
    const auto& v = shared::Values();
    WardRequestContext c;
    // The connection pointer is shared with the program values, not opened anew. Without a current
    // user, the employee code and name stay empty.
    c.Connection = v.cnSQL;
    if (v.objCurrentUser) {
        c.EmployeeCode = v.objCurrentUser->employeecode();
        c.EmployeeName = v.objCurrentUser->employeename();
    }
    c.CompanyName = v.strCompanyName;
    c.CompanyAddress = v.strCompanyAddress;
    c.IsDirectPrint = v.blnIsDirectPrint;
    return c;
}

QString RowField(const platform::ui::FlexGrid& grid, int row, int field)
{
    // Out-of-range rows and columns give empty text instead of reaching the grid.
    if (row < 0 || row >= grid.Rows() || field >= grid.Cols())
        return {};
    return grid.TextMatrix(row, field);
}

int CurrentDataRow(const platform::ui::FlexGrid& grid)
{
    const int row = grid.Row();
    // Row 0 is the header, and a row whose field 1 is empty counts as no data. For example,
    // current row 3 of a 5-row grid with field 1 "R12" gives 3, and a blank row gives 0.
    return row >= 1 && row < grid.Rows() && !grid.TextMatrix(row, 1).isEmpty() ? row : 0;
}

void ShowRows(platform::ui::FlexGrid& grid, platform::RowSet rows)
{
    // Clears the old cells first, so colours from an earlier highlight do not carry over to the
    // new rows.
    grid.Clear();
    grid.bindRows(std::move(rows));
    grid.FitColumnsToText();
}

void SetColumnWidths(platform::ui::FlexGrid& grid, const std::vector<int>& twips)
{
    // Extra widths beyond the grid's columns are ignored, and columns without a width keep their
    // current one.
    for (int c = 0; c < int(twips.size()) && c < grid.Cols(); ++c)
        grid.setColWidth(c, twips[size_t(c)]);
    grid.FitColumnsToText();
}

bool IsStatPriority(const QString& priority)
{
    return priority.trimmed() == QLatin1String("STAT");
}

void HighlightStatRows(platform::ui::FlexGrid& grid)
{
    const QColor back(192, 255, 192);
    const QColor fore(255, 0, 0);
    // Starts at row 0, so a header that reads "STAT" is highlighted too.
    for (int r = 0; r < grid.Rows(); ++r) {
        if (!IsStatPriority(RowField(grid, r, 12)))
            continue;
        for (int c = 0; c < grid.Cols(); ++c) {
            grid.setCellBackColor(r, c, back);
            grid.setCellForeColor(r, c, fore);
            grid.setCellFontBold(r, c, true);
        }
    }
    grid.FitColumnsToText();
}

QGroupBox* MakeListFrame(QWidget* window, const QString& caption)
{
    auto* frame = new QGroupBox(caption, window);
    frame->setObjectName(QStringLiteral("Frame1"));
    QFont font(QStringLiteral("Arial"), 9);
    font.setItalic(true);
    frame->setFont(font);
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: #000080; }"));
    return frame;
}

platform::ui::FlexGrid* MakeListGrid(QGroupBox* frame)
{
    auto* grid = new platform::ui::FlexGrid(frame);
    grid->setObjectName(QStringLiteral("grdRequest"));
    grid->setSelectionByRow(true);
    QFont font(QStringLiteral("Arial"), 9);
    grid->setFont(font);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(grid);
    return grid;
}

QLabel* MakeNote(QWidget* window, const QString& text)
{
    auto* note = new QLabel(text, window);
    note->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    note->setFont(font);
    note->setStyleSheet(QStringLiteral("QLabel { color: #000080; }"));
    return note;
}

QToolBar* MakeToolbar(QWidget* window, const QList<QPair<QString, QString>>& buttons)
{
    auto* bar = new QToolBar(window);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [caption, key] : buttons) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(key);
        // The key travels as the action's data, and the windows' actionTriggered handlers read it
        // back from there.
        a->setData(key);
    }
    return bar;
}

bool ConfirmClose()
{
    using platform::ui::MsgBoxStyle;
    return platform::ui::MsgBox(QStringLiteral("Are you sure to close this program?"),
                                MsgBoxStyle::OKCancel | MsgBoxStyle::Question, QStringLiteral("OPD Registration System"))
           == platform::ui::MsgBoxResult::OK;
}

void CloseListWindow(QDialog& window)
{
    // A window hosted in an MDI sub-window closes that frame; otherwise the dialog itself closes.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        sub->close();
    else
        window.close();
}

} // namespace charging::chart
