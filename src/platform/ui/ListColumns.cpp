#include "platform/ui/ListColumns.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <vector>

namespace platform::ui {

void ShareColumnRoom(std::vector<int>& width, const std::vector<int>& needed, int room)
{
    int total = 0;
    for (const int w : width)
        total += w;
    const size_t cols = width.size();
    // The room is taken a pixel at a time from the column with the most
    // width to spare, so the widest spare (the description, as a rule) gives
    // first and a column that just fits its text keeps its width.
    for (int excess = total - room; excess > 0; --excess) {
        size_t most = cols;
        for (size_t c = 0; c < cols; ++c)
            if (width[c] > needed[c] && (most == cols || width[c] - needed[c] > width[most] - needed[most]))
                most = c;
        if (most == cols)
            break;
        --width[most];
    }
}

void FitColumnsToText(QTreeView& view)
{
    QHeaderView* header = view.header();
    const int cols = header->count();
    std::vector<int> width(size_t(cols), 0), needed(size_t(cols), 0);
    // The measures are public through the base class.
    const QAbstractItemView& measured = view;
    for (int c = 0; c < cols; ++c) {
        if (view.isColumnHidden(c))
            continue;
        // The rows' texts (with their icons) and the heading.
        needed[size_t(c)] = std::max(measured.sizeHintForColumn(c), header->isHidden() ? 0 : header->sectionSizeHint(c));
        width[size_t(c)] = std::max(view.columnWidth(c), needed[size_t(c)]);
    }
    int room = view.contentsRect().width();
    if (view.verticalScrollBar()->isVisible()
        || (view.model() && view.model()->rowCount(view.rootIndex()) * std::max(1, measured.sizeHintForRow(0))
                                > view.viewport()->height()))
        room -= view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    ShareColumnRoom(width, needed, room);
    for (int c = 0; c < cols; ++c)
        if (!view.isColumnHidden(c) && width[size_t(c)] != view.columnWidth(c))
            view.setColumnWidth(c, width[size_t(c)]);
}

} // namespace platform::ui
