// The flow of a section down its pages: a page's header and footer on every
// page, the report header, each group's heading where its key changes, the
// lines, the group footers innermost first where a group ends, and the
// report footer; on a new page, the headings of the open groups that ask to
// come again.
#include "platform/report/LayoutEngine.h"
#include "platform/report/TextMeasure.h"
#include "platform/report/ValueFormat.h"

#include <algorithm>

namespace platform::report::layout {

void LayoutEngine::startPage()
{
    if (m_watch.cancel && m_watch.cancel->load(std::memory_order_relaxed))
        throw ReportCancelled();
    if (m_watch.progress)
        m_watch.progress(m_main->cursor, m_main->rowCount());
    m_doc.pages.emplace_back();
    m_y = m_top;
    m_pageHasBody = false;
    m_headingEndsPage = false;
    m_pageFirstRow = m_main->cursor;
    const BandDef& header = m_def.main.pageHeader;
    if (header.present && header.visible) {
        Context ctx = pageContext(BandKind::PageHeader);
        ctx.row = m_main->rowCount() == 0 ? -1 : std::min(m_main->cursor, m_main->rowCount() - 1);
        std::vector<PageItem> items;
        const qreal h = evaluateBand(header, ctx, items);
        put(items, *m_main, m_y);
        m_y += h;
    }
    m_bodyTop = m_y;
}

void LayoutEngine::finishPage()
{
    const BandDef& footer = m_def.main.pageFooter;
    if (!(footer.present && footer.visible))
        return;
    Context ctx = pageContext(BandKind::PageFooter);
    ctx.row = m_main->rowCount() == 0 ? -1 : std::clamp(m_main->cursor - 1, 0, m_main->rowCount() - 1);
    std::vector<PageItem> items;
    evaluateBand(footer, ctx, items);
    put(items, *m_main, m_pageBottom - footer.height);
}

Context LayoutEngine::pageContext(BandKind kind)
{
    Context ctx;
    ctx.section = m_main;
    ctx.kind = kind;
    ctx.pageRange = {m_pageFirstRow, m_main->cursor};
    return ctx;
}

void LayoutEngine::breakPage()
{
    finishPage();
    startPage();
    // Headers of the groups still open come again when they ask to: the
    // report's, then those of the subreport it is printing.
    if (m_repeating)
        return;
    m_repeating = true;
    for (const auto& [s, g] : headingsAgain()) {
        Context ctx;
        ctx.section = s;
        ctx.kind = BandKind::GroupHeader;
        ctx.level = int(g);
        ctx.row = s->openRow[g];
        placeBand(s->def->groups[g].header, ctx);
    }
    m_repeating = false;
}

// The headings that come again on a new page: those of the open groups that
// ask to, outermost first, as far as the page holds them and a line of text
// under them (a heading grown taller than that names its group once).
std::vector<std::pair<Section*, size_t>> LayoutEngine::headingsAgain()
{
    std::vector<std::pair<Section*, size_t>> out;
    qreal room = m_bodyBottom - m_bodyTop - TextMeasure::lineHeight(m_def.main.font);
    for (Section* s : m_sections) {
        for (size_t g = 0; g < size_t(s->openLevels); ++g) {
            if (!s->def->groups[g].repeatHeader)
                continue;
            room -= measure(s->def->groups[g].header, *s, BandKind::GroupHeader, int(g), s->openRow[g]);
            if (room < -0.01)
                return out;
            out.emplace_back(s, g);
        }
    }
    return out;
}

void LayoutEngine::ensure(qreal height)
{
    if (m_y + height > m_bodyBottom + 0.01 && m_pageHasBody && !m_repeating)
        breakPage();
}

// The room a new page gives the body: under its page header and the
// headings that come again on it.
qreal LayoutEngine::freshRoom()
{
    qreal room = m_bodyBottom - m_bodyTop;
    for (const auto& [s, g] : headingsAgain())
        room -= measure(s->def->groups[g].header, *s, BandKind::GroupHeader, int(g), s->openRow[g]);
    return room;
}

// Goes on to a new page unless this page holds a band of `height` and
// what it keeps with it (roomFor).
void LayoutEngine::makeRoom(qreal height, const Keep& keep)
{
    ensure(roomFor(height, keep));
}

// The room a band of `height` needs on its page: with all it keeps where a
// page holds both; else with what it keeps at the least (the start of what
// parts of it); where no page holds even that, the band's alone. Under a
// heading that ends the page, the heading kept room for it as far as it
// could: it needs what it keeps at the least, lest it leave the heading.
qreal LayoutEngine::roomFor(qreal height, const Keep& keep)
{
    const qreal room = freshRoom() + 0.01;
    if (height + keep.height <= room && !(m_headingEndsPage && m_pageHasBody))
        return height + keep.height;
    return height + keep.atLeast() <= room ? height + keep.atLeast() : height;
}

void LayoutEngine::layOutSection(Section& s)
{
    const int n = s.rowCount();
    const size_t levels = s.def->groups.size();
    Context ctx;
    ctx.section = &s;

    // The report header (a subreport's heading) keeps the first line
    // under it.
    ctx.kind = BandKind::ReportHeader;
    ctx.row = n > 0 ? 0 : -1;
    placeBand(s.def->reportHeader, ctx, n > 0 ? firstBlock(s, 0, 0) : tail(s));

    for (int r = 0; r < n; ++r) {
        size_t change = levels;
        if (r == 0) {
            change = 0;
        } else {
            for (size_t g = 0; g < levels; ++g) {
                if (s.groupOf[g][size_t(r)] != s.groupOf[g][size_t(r - 1)]) {
                    change = g;
                    break;
                }
            }
        }
        if (r > 0 && change < levels)
            placeGroupFooters(s, change, r - 1);
        for (size_t g = change; g < levels; ++g)
            placeGroupHeader(s, g, r);

        ctx.kind = BandKind::Detail;
        ctx.row = r;
        ctx.level = -1;
        // A group's total stays on the page of its last line that
        // prints, and the grand total on the page of the last. A line
        // that prints nothing is no such line: what closes after it
        // was kept by the line or heading before it.
        if (printsNothing(s.def->detail, s, r))
            placeBand(s.def->detail, ctx, groupEndsAfter(s, r) ? closersAfter(s, r) : Keep{0, true});
        else
            placeBand(s.def->detail, ctx, lineKeep(s, r));
        s.cursor = r + 1;
    }
    if (n > 0)
        placeGroupFooters(s, 0, n - 1);
    s.openLevels = 0;
    if (s.isMain && m_def.noData.present && (n == 0 || (s.exportBand && s.linesExported == 0))) {
        // A report that finds nothing says so, rather than print its
        // totals alone.
        ctx.kind = BandKind::ReportHeader;
        placeBand(m_def.noData, ctx);
        m_doc.noData = templateText(m_def.noData.elements.front(), ctx).simplified();
    }

    ctx.kind = BandKind::ReportFooter;
    ctx.row = n > 0 ? n - 1 : -1;
    ctx.level = -1;
    placeBand(s.def->reportFooter, ctx, Keep{s.after, true});
}

void LayoutEngine::placeGroupHeader(Section& s, size_t g, int row)
{
    const GroupDef& gd = s.def->groups[g];
    s.openRow[g] = row;
    s.linesAtGroupStart[g] = s.linesExported;
    s.openLevels = int(g); // open once its header is placed
    if (gd.newPage && row > 0 && m_pageHasBody && s.isMain)
        breakPage();
    Context ctx;
    ctx.section = &s;
    ctx.kind = BandKind::GroupHeader;
    ctx.level = int(g);
    ctx.row = row;
    m_bandPage = -1;
    if (gd.header.present && gd.header.visible)
        placeBand(gd.header, ctx, firstBlock(s, g + 1, row));
    if (s.isMain)
        addOutline(s, g, row);
    s.openLevels = int(g) + 1;
}

// The footers of the groups from `outer` in that close at `row`,
// innermost first, kept on one page: an outer total never stands alone
// at the top of a page without the inner one above it, nor the grand
// total without the last of them.
void LayoutEngine::placeGroupFooters(Section& s, size_t outer, int row)
{
    for (size_t g = s.def->groups.size(); g-- > outer;) {
        const Keep rest = footersAfter(s, outer, g, row);
        s.openLevels = int(g);
        if (s.isMain)
            s.cursor = row + 1;
        Context ctx;
        ctx.section = &s;
        ctx.kind = BandKind::GroupFooter;
        ctx.level = int(g);
        ctx.row = row;
        exportLoneNotes(s, g, ctx);
        placeBand(s.def->groups[g].footer, ctx, rest);
    }
}

// The group tree's entry of a group: the page its heading starts on,
// else the present page.
void LayoutEngine::addOutline(Section& s, size_t g, int row)
{
    m_doc.outline.push_back({int(g), groupTitle(s, g, row), m_bandPage >= 0 ? m_bandPage : m_doc.pageCount() - 1});
}

// A group's key as the group tree names it.
QString LayoutEngine::groupTitle(Section& s, size_t g, int row)
{
    const GroupDef& gd = s.def->groups[g];
    const int col = s.column(gd.key);
    if (gd.by == GroupBy::Value)
        return formatValue(s.rows.value(row, col), ValueKind::Auto, {}).text;
    const QDateTime dt = readDateTime(s.rows.value(row, col));
    const QString f = gd.by == GroupBy::Day ? QStringLiteral("MM/dd/yyyy")
        : gd.by == GroupBy::Month          ? QStringLiteral("MMMM yyyy")
                                           : QStringLiteral("yyyy");
    return dt.isValid() ? reportLocale().toString(dt.date(), f) : QString();
}

} // namespace platform::report::layout
