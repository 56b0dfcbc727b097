#pragma once
// The layout of a list of posted charges (Dept., Item #, description, QTY,
// Amount, ChargeSlip #, and the posting time), shared by the windows that
// list a patient's charges.
#include <QString>

namespace platform { class RowSet; }
namespace platform::ui { class FlexGrid; }

namespace charging::chart {

enum class ChargeListWidths {
    ChartWindow,  // the chart window's list of charges
    MenuReprint   // the menu's charge-slip reprint
};

extern const QString kChargeListFormat;

// Clears the grid and gives it the header, eight columns and the widths.
void LayOutChargeList(platform::ui::FlexGrid& grid, ChargeListWidths widths);
// Binds the rows, keeping the layout; a column its texts would not fit is
// widened to show them whole (FlexGrid::FitColumnsToText).
void BindChargeList(platform::ui::FlexGrid& grid, platform::RowSet&& rows);

// The reprint windows' list (REF. #, Charge Date/Time, CODE, DESCRIPTION,
// QTY, Amount; the department and room follow unheaded): enabled, cleared,
// seven columns with widths from the grid's width.
void LayOutReprintList(platform::ui::FlexGrid& grid);
// Binds the rows of Get_All_PTCharges, keeping the headers; an empty result
// leaves the header row alone. Texts are shown whole, as in BindChargeList.
void BindReprintList(platform::ui::FlexGrid& grid, platform::RowSet&& rows);

} // namespace charging::chart
