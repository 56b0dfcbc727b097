/*
 * Builds the orders grid's fixed shape and keeps one data row under the header at all times.
 * NextOrderRow, RemoveOrderRow and ReadOrderLines all lean on row 1 existing and on an empty DEPT
 * marking a row without an order.
 */
#include "chart/orders/OrdersGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/twips.h"

#include <cmath>

namespace chart::orders {

using platform::ui::FlexGrid;

void LayOutOrdersGrid(FlexGrid& grid)
{
    // Signals stay blocked while the grid is rebuilt, and redraw stays off until every width is
    // set.
    const QSignalBlocker block(&grid);
    grid.Clear();
    grid.setRedraw(false);
    grid.setRows(2);
    grid.setCols(OrderCol::Count);
    grid.setFormatString(QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|"
                                        "<REMARKS|LIST|STRING||TRANSPLANT|DIALYSIS"));
    for (int c = 0; c < OrderCol::Count; ++c)
        grid.setTextMatrix(1, c, QString());
    // The designed width until the window has its own.
    const int width = grid.width() > 100 ? platform::ui::pixelsToTwips(grid.width()) : 4815;
    // Each narrow column gets a thirteenth of the width plus a margin, rounded: with the designed
    // 4815 twips, 4815 / 13 + 500 gives 870, and the remarks' 4815 / 13 + 3000 gives 3370.
    auto w = [width](int add) { return int(std::nearbyint(double(width) / 13.0 + add)); };
    grid.setColWidth(0, 1);
    grid.setColWidth(OrderCol::Description, grid.ColWidth(0) + 4000);
    for (int c : {int(OrderCol::Dept), int(OrderCol::Code), int(OrderCol::Qty), int(OrderCol::Amount), int(OrderCol::Section),
                  int(OrderCol::Stat)})
        grid.setColWidth(c, w(500));
    grid.setColWidth(OrderCol::Remarks, w(3000));
    // Zero width hides the LIST, STRING and LISTINDEX bookkeeping columns.
    grid.setColWidth(OrderCol::List, 0);
    grid.setColWidth(OrderCol::String, 0);
    grid.setColWidth(OrderCol::ListIndex, 0);
    grid.setColWidth(OrderCol::Transplant, w(500));
    grid.setColWidth(OrderCol::Dialysis, w(500));
    grid.FitColumnsToText();
    grid.setRedraw(true);
}

int NextOrderRow(FlexGrid& grid)
{
    if (grid.TextMatrix(1, OrderCol::Dept).isEmpty())
        return 1;
    // Otherwise the grid grows by one row and the new last row is returned: 3 rows become 4, and
    // row 3 is used.
    grid.setRows(grid.Rows() + 1);
    return grid.Rows() - 1;
}

void RemoveOrderRow(FlexGrid& grid, int row)
{
    if (row < 1 || row >= grid.Rows())
        return;
    // With only the header and one data row, every cell of row 1 is blanked, column 0 included, so
    // the grid keeps its data row.
    if (grid.Rows() == 2) {
        for (int c = 0; c < grid.Cols(); ++c)
            grid.setTextMatrix(1, c, QString());
        return;
    }
    grid.RemoveItem(row);
}

std::vector<OrderLine> ReadOrderLines(const FlexGrid& grid)
{
    std::vector<OrderLine> lines;
    for (int r = 1; r < grid.Rows(); ++r) {
        // A DEPT that is blank, even if it holds only spaces, marks a row with no order; the
        // quantity and the hidden columns are not carried into the line.
        if (grid.TextMatrix(r, OrderCol::Dept).trimmed().isEmpty())
            continue;
        lines.push_back({grid.TextMatrix(r, OrderCol::Dept), grid.TextMatrix(r, OrderCol::Code),
                         grid.TextMatrix(r, OrderCol::Description), grid.TextMatrix(r, OrderCol::Amount),
                         grid.TextMatrix(r, OrderCol::Section), grid.TextMatrix(r, OrderCol::Stat),
                         grid.TextMatrix(r, OrderCol::Remarks)});
    }
    return lines;
}

} // namespace chart::orders
