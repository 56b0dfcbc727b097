// Where a band is placed, for every band:
// - A running text (runningText, PartingOverPages.cpp) begins where the page
//   has reached as far as its heading and first line stand there, and runs
//   on, its heading again on each page it goes on to. It never moves whole
//   because it would fit the next page.
// - Any other band stands whole: a list's line (its values, a name grown by
//   wrapping, a remark under them), a heading, a total, the report's header
//   and footer; on this page where it stands here with what it keeps
//   (KeepWithNext.cpp), else on the next.
// - Where no page holds a band with what it keeps, the band goes on alone; a
//   band taller than a page begins where the page has come to and runs on.
#include "platform/report/LayoutEngine.h"

#include <algorithm>

namespace platform::report::layout {

// `keep`: what must stand on the same page after the band (a heading's
// first line at its full height, a last line's totals, the grand total
// after the last of them), as far as a page holds both.
void LayoutEngine::placeBand(const BandDef& band, const Context& ctx, Keep keep)
{
    Section& s = *ctx.section;
    if (!prints(band, s, ctx.row))
        return;
    if (band.newPageBefore && m_pageHasBody)
        breakPage();
    if (band.hasSubreport()) {
        exportBand(band, ctx); // its own values come before its subreports' lines
        placeWithSubreports(band, ctx, keep);
        return;
    }
    std::vector<PageItem> items;
    const auto key = std::make_pair(&band, ctx.row);
    const auto measured = s.measuredItems.find(key);
    qreal h = 0;
    std::optional<Running> text;
    if (measured != s.measuredItems.end()) {
        // Measured ahead from these same items.
        items = std::move(measured->second);
        s.measuredItems.erase(measured);
        h = s.heights.at(key);
        text = s.running.at(key);
    } else {
        h = evaluateBand(band, ctx, items);
        text = runningText(band, items, ctx);
        if (samePrintedOnEveryPage(band)) {
            s.heights.emplace(key, h);
            s.running.emplace(key, text);
            s.showsSomething.emplace(key, showsSomethingIn(items));
        }
    }
    // A running text that does not stand here whole with what it keeps
    // begins here as far as its heading and first line do, and runs on.
    const std::optional<Running> running = m_repeating ? std::nullopt : text;
    if (h > freshRoom() + 0.01 || (running ? m_y + h + keep.height > m_bodyBottom + 0.01 : partsRatherThanLeaveAlone(ctx, items, h, keep))) {
        // What follows a heading (its group's lines, the next text) may
        // begin the next page under the text's end; what closes (the
        // totals, the signatures) may not.
        placeOverPages(items, h, ctx, running, running && !keep.closes ? Keep{} : keep, bringsItsFirstLineAgain(band, ctx));
    } else {
        makeRoom(h, keep);
        notePlaced(ctx, m_y, m_y + h);
        put(items, s, m_y);
        m_y += h;
    }
    m_pageHasBody = true;
    exportBand(band, ctx);
}

// Whether a band that would stand whole is parted over pages instead,
// beginning where the page has come to, because keeping it whole would leave
// alone at a page's edge what must stand with it. Such a band holds a text of
// several lines (a request's remarks, a result's reading, a diagnosis over
// the signatures), and it is
// - a band that no page holds whole with what closes after it: what closes
//   keeps its last lines;
// - a band under a heading (the page's last band), where it does not stand
//   here with what it keeps: it begins under its heading;
// - a band that closes, where it does not stand here with what it keeps: it
//   begins under the line it closes (which could not go on with it).
// A band that cannot be parted goes whole, as any other.
bool LayoutEngine::partsRatherThanLeaveAlone(const Context& ctx, const std::vector<PageItem>& items, qreal height, const Keep& keep)
{
    if (m_repeating || !parts(items))
        return false;
    if (keep.height > 0.01 && height + keep.atLeast() > freshRoom() + 0.01)
        return true;
    const bool closes = ctx.kind == BandKind::GroupFooter || ctx.kind == BandKind::ReportFooter;
    return (closes || m_headingEndsPage) && m_pageHasBody && m_y + roomFor(height, keep) > m_bodyBottom + 0.01;
}

// Whether a band run on over pages brings its first line again on each page
// it goes on to, where that line stands apart over the rest (headingOf): a
// form's first line names it (a request's number and date), a section's
// name names its text. What closes does not (a total printed again would
// read as a second total), nor does a line of a list whose values a total
// adds up (a reader adding up a page's amounts adds each once).
bool LayoutEngine::bringsItsFirstLineAgain(const BandDef& band, const Context& ctx)
{
    if (ctx.kind == BandKind::GroupFooter || ctx.kind == BandKind::ReportFooter)
        return false;
    Section& s = *ctx.section;
    const std::vector<int> totalled = s.totalledColumns();
    return std::none_of(band.elements.begin(), band.elements.end(), [&](const ElementDef& e) {
        return e.kind == ElementKind::Field && std::find(totalled.begin(), totalled.end(), s.column(e.column)) != totalled.end();
    });
}

// Notes a band of the body where it is placed on the present page;
// `continued`: the rest of a band run on from the page before.
void LayoutEngine::notePlaced(const Context& ctx, qreal top, qreal bottom, bool continued)
{
    PlacedBand band;
    switch (ctx.kind) {
    case BandKind::ReportHeader:
        band.kind = PlacedBand::ReportHeader;
        break;
    case BandKind::GroupHeader:
        band.kind = PlacedBand::GroupHeader;
        break;
    case BandKind::Detail:
        band.kind = PlacedBand::Detail;
        break;
    case BandKind::GroupFooter:
        band.kind = PlacedBand::GroupFooter;
        break;
    case BandKind::ReportFooter:
        band.kind = PlacedBand::ReportFooter;
        break;
    case BandKind::PageHeader:
    case BandKind::PageFooter:
        return;
    }
    band.level = ctx.level;
    band.ofSubreport = !ctx.section->isMain;
    band.repeated = m_repeating;
    band.continued = continued;
    band.top = top;
    band.bottom = bottom;
    m_doc.pages.back().bands.push_back(band);
    if (!m_repeating)
        m_headingEndsPage = !continued && (band.kind == PlacedBand::GroupHeader || band.kind == PlacedBand::ReportHeader);
    if (m_bandPage < 0 && !m_repeating)
        m_bandPage = m_doc.pageCount() - 1;
}

void LayoutEngine::put(std::vector<PageItem>& items, const Section& s, qreal top)
{
    const qreal left = m_left + s.x;
    Page& page = m_doc.pages.back();
    for (PageItem& item : items) {
        item.rect.translate(left, top);
        item.line.translate(left, top);
        page.items.push_back(std::move(item));
    }
    items.clear();
}

} // namespace platform::report::layout
