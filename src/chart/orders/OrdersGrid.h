#pragma once
// The orders grid mshflexOrders: its columns, its layout, and the row rules
// every writer follows (the first order goes into row 1, each further one is
// appended; the grid always keeps one data row).
#include "chart/orders/SaveOrders.h"

#include <vector>

namespace platform::ui { class FlexGrid; }

namespace chart::orders {

namespace OrderCol {
enum : int {
    Dept = 1, Code, Description, Qty, Amount, Section, Stat, Remarks, List, String, ListIndex, Transplant, Dialysis,
    Count
};
}

// Empties the grid and lays it out: the header row and one empty data row,
// fourteen columns, the widths from the grid's width.
void LayOutOrdersGrid(platform::ui::FlexGrid& grid);
// The row a new order goes into: row 1 while its DEPT is empty, else a new
// row appended at the end.
int NextOrderRow(platform::ui::FlexGrid& grid);
// Takes a row out; the only data row is emptied instead.
void RemoveOrderRow(platform::ui::FlexGrid& grid, int row);
// The data rows that hold an order, as the save reads them.
std::vector<OrderLine> ReadOrderLines(const platform::ui::FlexGrid& grid);

} // namespace chart::orders
