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
        placeWithSubreports(band, ctx, keep.height);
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
    if (h > freshRoom() + 0.01 || (running && m_y + h + keep.height > m_bodyBottom + 0.01)) {
        // What follows a heading (its group's lines, the next text) may
        // begin the next page under the text's end; what closes (the
        // totals, the signatures) may not.
        placeOverPages(items, h, ctx, running, keep.closes ? keep.height : 0);
    } else {
        makeRoom(h, keep.height);
        notePlaced(ctx, m_y, m_y + h);
        put(items, s, m_y);
        m_y += h;
    }
    m_pageHasBody = true;
    exportBand(band, ctx);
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
