// A band parted over pages: which band is a running text (a growing text that
// begins where the page has reached and runs on), the heading that names it
// again on each page it goes on to, and where its items part between pages.
#include "platform/report/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::report::layout {

qreal LayoutEngine::itemTop(const PageItem& item)
{
    return item.kind == PageItem::Line ? std::min(item.line.y1(), item.line.y2()) : item.rect.top();
}

qreal LayoutEngine::itemBottom(const PageItem& item)
{
    return item.kind == PageItem::Line ? std::max(item.line.y1(), item.line.y2()) : item.rect.bottom();
}

// Parts an item that crosses `cut` (band measure) into what stands above
// it and what is left: a text between its lines, a box or an upright
// line at the cut. Returns false when the item cannot be parted (one
// line of text, a picture, a slanting line): it goes on whole, later.
bool LayoutEngine::partAt(PageItem& item, qreal cut, PageItem& rest)
{
    rest = item;
    switch (item.kind) {
    case PageItem::Text: {
        const QStringList lines = item.text.split(u'\n');
        const qreal lineHeight = item.rect.height() / qreal(lines.size());
        const int fit = int(std::floor((cut - item.rect.top()) / lineHeight + 0.001));
        if (lines.size() < 2 || fit < 1)
            return false;
        item.text = lines.mid(0, fit).join(u'\n');
        item.rect.setHeight(fit * lineHeight);
        rest.text = lines.mid(fit).join(u'\n');
        rest.rect.setTop(item.rect.bottom());
        return true;
    }
    case PageItem::Box:
        item.rect.setBottom(cut);
        rest.rect.setTop(cut);
        return true;
    case PageItem::Line:
        if (!qFuzzyCompare(item.line.x1() + 1, item.line.x2() + 1))
            return false;
        item.line = QLineF(item.line.x1(), itemTop(rest), item.line.x1(), cut);
        rest.line = QLineF(item.line.x1(), cut, item.line.x1(), itemBottom(rest));
        return true;
    case PageItem::Picture:
        return false;
    }
    return false;
}

// Whether an item is a text that prints something.
bool LayoutEngine::printed(const PageItem& i)
{
    return i.kind == PageItem::Text && !i.text.trimmed().isEmpty();
}

LayoutEngine::Heading LayoutEngine::headingOf(const std::vector<PageItem>& items)
{
    const PageItem* first = nullptr;
    for (const PageItem& i : items)
        if (printed(i) && (!first || i.rect.top() < first->rect.top()))
            first = &i;
    if (!first)
        return {};
    qreal lineBottom = 0;
    qreal rest = std::numeric_limits<qreal>::max();
    for (const PageItem& i : items) {
        if (!printed(i))
            continue;
        if (i.rect.top() < first->rect.bottom() - 0.01) {
            if (i.text.contains(u'\n'))
                return {};  // the line is of a text that runs on
            lineBottom = std::max(lineBottom, i.rect.bottom());
        } else {
            rest = std::min(rest, i.rect.top());
        }
    }
    if (rest == std::numeric_limits<qreal>::max() || rest < lineBottom - 0.01)
        return {};
    Heading h;
    h.height = rest;
    for (const PageItem& i : items)
        if (i.kind != PageItem::Picture && (i.kind != PageItem::Text || printed(i)) && itemBottom(i) <= rest + 0.01)
            h.items.push_back(i);
    return h;
}

// Whether nothing else printed stands beside any line of a text.
bool LayoutEngine::standsAlone(const std::vector<PageItem>& items, const PageItem& t)
{
    return std::none_of(items.begin(), items.end(), [&](const PageItem& o) {
        return &o != &t && (printed(o) || o.kind == PageItem::Picture) && o.rect.top() < t.rect.bottom() - 0.01
            && o.rect.bottom() > t.rect.top() + 0.01;
    });
}

// Whether an element prints a value of its band's row: a field, a
// total, or a text with a column of the row in it.
bool LayoutEngine::holdsRowValue(const ElementDef& e)
{
    if (e.kind == ElementKind::Field || e.kind == ElementKind::Total)
        return true;
    return e.kind == ElementKind::Text && std::any_of(e.pieces.begin(), e.pieces.end(), [](const TextPiece& p) {
               return p.kind == TextPiece::Column || p.kind == TextPiece::RecordNumber;
           });
}

// The running text of a band evaluated for its row: a growing text
// (`canGrow`) standing alone on its lines, the first such,
// - in a group's header that does not name its group's lines (no
//   `repeatHeader`): with a heading over it (INITIAL EVALUATION over
//   the note, FINDINGS over its values and reading) or none (a
//   certificate's follow-up);
// - in a detail band, under a heading of its own that holds no value
//   of the row (INTERPRETATION over a result's reading): a form's text,
//   not a list's line.
// Such a band begins where the page has reached as far as its text's
// first line stands there, and runs on over pages. None for any other
// band: a line of a list (its values over or beside a growing remark,
// a name grown by wrapping), a heading that names its lines, a total,
// the report's header and footer go whole to the next page where they
// do not fit.
std::optional<Running> LayoutEngine::runningText(const BandDef& band, const std::vector<PageItem>& items, const Context& ctx)
{
    if (ctx.kind == BandKind::GroupHeader) {
        if (ctx.section->def->groups[size_t(ctx.level)].repeatHeader)
            return std::nullopt;
    } else if (ctx.kind != BandKind::Detail) {
        return std::nullopt;
    }
    const PageItem* text = nullptr;
    const ElementDef* grows = nullptr;
    size_t i = 0;
    for (const ElementDef& e : band.elements) {
        if (e.kind == ElementKind::Subreport)
            continue;
        const PageItem& item = items[i++];
        if (e.canGrow && printed(item) && standsAlone(items, item) && (!text || item.rect.top() < text->rect.top())) {
            text = &item;
            grows = &e;
        }
    }
    if (!text)
        return std::nullopt;
    if (ctx.kind == BandKind::Detail) {
        const bool headed = std::any_of(items.begin(), items.end(), [&](const PageItem& o) {
            return printed(o) && o.rect.bottom() <= text->rect.top() + 0.01;
        });
        if (!headed || std::any_of(band.elements.begin(), band.elements.end(),
                                   [&](const ElementDef& e) { return &e != grows && holdsRowValue(e); }))
            return std::nullopt;
    }
    const int lines = int(text->text.count(u'\n')) + 1;
    return Running{text->rect.top(), text->rect.top() + text->rect.height() / lines, lines > 1};
}

// The height of one line of a text.
qreal LayoutEngine::lineOf(const PageItem& text)
{
    return text.rect.height() / qreal(text.text.count(u'\n') + 1);
}

// A running text, or a band taller than a page's body, begins where the
// page has come to and runs on over as many pages as it needs: each
// page takes what fits above its footer, a text parted between its
// lines, and the rest continues under the next page's header, the group
// headers that repeat and the band's own heading (headingOf; of a
// running text, what stands above its text), so that a text that goes
// on names itself as a group does. A page that would hold nothing of
// the band's text under its heading is left for the next, and a band
// with nothing more to print after a page ends there. What closes
// after the band (`keep`), where a page holds it under the band's
// heading and a line, stands on the page of the band's last line: a
// line or more goes on with it rather than leave it alone at the top
// of the next page. Only a single item taller than a whole page, which
// cannot be parted, is printed as it is.
void LayoutEngine::placeOverPages(std::vector<PageItem>& items, qreal height, const Context& ctx, const std::optional<Running>& running,
                                  const Keep& kept, bool named)
{
    const Section& s = *ctx.section;
    Heading heading = named ? headingOf(items) : Heading();
    if (running && heading.height > running->textTop + 0.01)
        heading = {};  // the band's first line is its text's
    const auto ofText = [&](const PageItem& i) {
        return printed(i) && (heading.items.empty() || i.rect.top() >= heading.height - 0.01);
    };
    qreal from = 0;  // the band's measure at the top of what is left
    bool fresh = !m_pageHasBody;
    bool stuck = false;
    bool continued = false;  // a part after the first
    qreal partTop = m_y;
    const auto lastPrinted = [](const std::vector<PageItem>& of) {
        const PageItem* last = nullptr;
        for (const PageItem& i : of)
            if (printed(i) && (!last || i.rect.bottom() > last->rect.bottom()))
                last = &i;
        return last;
    };
    const PageItem* lastLine = lastPrinted(items);
    // All it keeps where a page holds that under its heading and a line,
    // else the start of it (what parts of it runs on from there).
    const qreal line = lastLine ? heading.height + lineOf(*lastLine) : 0;
    const qreal keep = line + kept.height <= freshRoom() + 0.01 ? kept.height : kept.atLeast();
    const bool keeps = keep > 0.01 && lastLine && line + keep <= freshRoom() + 0.01;
    for (;;) {
        const qreal room = m_bodyBottom - m_y;
        const bool restFits = height - from <= room + 0.01;
        if ((restFits && (!keeps || height - from + keep <= room + 0.01)) || items.empty() || stuck) {
            for (PageItem& item : items) {
                item.rect.translate(0, -from);
                item.line.translate(0, -from);
            }
            notePlaced(ctx, partTop, m_y + std::max<qreal>(0, height - from), continued);
            put(items, s, m_y);
            m_y += std::max<qreal>(0, height - from);
            return;
        }
        qreal cut = from + room;
        if (restFits) {
            // What it keeps would not stand under it here: its last
            // printed line goes on with that.
            const PageItem* last = lastPrinted(items);
            cut = last ? last->rect.bottom() - lineOf(*last) : cut;
        }
        std::vector<PageItem> here, later;
        for (PageItem item : items) {
            PageItem rest;
            if (itemBottom(item) <= cut + 0.01) {
                here.push_back(std::move(item));
            } else if (itemTop(item) < cut - 0.01 && partAt(item, cut, rest)) {
                here.push_back(std::move(item));
                later.push_back(std::move(rest));
            } else {
                later.push_back(std::move(item));
            }
        }
        const bool textHere = std::any_of(here.begin(), here.end(), ofText);
        if (!fresh && !continued && !textHere) {
            // Nothing of its text would stand here: the band begins on
            // the next page.
            breakPage();
            fresh = true;
            partTop = m_y;
            continue;
        }
        if (restFits && !textHere) {
            // Its last line is all of its text a page holds under its
            // heading: what closes goes on alone.
            stuck = true;
            continue;
        }
        if (here.empty() && fresh) {
            // Nothing left parts to fit a page of its own: printed as it is.
            stuck = true;
            continue;
        }
        if (std::none_of(later.begin(), later.end(), [](const PageItem& i) { return i.kind != PageItem::Text || printed(i); })) {
            // All that prints stands here: the band's blank foot below
            // it ends with the page, rather than begin a page (and bring
            // the heading) with nothing under it.
            items = std::move(here);
            height = cut;
            continue;
        }
        items = std::move(later);
        for (PageItem& item : here) {
            item.rect.translate(0, -from);
            item.line.translate(0, -from);
        }
        notePlaced(ctx, partTop, m_bodyBottom, continued);
        put(here, s, m_y);
        m_pageHasBody = true;
        if (!continued && ctx.kind == BandKind::Detail && s.isMain)
            m_main->cursor = std::max(m_main->cursor, ctx.row + 1);  // the page's totals count the line its values stand on
        from = cut;
        for (const PageItem& item : items)
            from = std::min(from, itemTop(item));
        m_y = m_bodyBottom;
        breakPage();
        fresh = true;
        continued = true;
        partTop = m_y;
        if (!heading.items.empty()) {
            std::vector<PageItem> again = heading.items;
            put(again, s, m_y);
            m_y += heading.height;
        }
    }
}

} // namespace platform::report::layout
