/*
 * Lays out and fills the two FlexGrid lists of posted charges: the eight-column charge list and
 * the seven-column reprint list. Each LayOut call clears the grid and derives the widths from the
 * grid's current width in twips. Each Bind call must follow its LayOut call, because it reads the
 * header texts back from row 0 before binding the rows and writes them again afterwards.
 */
#include "charging/chart/lists/ChargeListGrid.h"
#include "platform/data/RowSet.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/twips.h"

#include <cmath>

namespace charging::chart {

const QString kChargeListFormat =
    QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #");

void LayOutChargeList(platform::ui::FlexGrid& grid, ChargeListWidths widths)
{
    grid.Clear();
    grid.setRows(2);
    grid.setFormatString(kChargeListFormat);
    grid.setCols(8);
    const int w = platform::ui::pixelsToTwips(grid.width());
    // Column 0 is a one-twip spacer, so column 1 is the first visible column.
    grid.setColWidth(0, 1);
    grid.setColWidth(1, w / 15);
    grid.setColWidth(2, w / 13);
    // The remaining widths are multiples of column 1 as the grid actually took it. For example, a
    // 15000-twip grid gives column 1 a width of 1000, so the chart window's description column is
    // 5000 and its ChargeSlip # column is 2400.
    const int c1 = grid.ColWidth(1);
    grid.setColWidth(4, w / 20);
    if (widths == ChargeListWidths::ChartWindow) {
        grid.setColWidth(3, 5 * c1);
        grid.setColWidth(5, c1);
        grid.setColWidth(6, 2 * c1);
        grid.setColWidth(7, 2 * c1 + 400);
    } else {
        grid.setColWidth(3, int(std::lround(7.5 * c1)));
        grid.setColWidth(5, 2 * c1 + 60);
        grid.setColWidth(6, 2 * c1 + 160);
        grid.setColWidth(7, 2000);
    }
}

void BindChargeList(platform::ui::FlexGrid& grid, platform::RowSet&& rows)
{
    if (rows.isEmpty()) {
        grid.clearRows();
        grid.FitColumnsToText();
        return;
    }
    const QStringList headers = [&] {
        QStringList h;
        for (int c = 0; c <= 7; ++c)
            h << grid.TextMatrix(0, c);
        // Column 0's text is dropped, so headers[c - 1] is the header of column c below.
        return h.mid(1);
    }();
    // The saved headers are written back after binding, but only as far as the columns the bound
    // rows leave.
    grid.bindRows(std::move(rows));
    for (int c = 1; c <= headers.size() && c < grid.Cols(); ++c)
        grid.setTextMatrix(0, c, headers[c - 1]);
    // The widths follow the window's; a quantity, an amount or a description
    // they would cut is shown whole.
    grid.FitColumnsToText();
}

void LayOutReprintList(platform::ui::FlexGrid& g)
{
    g.setEnabled(true);
    g.Clear();
    g.setRows(2);
    g.setFormatString(QStringLiteral("  |^REF. #    |<Charge Date/Time|^CODE |^DESCRIPTION                |^QTY|<Amount  "));
    g.setCols(7);
    const int w = platform::ui::pixelsToTwips(g.width());
    const int widths[] = {1, w / 30 + 700, w / 30 + 1400, w / 30 + 500, 4000, w / 30 + 500, w / 30 + 1100};
    for (int c = 0; c < 7; ++c)
        g.setColWidth(c, widths[c]);
}

void BindReprintList(platform::ui::FlexGrid& g, platform::RowSet&& rows)
{
    QStringList headers;
    for (int c = 1; c < 7; ++c)
        headers << g.TextMatrix(0, c);
    // Here the headers are read before the empty check, so an empty result clears the rows without
    // touching them.
    if (rows.isEmpty()) {
        g.clearRows();
        g.FitColumnsToText();
        return;
    }
    g.bindRows(std::move(rows));
    // Whatever the bound rows bring, the grid is set back to seven columns before the headers
    // return.
    g.setCols(7);
    for (int c = 1; c < 7; ++c)
        g.setTextMatrix(0, c, headers[c - 1]);
    g.FitColumnsToText();
}

} // namespace charging::chart
