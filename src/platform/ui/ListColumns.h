#pragma once
// Column widths of the list views (QTreeView and QTreeWidget lists of rows).
#include <vector>

class QTreeView;

namespace platform::ui {

// Shares the room (pixels) among columns of the given widths, each at least
// its needed width: while together they are wider than the room, a pixel is
// taken at a time from the column with the most width to spare. A hidden
// column has width and need 0.
void ShareColumnRoom(std::vector<int>& width, const std::vector<int>& needed, int room);

// A name or a heading is never cut: every shown column narrower than its
// widest text as the list shows it (its heading included; a long text by its
// start, ShownText.h) is widened to it, the room taken first
// from the list's unused width, then from the columns wider than their
// texts, as FlexGrid::FitColumnsToText does for a grid. Only when every
// column is down to its text does the list scroll sideways.
void FitColumnsToText(QTreeView& view);

} // namespace platform::ui
