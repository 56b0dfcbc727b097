/*
 * Builds test fixtures for the report engine and checks laid-out documents for faults. reportFrom,
 * rows and RecordingRunner make a report from a few JSON members, rows made by hand, and a query
 * runner that logs every call it gets. FileFixture opens a report file and gives every parameter,
 * and every column its bands read, a value of the kind it prints as. It answers each subreport's
 * query from those rows, so layOut runs with no database while one growing text holds a given
 * string. closingAlonePages and overprinted inspect a Document's placed bands and items and return
 * one message for each fault.
 */
#include "report_support.h"

#include "platform/report/TextMeasure.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace reporttest {

std::unique_ptr<platform::report::Report> reportFrom(const QString& members, const QString& name)
{
    // The comma is added only when members is not blank, so an empty members gives just the format
    // member and the JSON stays valid.
    const QString text = QStringLiteral("{ \"format\": \"rehabmed-report/1\"%1%2 }")
                             .arg(members.trimmed().isEmpty() ? QString() : QStringLiteral(", "), members);
    return platform::report::Report::fromText(text.toUtf8(), name);
}

platform::RowSet rows(const QStringList& columns, const std::vector<std::vector<QVariant>>& values)
{
    platform::RowSet rs(columns);
    for (const auto& r : values)
        rs.appendRow(r);
    return rs;
}

platform::report::QueryRunner RecordingRunner::runner()
{
    // The lambda captures this, so the RecordingRunner must outlive every copy of the runner. Each
    // call is recorded before it is answered, and calls with no answer set get an empty RowSet.
    return [this](const QString& sql, const QVariantList& params) {
        calls.push_back({sql, params});
        return answer ? answer(sql, params) : platform::RowSet();
    };
}

} // namespace reporttest

namespace reporttest {

using platform::report::BandDef;
using platform::report::Document;
using platform::report::ElementDef;
using platform::report::ElementKind;
using platform::report::Exact;
using platform::report::PageItem;
using platform::report::PlacedBand;
using platform::report::SectionDef;
using platform::report::TextMeasure;
using platform::report::TextPiece;
using platform::report::ValueKind;

namespace {

enum class Kind { Text, Number, Date };

// An explicit Number or Date kind decides at once. An Auto kind with a format is judged by the
// pattern: a number pattern prints a number, any other pattern prints a date.
Kind kindOf(ValueKind kind, const QString& format)
{
    if (kind == ValueKind::Number)
        return Kind::Number;
    if (kind == ValueKind::Date)
        return Kind::Date;
    if (format.isEmpty() || kind == ValueKind::Text)
        return Kind::Text;
    return Exact::isNumberPattern(format) ? Kind::Number : Kind::Date;
}

// Every band of a section, named.
std::vector<std::pair<QString, const BandDef*>> bandsOf(const SectionDef& s)
{
    // The five fixed bands come first, then a header and a footer for each group, named for
    // example "Visits header".
    std::vector<std::pair<QString, const BandDef*>> out{{QStringLiteral("reportHeader"), &s.reportHeader},
                                                        {QStringLiteral("pageHeader"), &s.pageHeader},
                                                        {QStringLiteral("detail"), &s.detail},
                                                        {QStringLiteral("reportFooter"), &s.reportFooter},
                                                        {QStringLiteral("pageFooter"), &s.pageFooter}};
    for (const auto& g : s.groups) {
        out.emplace_back(g.name + QStringLiteral(" header"), &g.header);
        out.emplace_back(g.name + QStringLiteral(" footer"), &g.footer);
    }
    return out;
}

bool printsIn(const BandDef& band) { return band.present && band.visible && !band.elements.empty(); }

// The columns a section's bands read, each with the kind of value it is
// printed as (a number or a date where any element prints it so).
std::map<QString, Kind> columnsOf(const SectionDef& s, const std::vector<TextPiece>& fileName)
{
    std::map<QString, Kind> out;
    // An empty column is ignored. The first sighting sets the kind, and a later Number or Date
    // replaces it, so a column seen as Text and then as Number ends as Number.
    const auto note = [&](const QString& column, Kind kind) {
        if (column.isEmpty())
            return;
        auto [it, added] = out.try_emplace(column, kind);
        if (!added && kind != Kind::Text)
            it->second = kind;
    };
    const auto notePieces = [&](const std::vector<TextPiece>& pieces) {
        for (const TextPiece& p : pieces)
            if (p.kind == TextPiece::Column)
                note(p.text, kindOf(ValueKind::Auto, p.format));
    };
    // A group by value compares texts; a group by any other period needs a date in its key column.
    for (const auto& g : s.groups)
        note(g.key, g.by == platform::report::GroupBy::Value ? Kind::Text : Kind::Date);
    for (const auto& [name, band] : bandsOf(s)) {
        note(band->hideWhenEmpty, Kind::Text);
        for (const ElementDef& e : band->elements) {
            switch (e.kind) {
            case ElementKind::Field:
                note(e.column, kindOf(e.valueKind, e.format));
                break;
            case ElementKind::Total:
                // A distinct count works on any value, so its column may stay text; other totals
                // need a number, and so does the column whose total is netted out.
                note(e.column, e.function == platform::report::TotalFunction::DistinctCount ? Kind::Text : Kind::Number);
                note(e.netOf, Kind::Number);
                break;
            case ElementKind::Text:
                notePieces(e.pieces);
                break;
            case ElementKind::Subreport:
                for (const QString& column : e.links)
                    note(column, Kind::Text);
                break;
            default:
                break;
            }
        }
    }
    // The file name's pieces are noted only when the caller passes them; the constructor passes
    // them for the main section alone.
    notePieces(fileName);
    return out;
}

// What a page prints in a band's part of it: a text or a picture.
bool printsSomething(const platform::report::Page& page, const PlacedBand& band)
{
    // The 0.01 mm tolerance keeps an item whose top sits on a band edge from being missed through
    // rounding. An item belongs to the band when its top is in [top - 0.01, bottom - 0.01).
    return std::any_of(page.items.begin(), page.items.end(), [&](const PageItem& i) {
        return (i.kind == PageItem::Picture || (i.kind == PageItem::Text && !i.text.trimmed().isEmpty()))
            && i.rect.top() >= band.top - 0.01 && i.rect.top() < band.bottom - 0.01;
    });
}

// Where a text puts ink on its page (millimetres): as wide as its line, or
// its box where it has several, placed by its alignment; from its first line's ascent to its last
// line's descent, where the painter sets them.
QRectF inkOf(const PageItem& t)
{
    const QStringList lines = t.text.split(u'\n');
    const TextMeasure::Spacing spacing = TextMeasure::spacing(t.font);
    // The lines of a text of several are broken to its box's width.
    const qreal width = lines.size() > 1 ? t.rect.width() : TextMeasure::width(t.text, t.font);
    const qreal first = TextMeasure::baseline(t.rect, spacing, 0, int(lines.size()));
    const qreal last = TextMeasure::baseline(t.rect, spacing, int(lines.size()) - 1, int(lines.size()));
    const qreal left = t.align == platform::report::Align::Right ? t.rect.right() - width
        : t.align == platform::report::Align::Center           ? t.rect.center().x() - width / 2
                                                                : t.rect.left();
    // With one line, first and last are the same baseline, so the height is just ascent plus
    // descent.
    return QRectF(left, first - spacing.ascent, width, last + spacing.descent - (first - spacing.ascent));
}

} // namespace

QString FileFixture::Growing::what() const
{
    // For example, the main section's detail band with column Name gives "detail Name", and a
    // subreport S with parameter P gives "S: detail {?P}".
    return (section.isEmpty() ? QString() : section + QStringLiteral(": ")) + band + QStringLiteral(" ")
        + (column.isEmpty() ? QStringLiteral("{?%1}").arg(parameter) : column);
}

FileFixture::FileFixture(const QString& path) : m_report(platform::report::Report::open(path))
{
    const platform::report::ReportDefinition& def = m_report->definition();
    QVariantList values;
    // Each parameter gets a fixed value of its type. A text parameter gets the last key of its
    // word list, or "Given" when there is none.
    for (const auto& p : m_report->parameterFields()) {
        switch (p.type()) {
        case platform::report::ParameterType::Date:
            values << QDate(2026, 12, 14);
            break;
        case platform::report::ParameterType::Number:
            values << QStringLiteral("2");
            break;
        case platform::report::ParameterType::Text:
            values << (p.words().isEmpty() || p.words().lastKey().isEmpty() ? QStringLiteral("Given") : p.words().lastKey());
            break;
        }
    }
    m_report->setParameterValues(values);
    std::vector<std::pair<QString, const SectionDef*>> sections{{QString(), &def.main}};
    for (const SectionDef& sub : def.subreports)
        sections.emplace_back(sub.name, &sub);
    for (const auto& [name, section] : sections) {
        QStringList columns;
        std::vector<QVariant> row;
        // columnsOf returns a map, so the columns come in name order, and row is filled in that
        // same order to stay aligned with columns.
        for (const auto& [column, kind] : columnsOf(*section, name.isEmpty() ? def.fileName : std::vector<TextPiece>{})) {
            columns << column;
            row.push_back(kind == Kind::Number ? QVariant(1250)
                              : kind == Kind::Date ? QVariant(QDateTime(QDate(2026, 12, 14), QTime(9, 30)))
                                                   : QVariant(column + QStringLiteral(" 1")));
        }
        m_rows[name] = {columns, row};
        if (!name.isEmpty())
            m_sectionOfQuery[m_report->openSubreport(name).boundQuery().sql] = name;
        // The growing texts of the body whose text no page header or
        // footer prints as well (a name on every page).
        SectionDef pageBands;
        // A section holding only the page header and footer lets columnsOf list just the columns
        // printed on every page.
        pageBands.pageHeader = section->pageHeader;
        pageBands.pageFooter = section->pageFooter;
        QStringList onEveryPage;
        for (const auto& [column, kind] : columnsOf(pageBands, {}))
            onEveryPage << column;
        for (const auto& [band, b] : bandsOf(*section)) {
            // Page bands are skipped, and so are bands that print nothing, because only the body's
            // growing texts are listed.
            if (b == &section->pageHeader || b == &section->pageFooter || !printsIn(*b))
                continue;
            for (const ElementDef& e : b->elements) {
                if (!e.canGrow)
                    continue;
                Growing g{name, band, {}, {}};
                if (e.kind == ElementKind::Field)
                    g.column = e.column;
                // For a Field the column is already set, so the pieces change nothing. Otherwise
                // the first column piece, or in the main section the first parameter piece,
                // decides what sets the text.
                for (const TextPiece& p : e.pieces) {
                    if (g.column.isEmpty() && g.parameter.isEmpty() && p.kind == TextPiece::Column)
                        g.column = p.text;
                    else if (g.column.isEmpty() && g.parameter.isEmpty() && p.kind == TextPiece::Parameter && name.isEmpty())
                        g.parameter = p.text;
                }
                // A column that a page band also prints is left out; a parameter is always kept.
                if ((!g.column.isEmpty() && !onEveryPage.contains(g.column)) || !g.parameter.isEmpty())
                    m_growing.push_back(g);
            }
        }
    }
    for (const auto& g : def.main.groups)
        m_closes = m_closes || printsIn(g.footer);
    m_closes = m_closes || printsIn(def.main.reportFooter);
    // Only subreport queries reach this runner, because the main rows are handed to layOut
    // directly. m_rows is read at call time, so edits made in layOut are seen. Unregistered SQL
    // makes at() throw std::out_of_range.
    m_report->setQueryRunner([this](const QString& sql, const QVariantList&) {
        const auto& [columns, row] = m_rows.at(m_sectionOfQuery.at(sql));
        return rows(columns, {row});
    });
}

Document FileFixture::layOut(const Growing& grown, const QString& text)
{
    QVariant given;
    if (!grown.parameter.isEmpty()) {
        // The parameter's value is kept so it can be put back after the layout.
        given = m_report->parameterField(grown.parameter)->currentValue();
        m_report->parameterField(grown.parameter)->addCurrentValue(text);
    }
    auto& [columns, row] = m_rows.at(grown.section);
    // A column that the section does not read gives -1, and the row is then left untouched.
    const qsizetype column = grown.column.isEmpty() ? -1 : columns.indexOf(grown.column);
    const QVariant was = column >= 0 ? row[size_t(column)] : QVariant();
    if (column >= 0)
        row[size_t(column)] = text;
    const auto& [mainColumns, mainRow] = m_rows.at(QString());
    Document doc = m_report->layOut(rows(mainColumns, {mainRow}));
    // The row is restored only after m_report->layOut, because the query runner reads it while
    // subreports are laid out. Later calls start again from the fixture's values.
    if (column >= 0)
        row[size_t(column)] = was;
    if (!grown.parameter.isEmpty())
        m_report->parameterField(grown.parameter)->addCurrentValue(given);
    return doc;
}

QStringList closingAlonePages(const Document& doc, const platform::report::ReportDefinition& def)
{
    // The group level whose footer is a summary line where the detail is
    // hidden: of the report, and of any subreport.
    const auto summaryLevel = [](const SectionDef& s) {
        // With the detail shown there is no summary line (-1); otherwise the innermost group's
        // footer stands in for the hidden lines.
        return s.detail.present && s.detail.visible ? -1 : int(s.groups.size()) - 1;
    };
    std::set<int> subreportSummaries;
    for (const SectionDef& sub : def.subreports)
        subreportSummaries.insert(summaryLevel(sub));
    const auto closes = [&](const PlacedBand& band) {
        if (band.kind == PlacedBand::ReportFooter)
            return true;
        if (band.kind != PlacedBand::GroupFooter)
            return false;
        // Any subreport whose summary level matches makes that level's footers count as content,
        // not as closing.
        return band.ofSubreport ? !subreportSummaries.count(band.level) : band.level != summaryLevel(def.main);
    };
    // The page's body, and the least a line of text takes.
    const qreal body = def.page.size.height() - def.page.margins.top() - def.page.margins.bottom()
        - (def.main.pageHeader.present && def.main.pageHeader.visible ? def.main.pageHeader.height : 0)
        - (def.main.pageFooter.present && def.main.pageFooter.visible ? def.main.pageFooter.height : 0);
    // TextMeasure::lineHeight with the default font gives the least height one line of content can
    // take.
    const qreal line = TextMeasure::lineHeight({});
    QStringList faults;
    bool lineBefore = false;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const platform::report::Page& page = doc.pages[size_t(p)];
        bool content = false;
        qreal closing = 0;
        // Repeated headings and bands that print nothing count neither as content nor as closing.
        for (const PlacedBand& band : page.bands) {
            if (band.repeated || !printsSomething(page, band))
                continue;
            // The rest of a band run on from the page before stands with
            // its start there.
            if (closes(band) && !band.continued)
                closing += band.bottom - band.top;
            else
                content = true;
        }
        // What comes again on the page before, where what closes would
        // have stood with a line under it.
        qreal again = 0;
        for (const PlacedBand& band : p > 0 ? doc.pages[size_t(p - 1)].bands : std::vector<PlacedBand>{})
            if (band.repeated)
                again += band.bottom - band.top;
        // For example, with a body of 250, repeated headings of 20 on the page before, a line of 5
        // and closing bands of 30: 20 + 5 + 30 = 55 ≤ 250, so the page is reported. lineBefore
        // requires content on some earlier page.
        if (closing > 0 && !content && lineBefore && again + line + closing <= body + 0.01)
            faults << QStringLiteral("page %1: %2").arg(p + 1).arg(doc.pageLines(p).join(QStringLiteral(" | ")));
        lineBefore = lineBefore || content;
    }
    return faults;
}

QStringList overprinted(const Document& doc, int page)
{
    std::vector<std::pair<QRectF, const PageItem*>> texts;
    std::vector<const PageItem*> rules;
    for (const PageItem& item : doc.pages[size_t(page)].items) {
        if (item.kind == PageItem::Text && !item.text.trimmed().isEmpty())
            texts.emplace_back(inkOf(item), &item);
        else if (item.kind == PageItem::Line && qFuzzyCompare(item.line.y1() + 1, item.line.y2() + 1))
            rules.push_back(&item);
    }
    const auto name = [](const PageItem& t) { return QStringLiteral("\"%1\"").arg(t.text.section(u'\n', 0, 0).left(40)); };
    QStringList faults;
    // Each pair of texts is compared once (j > i). Overlaps of 0.05 mm or less in either direction
    // are treated as touching, not overprinting.
    for (size_t i = 0; i < texts.size(); ++i) {
        const QRectF& ink = texts[i].first;
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF both = ink.intersected(texts[j].first);
            if (both.width() > 0.05 && both.height() > 0.05)
                faults << QStringLiteral("%1 on %2").arg(name(*texts[i].second), name(*texts[j].second));
        }
        for (const PageItem* rule : rules) {
            const qreal left = std::min(rule->line.x1(), rule->line.x2());
            const qreal right = std::max(rule->line.x1(), rule->line.x2());
            // A rule counts only when it lies more than 0.15 mm inside the ink vertically and
            // overlaps it by more than 0.5 mm on each side, so underlines at the ink's edge pass.
            if (rule->line.y1() > ink.top() + 0.15 && rule->line.y1() < ink.bottom() - 0.15 && right > ink.left() + 0.5
                && left < ink.right() - 0.5)
                faults << QStringLiteral("a rule through %1").arg(name(*texts[i].second));
        }
    }
    return faults;
}

} // namespace reporttest
