// A band evaluated for its row: each element's text, line, box or picture at
// the band's top left, a growing text wrapped to its box's width and a value
// made smaller or wrapped to stay in its box; the band as tall as what it
// holds.
//
// A text that grows (a growing text of several lines, a value wrapped to stay
// in its box) pushes down, by as much as it grew, every element placed below
// it in the band (whose top is at or under its bottom as the file places
// them), whatever stands beside it: the signatures under a diagnosis, the
// column headings under a group's wrapped name. Elements beside it stay. So
// nothing printed stands on a text that grew, in any band of any file.
#include "platform/report/LayoutEngine.h"
#include "platform/report/PrintedForm.h"
#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace platform::report::layout {

// Evaluates a band's elements at the band's top left; returns its height.
qreal LayoutEngine::evaluateBand(const BandDef& band, const Context& ctx, std::vector<PageItem>& items)
{
    // Of each item evaluated: its element, and how far its bottom (with the
    // space kept under a grown text) goes past its element's box; and that
    // bottom.
    std::vector<std::pair<const ElementDef*, qreal>> grown;
    std::vector<qreal> bottoms;
    const size_t first = items.size();
    for (const ElementDef& e : band.elements) {
        PageItem item;
        item.font = e.font;
        item.color = e.color;
        item.align = e.align;
        item.rect = e.rect;
        switch (e.kind) {
        case ElementKind::Field:
            item.text = fieldText(e, ctx);
            break;
        case ElementKind::Text:
            item.text = templateText(e, ctx);
            break;
        case ElementKind::Total:
            item.text = totalCell(e, ctx).text;
            break;
        case ElementKind::Line:
            item.kind = PageItem::Line;
            item.line = e.line;
            item.pen = e.pen;
            break;
        case ElementKind::Box:
            item.kind = PageItem::Box;
            item.pen = e.pen;
            item.fill = e.fill;
            break;
        case ElementKind::Picture:
            item.kind = PageItem::Picture;
            item.picture = e.picture;
            break;
        case ElementKind::Subreport:
            continue;
        }
        if (e.describes != Describes::Nothing && !m_measuring)
            noteHeading(e, item.text);
        qreal below = 0;
        if (item.kind == PageItem::Text)
            item.text = printedForm(item.text);
        if (item.kind == PageItem::Text && !item.text.isEmpty()) {
            if (e.canGrow) {
                const TextMeasure::Wrapped w = TextMeasure::wrap(item.text, e.font, e.rect.width());
                if (w.lines.size() > 1)
                    below = placeLines(item, e, w.lines, w.height, false);
            } else {
                // A value is printed whole: made smaller, or wrapped, to
                // stay within its box, its own lines kept.
                const TextMeasure::Fitted f = TextMeasure::fit(item.text, e.font, e.rect.width());
                item.font = f.font;
                if (f.lines.size() > 1)
                    below = placeLines(item, e, f.lines, f.height, true);
            }
        }
        const qreal bottom = item.kind == PageItem::Line ? std::max(item.line.y1(), item.line.y2()) : item.rect.bottom() + below;
        grown.emplace_back(&e, std::max<qreal>(0, bottom - elementBottom(e)));
        bottoms.push_back(bottom);
        items.push_back(std::move(item));
    }
    const std::vector<qreal> down = pushedDown(grown);
    qreal height = band.height;
    for (size_t i = 0; i < grown.size(); ++i) {
        PageItem& item = items[first + i];
        item.rect.translate(0, down[i]);
        item.line.translate(0, down[i]);
        height = std::max(height, bottoms[i] + down[i]);
    }
    return height;
}

qreal LayoutEngine::elementTop(const ElementDef& e)
{
    return e.kind == ElementKind::Line ? std::min(e.line.y1(), e.line.y2()) : e.rect.top();
}

qreal LayoutEngine::elementBottom(const ElementDef& e)
{
    return e.kind == ElementKind::Line ? std::max(e.line.y1(), e.line.y2()) : e.rect.bottom();
}

// How far each element moves down: by the most that a text placed above it
// grew, with how far that text itself was moved.
std::vector<qreal> LayoutEngine::pushedDown(const std::vector<std::pair<const ElementDef*, qreal>>& grown)
{
    std::vector<size_t> order(grown.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return elementTop(*grown[a].first) < elementTop(*grown[b].first); });
    std::vector<qreal> down(grown.size(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        const size_t i = order[k];
        for (size_t l = 0; l < k; ++l) {
            const size_t above = order[l];
            if (grown[above].second > 0.001 && elementBottom(*grown[above].first) <= elementTop(*grown[i].first) + 0.01)
                down[i] = std::max(down[i], down[above] + grown[above].second);
        }
    }
    return down;
}

// Sets a text's wrapped lines in its element's box: the first line
// stands where a single line would, centred in the box, the rest below
// it, and the same space is kept under the last (returned). Lines made
// small enough to fit the box's height together are centred in it
// instead. The lines are in the item's font.
qreal LayoutEngine::placeLines(PageItem& item, const ElementDef& e, const QStringList& lines, qreal height, bool centred)
{
    item.text = lines.join(u'\n');
    const QRectF box = e.rect;
    if (centred && height <= box.height()) {
        item.rect = QRectF(box.left(), box.top() + (box.height() - height) / 2, box.width(), height);
        return 0;
    }
    const qreal below = std::max<qreal>(0, (box.height() - TextMeasure::lineHeight(item.font)) / 2);
    item.rect = QRectF(box.left(), box.top() + below, box.width(), height);
    return below;
}

} // namespace platform::report::layout
