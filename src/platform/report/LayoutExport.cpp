// What a report's exports hold besides its pages: its heading lines, its
// lines each with the groups it stands in, and its footers' totals.
#include "platform/report/LayoutEngine.h"
#include "platform/report/ValueFormat.h"

#include <algorithm>
#include <iterator>

namespace platform::report::layout {

// A text that says what the report holds, kept as it is first printed.
void LayoutEngine::noteHeading(const ElementDef& e, const QString& text)
{
    const QString line = text.simplified();
    if (!line.isEmpty() && m_headingNoted.insert(&e).second)
        m_doc.heading.push_back({e.describes, line});
}

// The heading lines in the order a reader takes them, whatever the
// order of their elements on a line: the hospital, the title, the
// qualifiers ("OUT-PATIENTS", printed beside the period), then the
// period or patient; lines of one kind as first printed.
void LayoutEngine::orderHeading()
{
    const auto rank = [](Describes d) {
        switch (d) {
        case Describes::Hospital:
            return 0;
        case Describes::Title:
            return 1;
        case Describes::Qualifier:
            return 2;
        case Describes::Subject:
            return 3;
        case Describes::Nothing:
            break;
        }
        return 4;
    };
    std::stable_sort(m_doc.heading.begin(), m_doc.heading.end(),
                     [&](const HeadingLine& a, const HeadingLine& b) { return rank(a.describes) < rank(b.describes); });
}

// The name the report's files are offered under: its file name template
// over the first line, else its title.
QString LayoutEngine::fileNameText(Section& main)
{
    if (m_def.fileName.empty())
        return m_def.title;
    ElementDef name;
    name.pieces = m_def.fileName;
    Context ctx;
    ctx.section = &main;
    ctx.kind = BandKind::ReportHeader;
    ctx.row = main.rowCount() > 0 ? 0 : -1;
    return templateText(name, ctx).simplified();
}

ExportColumn LayoutEngine::exportColumnOf(const ElementDef& e)
{
    ExportColumn c;
    c.caption = e.caption;
    c.source = e.column;
    c.format = e.format;
    c.kind = e.kind == ElementKind::Total ? ValueKind::Number : e.valueKind;
    if (c.kind == ValueKind::Auto && !e.format.isEmpty())
        c.kind = Exact::isNumberPattern(e.format) ? ValueKind::Number : ValueKind::Date;
    return c;
}

// The heading a section gives a column elsewhere (a field's own
// caption, or the section's captions), else the fallback.
QString LayoutEngine::captionOf(const SectionDef& d, const QString& column, const QString& fallback)
{
    std::vector<const BandDef*> bands = {&d.reportHeader, &d.pageHeader, &d.detail, &d.reportFooter, &d.pageFooter};
    for (const GroupDef& g : d.groups) {
        bands.push_back(&g.header);
        bands.push_back(&g.footer);
    }
    for (const BandDef* b : bands)
        for (const ElementDef& e : b->elements)
            if (e.kind == ElementKind::Field && e.column.compare(column, Qt::CaseInsensitive) == 0 && e.caption != e.column)
                return e.caption;
    return d.captions.value(column.toLower(), fallback);
}

// The columns a group stands for: its key, then those its header and
// footer print.
QStringList LayoutEngine::columnsShownBy(const GroupDef& g)
{
    QStringList names{g.key};
    for (const BandDef* b : {&g.header, &g.footer}) {
        if (!b->present || !b->visible)
            continue;
        for (const ElementDef& e : b->elements) {
            if (e.kind == ElementKind::Field)
                names << e.column;
            else if (e.kind == ElementKind::Text)
                for (const TextPiece& p : e.pieces)
                    if (p.kind == TextPiece::Column)
                        names << p.text;
        }
    }
    return names;
}

// Whether a column is a note of the group: a growing text its header or
// footer prints (an evaluation, a progress note), not a key to sort by.
bool LayoutEngine::isNoteOf(const GroupDef& g, const QString& column)
{
    for (const BandDef* b : {&g.header, &g.footer})
        if (b->present && b->visible)
            for (const ElementDef& e : b->elements)
                if (e.kind == ElementKind::Field && e.canGrow && e.column.compare(column, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

// Whether a group's footer names what it totals: a text of it prints a
// column ("Total {Revenue}").
bool LayoutEngine::footerNamesItsGroup(const GroupDef& g)
{
    for (const ElementDef& e : g.footer.elements)
        if (e.kind == ElementKind::Text)
            for (const TextPiece& p : e.pieces)
                if (p.kind == TextPiece::Column)
                    return true;
    return false;
}

// A group by month or year exports the period's first day.
void LayoutEngine::toPeriodStart(ExportCell& cell, GroupBy by)
{
    if (!cell.date.isValid() || by == GroupBy::Value || by == GroupBy::Day)
        return;
    const QDate d = cell.date.date();
    cell.date = QDateTime(by == GroupBy::Month ? QDate(d.year(), d.month(), 1) : QDate(d.year(), 1, 1), QTime(0, 0), Qt::UTC);
}

// A section's lines are its detail lines or, when the detail is hidden,
// its innermost group footer's (a summary line per group). Each line is
// led by the values of its groups that it does not show itself: a
// group's key and the columns its header and footer print. A
// subreport's lines start with its name and the groups of the line of
// its report that it prints under.
void LayoutEngine::prepareExport(Section& s, const Context* parent)
{
    const SectionDef& d = *s.def;
    const BandDef* band = nullptr;
    if (d.detail.present && d.detail.visible)
        band = &d.detail;
    else if (!d.groups.empty() && d.groups.back().footer.present && d.groups.back().footer.visible)
        band = &d.groups.back().footer;
    std::vector<const ElementDef*> shown;
    if (band)
        for (const ElementDef& e : band->elements)
            if (e.kind == ElementKind::Field || e.kind == ElementKind::Total)
                shown.push_back(&e);
    std::stable_sort(shown.begin(), shown.end(), [](const ElementDef* a, const ElementDef* b) {
        return a->rect.left() < b->rect.left();
    });

    std::set<QString> seen;
    for (const ElementDef* e : shown)
        if (e->kind == ElementKind::Field)
            seen.insert(e->column.toLower());
    static const QString periodFormat[] = {QString(), QStringLiteral("MM/dd/yyyy"), QStringLiteral("MMMM yyyy"), QStringLiteral("yyyy")};
    for (size_t level = 0; level < d.groups.size(); ++level) {
        const GroupDef& g = d.groups[level];
        for (const QString& name : columnsShownBy(g)) {
            if (s.column(name) < 0 || !seen.insert(name.toLower()).second)
                continue;
            const bool period = g.by != GroupBy::Value && name.compare(g.key, Qt::CaseInsensitive) == 0;
            ElementDef f;
            f.kind = ElementKind::Field;
            f.column = name;
            if (period) {
                f.valueKind = ValueKind::Date;
                f.format = periodFormat[int(g.by)];
            }
            f.caption = captionOf(d, name, period ? g.name : name);
            s.groupFields.push_back(f);
            s.groupFieldBy.push_back(period ? g.by : GroupBy::Value);
            s.groupFieldNoteOf.push_back(isNoteOf(g, name) ? int(level) : -1);
        }
    }
    // A form that prints its texts in its groups' headers alone (a
    // certificate) exports them on its detail lines all the same.
    if (shown.empty() && (s.groupFields.empty() || band != &d.detail))
        return;

    s.exportBand = band;
    std::vector<ExportColumn> columns;
    if (parent) {
        Section& p = *parent->section;
        columns.push_back({kSectionCaption, ValueKind::Text, {}, {}});
        ExportCell name;
        name.text = d.title.isEmpty() ? s.report->name() : d.title;
        s.prefixCells.push_back(name);
        for (size_t i = 0; i < p.groupFields.size(); ++i) {
            columns.push_back(exportColumnOf(p.groupFields[i]));
            columns.back().ofGroup = true;
            // The report's notes stand on its own lines, not again on
            // every line of its subreports.
            ExportCell cell = p.groupFieldNoteOf[i] >= 0 ? ExportCell() : fieldCell(p.groupFields[i], *parent);
            toPeriodStart(cell, p.groupFieldBy[i]);
            s.prefixCells.push_back(std::move(cell));
        }
    }
    for (const ElementDef& f : s.groupFields)
        s.exportElements.push_back(&f);
    s.exportElements.insert(s.exportElements.end(), shown.begin(), shown.end());
    for (size_t i = 0; i < s.exportElements.size(); ++i) {
        columns.push_back(exportColumnOf(*s.exportElements[i]));
        columns.back().ofGroup = i < s.groupFields.size();
    }
    s.exportColumns = m_table.place(columns);
}

void LayoutEngine::exportBand(const BandDef& band, const Context& ctx)
{
    Section& s = *ctx.section;
    if (&band == s.exportBand)
        exportLine(s, ctx);
    else if (ctx.kind == BandKind::GroupFooter || ctx.kind == BandKind::ReportFooter)
        exportTotals(band, ctx);
}

// One line of the section: its groups' values, then its own. A note
// of a group stands on the group's first line only; `groupsOnly` leaves
// the line's own values out (a group's notes without a line under them).
void LayoutEngine::exportLine(Section& s, const Context& ctx, bool groupsOnly)
{
    std::vector<ExportCell> cells = s.prefixCells;
    cells.reserve(s.exportColumns.size());
    const size_t count = groupsOnly ? s.groupFields.size() : s.exportElements.size();
    for (size_t i = 0; i < count; ++i) {
        const ElementDef& e = *s.exportElements[i];
        const bool group = i < s.groupFields.size();
        const int noteOf = group ? s.groupFieldNoteOf[i] : -1;
        if (noteOf >= 0 && s.linesAtGroupStart[size_t(noteOf)] != s.linesExported) {
            cells.emplace_back();
            continue;
        }
        ExportCell cell = e.kind == ElementKind::Total ? totalCell(e, ctx) : fieldCell(e, ctx);
        if (group)
            toPeriodStart(cell, s.groupFieldBy[i]);
        cells.push_back(std::move(cell));
    }
    m_table.addLine(s.exportColumns, std::move(cells));
    ++s.linesExported;
}

// A group whose notes no line carried (a rehab note without management
// codes under it) exports them on a line of their own as it ends, so
// that every text the page prints is in the workbook once.
void LayoutEngine::exportLoneNotes(Section& s, size_t level, const Context& ctx)
{
    if (!s.exportBand || s.exportBand != &s.def->detail || s.linesAtGroupStart[level] != s.linesExported)
        return;
    for (size_t i = 0; i < s.groupFields.size(); ++i) {
        const int noteOf = s.groupFieldNoteOf[i];
        if (noteOf >= 0 && size_t(noteOf) <= level && s.linesAtGroupStart[size_t(noteOf)] == s.linesExported
            && !fieldCell(s.groupFields[i], ctx).text.trimmed().isEmpty()) {
            exportLine(s, ctx, true);
            return;
        }
    }
}

bool LayoutEngine::isCount(const ElementDef& e)
{
    return e.kind == ElementKind::Total && (e.function == TotalFunction::Count || e.function == TotalFunction::DistinctCount);
}

// A footer's value as the workbook's totals hold it: under the column of
// the section's line that adds up to it (the same total, else a field of
// the column it sums). A count adds up only in a column of the same
// count; a distinct count in none (a patient counts once in the whole
// but on each of their lines). Such a count stands under a heading of
// its own: "Count", or for a distinct count what it counts ("Patients
// (count)"), unless the footer labels it itself (exportTotals).
ExportTotal::Value LayoutEngine::totalValue(const Section& s, const ElementDef& value, ExportCell cell) const
{
    ExportTotal::Value v{-1, std::move(cell), value.format, isCount(value), {}};
    const size_t lead = s.prefixCells.size();
    int field = -1;
    int sameCount = -1;
    for (size_t i = 0; i < s.exportElements.size() && i + lead < s.exportColumns.size(); ++i) {
        const ElementDef& e = *s.exportElements[i];
        if (e.column.compare(value.column, Qt::CaseInsensitive) != 0)
            continue;
        const int column = s.exportColumns[i + lead];
        if (e.kind == ElementKind::Total && value.kind == ElementKind::Total && e.function == value.function
            && e.netOf.compare(value.netOf, Qt::CaseInsensitive) == 0) {
            sameCount = column;
            if (value.function != TotalFunction::DistinctCount) {
                v.column = column;
                return v;
            }
        }
        if (e.kind == ElementKind::Field && field < 0 && !e.column.isEmpty())
            field = column;
    }
    if (!v.count) {
        v.column = field;
        return v;
    }
    // A count of lines is a count; a count of distinct values says of
    // what ("Patients (count)").
    const int named = value.function != TotalFunction::DistinctCount ? -1 : sameCount >= 0 ? sameCount : field;
    v.heading = named >= 0 ? countHeading(m_doc.columns[size_t(named)].caption) : QStringLiteral("Count");
    return v;
}

// The heading of a count of distinct values: what it counts, said to be
// a count ("Patients" gives "Patients (count)").
QString LayoutEngine::countHeading(const QString& what)
{
    static const QString mark = QStringLiteral(" (count)");
    return what.endsWith(mark.trimmed()) ? what : what + mark;
}

// A footer's numbers go below the lines: a line of totals per printed
// line of them, labelled with the texts printed before them, after the
// group's name when the footer does not print it ("12/12/2026"). A
// distinct count that stands apart after a label of its own ("Patients
// (count): 497") stays on its line's row under that label, and a
// printed line of nothing but such counts joins the footer's line above
// it, so that the count is read with the total it belongs to. Any other
// value the lines have no column for and that has a text of its own
// before it ("Amount due: 12.00") gets a line of its own under that
// text.
void LayoutEngine::exportTotals(const BandDef& band, const Context& ctx)
{
    Section& s = *ctx.section;
    QString group;
    if (ctx.kind == BandKind::GroupFooter && !footerNamesItsGroup(s.def->groups[size_t(ctx.level)]))
        group = groupTitle(s, size_t(ctx.level), ctx.row);
    const auto labelled = [&](const QString& label) {
        return group.isEmpty() ? label : label.isEmpty() ? group : group + u' ' + label;
    };
    struct Found {
        const ElementDef* element;
        ExportCell cell;
    };
    std::vector<Found> values;
    for (const ElementDef& e : band.elements) {
        if (e.kind != ElementKind::Total && e.kind != ElementKind::Field)
            continue;
        ExportCell cell = e.kind == ElementKind::Total ? totalCell(e, ctx) : fieldCell(e, ctx);
        if (cell.number)
            values.push_back({&e, std::move(cell)});
    }
    std::stable_sort(values.begin(), values.end(), [](const Found& a, const Found& b) {
        return a.element->rect.top() < b.element->rect.top();
    });
    const auto sameLine = [](const QRectF& a, const QRectF& b) {
        return a.top() < b.bottom() - 0.01 && b.top() < a.bottom() - 0.01;
    };
    // The texts of the line whose left edge lies in [from, to), left to
    // right.
    const auto textsIn = [&](const QRectF& line, qreal from, qreal to) {
        std::vector<std::pair<qreal, QString>> found;
        for (const ElementDef& e : band.elements) {
            if (e.kind != ElementKind::Text || !sameLine(e.rect, line) || e.rect.left() < from || e.rect.left() >= to)
                continue;
            const QString text = templateText(e, ctx).simplified();
            if (!text.isEmpty())
                found.emplace_back(e.rect.left(), text);
        }
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList out;
        for (const auto& [left, text] : found)
            out << text;
        return out;
    };
    std::vector<std::pair<QString, std::vector<ExportTotal::Value>>> rows;
    for (size_t i = 0; i < values.size();) {
        QRectF line = values[i].element->rect;
        size_t j = i + 1;
        while (j < values.size() && sameLine(values[j].element->rect, line))
            line = line.united(values[j++].element->rect);
        std::stable_sort(values.begin() + long(i), values.begin() + long(j), [](const Found& a, const Found& b) {
            return a.element->rect.left() < b.element->rect.left();
        });
        QStringList before = textsIn(line, -1e9, values[i].element->rect.left());
        const bool textBefore = !before.isEmpty();
        std::vector<ExportTotal::Value> placed;
        std::vector<std::pair<QString, ExportTotal::Value>> apart;
        bool onlyCounts = true;  // nothing but distinct counts that stand apart
        for (size_t k = i; k < j; ++k) {
            const ElementDef& e = *values[k].element;
            ExportTotal::Value v = totalValue(s, e, std::move(values[k].cell));
            const QStringList own = k > i ? textsIn(line, values[k - 1].element->rect.right(), e.rect.left()) : before;
            // A distinct count apart with a label of its own ("Patients:
            // 4", "Patients (count): 497") stays on its line's row, under
            // its label said to be a count ("Patients (count)").
            if (e.kind == ElementKind::Total && e.function == TotalFunction::DistinctCount && v.column < 0 && !own.isEmpty()
                && own.back().endsWith(u':')) {
                v.heading = countHeading(own.back().chopped(1).trimmed());
                if (k == i)
                    before.removeLast();
                placed.push_back(std::move(v));
                continue;
            }
            onlyCounts = false;
            const QString ownText = k > i ? own.join(u' ') : QString();
            if (v.column < 0 && !ownText.isEmpty())
                apart.emplace_back(ownText, std::move(v));
            else
                placed.push_back(std::move(v));
        }
        QString label = before.join(u' ');
        if (!textBefore)
            label = textsIn(line, -1e9, 1e9).join(u' ');
        // A line of such counts alone belongs to the footer's line of
        // totals above it.
        if (onlyCounts && label.isEmpty() && !rows.empty())
            std::move(placed.begin(), placed.end(), std::back_inserter(rows.back().second));
        else if (!placed.empty())
            rows.emplace_back(labelled(label), std::move(placed));
        for (auto& [own, v] : apart)
            rows.push_back({labelled(own), {std::move(v)}});
        i = j;
    }
    for (auto& [label, row] : rows)
        m_table.addTotals(label, std::move(row));
}

} // namespace platform::report::layout
