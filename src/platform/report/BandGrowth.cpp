// A band evaluated for its row: each element's text, line, box or picture at
// the band's top left, a growing text wrapped to its box's width and a value
// made smaller or wrapped to stay in its box; the band as tall as what it
// holds.
#include "platform/report/LayoutEngine.h"
#include "platform/report/PrintedForm.h"
#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace platform::report::layout {

// Evaluates a band's elements at the band's top left; returns its height.
qreal LayoutEngine::evaluateBand(const BandDef& band, const Context& ctx, std::vector<PageItem>& items)
{
    qreal height = band.height;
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
            } else if (!item.text.contains(u'\n')) {
                // A value is printed whole: made smaller, or wrapped, to
                // stay within its box.
                const TextMeasure::Fitted f = TextMeasure::fit(item.text, e.font, e.rect.width());
                item.font = f.font;
                if (f.lines.size() > 1)
                    below = placeLines(item, e, f.lines, f.height, true);
            }
        }
        height = std::max(height, item.kind == PageItem::Line ? std::max(item.line.y1(), item.line.y2()) : item.rect.bottom() + below);
        items.push_back(std::move(item));
    }
    return height;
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
