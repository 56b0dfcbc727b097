// What a band keeps with it on its page (the keep rules):
// - A heading keeps what follows it: inner headings, the first line that
//   prints, or a running text's heading and first line (its rest runs on).
// - What closes (group footers, the report footer, and a running text of one
//   line standing right before them) stands on the page of the last printed
//   line before it; where it does not fit there, that line goes on with it.
//   A band that prints nothing is never that line.
// - Where no page holds a band with what it keeps, the band goes on alone.
// Each band is measured once per row, ahead of its placing, as it will print.
#include "platform/report/LayoutEngine.h"

#include <algorithm>

namespace platform::report::layout {

// Whether a band prints for the row: a band left out where a column is
// empty (`hideWhenEmpty`) does not.
bool LayoutEngine::prints(const BandDef& band, Section& s, int row)
{
    if (!band.present || !band.visible)
        return false;
    if (band.hideWhenEmpty.isEmpty())
        return true;
    const int col = s.requireColumn(band.hideWhenEmpty, QStringLiteral("hideWhenEmpty"));
    return row >= 0 && !platform::RowSet::toText(s.rows.value(row, col)).trimmed().isEmpty();
}

// The height a band takes for a row as it prints (its texts grown), 0
// where it does not print. Of a band that holds subreports, what must
// stand together at its start: its part above the first subreport and
// that subreport's first line.
qreal LayoutEngine::measure(const BandDef& band, Section& s, BandKind kind, int level, int row)
{
    if (!prints(band, s, row))
        return 0;
    const auto key = std::make_pair(&band, row);
    if (const auto it = s.heights.find(key); it != s.heights.end())
        return it->second;
    Context ctx;
    ctx.section = &s;
    ctx.kind = kind;
    ctx.level = level;
    ctx.row = row;
    ctx.pageRange = {m_pageFirstRow, m_main->cursor};
    qreal height = 0;
    if (band.hasSubreport()) {
        const ElementDef& first = *subreportsOf(band).front();
        Section sub = openSubreport(first, ctx);
        height = first.rect.top() + leadOf(sub);
    } else {
        std::vector<PageItem> items;
        const bool was = m_measuring;
        m_measuring = true;
        height = evaluateBand(band, ctx, items);
        m_measuring = was;
        s.running.emplace(key, runningText(band, items, ctx));
        s.showsSomething.emplace(key, showsSomethingIn(items));
        if (parts(items))
            s.starts.emplace(key, startIn(items, height));
        if (samePrintedOnEveryPage(band))
            s.measuredItems.emplace(key, std::move(items));
    }
    s.heights.emplace(key, height);
    return height;
}

// Whether a band prints the same whatever page it falls on: no page
// number, no total of the page, and no heading line of the report
// (noted as first printed). Such a band measured ahead is placed as
// measured.
bool LayoutEngine::samePrintedOnEveryPage(const BandDef& band)
{
    const auto [it, added] = m_samePrinted.try_emplace(&band, true);
    if (!added)
        return it->second;
    for (const ElementDef& e : band.elements) {
        const bool pageNumber = std::any_of(e.pieces.begin(), e.pieces.end(),
                                            [](const TextPiece& p) { return p.kind == TextPiece::PageNumber; });
        if (pageNumber || e.describes != Describes::Nothing
            || (e.kind == ElementKind::Total && e.scope.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0))
            it->second = false;
    }
    return it->second;
}

// Whether a band parts where it does not fit: it holds a text of several
// lines, which parts between them (PartingOverPages.cpp).
bool LayoutEngine::parts(const std::vector<PageItem>& items)
{
    return std::any_of(items.begin(), items.end(), [](const PageItem& i) { return printed(i) && i.text.contains(u'\n'); });
}

// What of a band that parts must stand where it begins: down to the end of
// the first line of its first text of several lines.
qreal LayoutEngine::startIn(const std::vector<PageItem>& items, qreal height)
{
    qreal start = height;
    for (const PageItem& i : items)
        if (printed(i) && i.text.contains(u'\n'))
            start = std::min(start, i.rect.top() + lineOf(i));
    return start;
}

// What of a band measured for the row must stand where it begins: its start
// where it parts (startIn), else all of it.
qreal LayoutEngine::startOf(const BandDef& band, Section& s, BandKind kind, int level, int row)
{
    const qreal height = measure(band, s, kind, level, row);
    const auto it = s.starts.find(std::make_pair(&band, row));
    return it == s.starts.end() ? height : std::min(height, it->second);
}

// What must follow a section's last line on its page: its report
// footer and what its band keeps after it.
Keep LayoutEngine::tail(Section& s)
{
    const int n = s.rowCount();
    const int row = n > 0 ? n - 1 : -1;
    Together t;
    t.add(measure(s.def->reportFooter, s, BandKind::ReportFooter, -1, row), startOf(s.def->reportFooter, s, BandKind::ReportFooter, -1, row));
    t.add(s.after, s.after);
    return t.keep(true);
}

// Whether the innermost group (the section, where it has none) ends
// after the row.
bool LayoutEngine::groupEndsAfter(const Section& s, int row)
{
    const size_t levels = s.def->groups.size();
    return row + 1 >= s.rowCount() || (levels > 0 && s.groupOf[levels - 1][size_t(row)] != s.groupOf[levels - 1][size_t(row + 1)]);
}

// What closes after a row's line: the footers of the groups that close
// after it, innermost first, and after the last line the section's
// tail.
Keep LayoutEngine::closersAfter(Section& s, int row)
{
    const size_t levels = s.def->groups.size();
    const bool last = row + 1 >= s.rowCount();
    size_t first = last ? 0 : levels;
    for (size_t g = 0; !last && g < levels; ++g) {
        if (s.groupOf[g][size_t(row)] != s.groupOf[g][size_t(row + 1)]) {
            first = g;
            break;
        }
    }
    return footersAfter(s, first, levels, row);
}

// The footers of the groups from `outer` up to (not with) `inner` that close
// at the row, innermost first, then after the last line the section's tail.
Keep LayoutEngine::footersAfter(Section& s, size_t outer, size_t inner, int row)
{
    Together t;
    for (size_t g = inner; g-- > outer;) {
        const BandDef& footer = s.def->groups[g].footer;
        t.add(measure(footer, s, BandKind::GroupFooter, int(g), row), startOf(footer, s, BandKind::GroupFooter, int(g), row));
    }
    return row + 1 >= s.rowCount() ? t.then(tail(s)) : t.keep(true);
}

// Whether a detail prints nothing for the row: it is left out there, or
// prints no text, picture or subreport (a blank line, its fields empty
// or none). Such a line is never one that what closes after it stays
// with.
bool LayoutEngine::printsNothing(const BandDef& band, Section& s, int row)
{
    if (!prints(band, s, row))
        return true;
    if (band.hasSubreport())
        return false;
    measure(band, s, BandKind::Detail, -1, row);
    const auto it = s.showsSomething.find(std::make_pair(&band, row));
    return it != s.showsSomething.end() && !it->second;
}

bool LayoutEngine::showsSomethingIn(const std::vector<PageItem>& items)
{
    return std::any_of(items.begin(), items.end(), [](const PageItem& i) { return printed(i) || i.kind == PageItem::Picture; });
}

// What a line keeps on its page: what closes after it; where the lines
// after it in its group print nothing, those and what closes after
// them; where the next line is a running text that closes with what
// follows it (textStart), that text and what it closes with.
Keep LayoutEngine::lineKeep(Section& s, int row)
{
    Together blank;
    for (int r = row;; ++r) {
        if (groupEndsAfter(s, r))
            return blank.then(closersAfter(s, r));
        const BandDef& detail = s.def->detail;
        const qreal whole = measure(detail, s, BandKind::Detail, -1, r + 1);
        if (!printsNothing(detail, s, r + 1)) {
            if (const auto running = runningOf(detail, s, r + 1)) {
                const Keep next = textStart(*running, whole, [&] { return lineKeep(s, r + 1); });
                if (next.closes)
                    return blank.then(next);
            }
            return {0, true};
        }
        blank.add(whole, whole);
    }
}

// What of a running text must stand where it begins: its heading and
// its text's first line. A text of one line leaves nothing behind it:
// where a footer follows it with nothing printed between (an advice of
// one line, then the signatures), it stands whole with that and closes
// with it, so the line before it goes along. A text before that one is
// that line's own: it closes nothing.
template <typename After>
Keep LayoutEngine::textStart(const Running& running, qreal whole, After after)
{
    if (!running.parts) {
        const Keep rest = after();
        if (rest.closes && rest.height > 0.01 && !rest.takesALine) {
            Together t;
            t.add(whole, whole);
            Keep both = t.then(rest);
            both.takesALine = true;
            return both;
        }
    }
    return {running.lead, false};
}

// What a heading keeps with it: the headings of the groups from `from`
// in that start at the row, then the group's first line that prints
// (where the lines are hidden, the innermost group's summary line) with
// what that line keeps; where no line of the group prints, what closes
// the group. A running text among them is kept by its heading and
// first line alone (textStart): the rest of it runs on, and what
// follows it is its own.
Keep LayoutEngine::firstBlock(Section& s, size_t from, int row)
{
    const size_t levels = s.def->groups.size();
    Together t;
    for (size_t g = from; g < levels; ++g) {
        const BandDef& header = s.def->groups[g].header;
        const qreal whole = measure(header, s, BandKind::GroupHeader, int(g), row);
        if (const auto running = runningOf(header, s, row))
            return t.then(textStart(*running, whole, [&] { return firstBlock(s, g + 1, row); }));
        t.add(whole, startOf(header, s, BandKind::GroupHeader, int(g), row));
    }
    const BandDef& detail = s.def->detail;
    if (detail.present && detail.visible) {
        for (int r = row;; ++r) {
            const qreal whole = measure(detail, s, BandKind::Detail, -1, r);
            if (!printsNothing(detail, s, r)) {
                if (const auto running = runningOf(detail, s, r))
                    return t.then(textStart(*running, whole, [&] { return lineKeep(s, r); }));
                t.add(whole, startOf(detail, s, BandKind::Detail, -1, r));
                Keep line = t.then(lineKeep(s, r));
                line.closes = false;
                line.takesALine = false;
                return line;
            }
            t.add(whole, whole);
            if (groupEndsAfter(s, r))
                return t.then(closersAfter(s, r));
        }
    }
    Keep closing = t.then(closersAfter(s, levels > 0 ? s.groupRange(levels - 1, row).end - 1 : s.rowCount() - 1));
    closing.closes = levels == 0;
    return closing;
}

// The running text of a band measured for the row; none where the band
// is not one.
std::optional<Running> LayoutEngine::runningOf(const BandDef& band, const Section& s, int row)
{
    const auto it = s.running.find(std::make_pair(&band, row));
    return it == s.running.end() ? std::nullopt : it->second;
}

// What must stand together at a section's start: its report header
// and what that keeps.
qreal LayoutEngine::leadOf(Section& s)
{
    const int n = s.rowCount();
    return measure(s.def->reportHeader, s, BandKind::ReportHeader, -1, n > 0 ? 0 : -1) + (n > 0 ? firstBlock(s, 0, 0) : tail(s)).height;
}

} // namespace platform::report::layout
