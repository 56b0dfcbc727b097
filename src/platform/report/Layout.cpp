// Lays out a report's rows on pages: page headers and footers on every page,
// the report header and footer once, group headers and footers with their
// totals around each group, detail lines, and subreports in the flow.
//
// Where a page breaks, for every band:
// - A running text (runningText: a growing text alone on its lines, in a
//   group's header that names no lines, or in the detail under a heading
//   holding no value of its row) begins where the page has reached as far
//   as its heading and first line stand there, and runs on, its heading
//   again on each page it goes on to. It never moves whole because it would
//   fit the next page.
// - Any other band stands whole: a list's line (its values, a name grown by
//   wrapping, a remark under them), a heading, a total, the report's header
//   and footer. A heading keeps what follows it (inner headings, the first
//   line that prints, or a running text's heading and first line).
// - What closes (group footers, the report footer, and a running text of one
//   line standing right before them) stands on the page of the last printed
//   line before it; where it does not fit there, that line goes on with it.
//   A band that prints nothing is never that line.
// - Where no page holds a band with what it keeps, the band goes on alone; a
//   band taller than a page begins where the page has come to and runs on.
#include "platform/report/ExportTable.h"
#include "platform/report/PrintedForm.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/TextMeasure.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace platform::report {

namespace {

// Stands for the page count until every page is laid out.
const QString kPageCountMark = QStringLiteral("\x01PC\x01");
// The heading of the exported column that names the subreport of a line.
const QString kSectionCaption = QStringLiteral("Section");

struct Range {
    int begin = 0;
    int end = 0;
    bool empty() const { return end <= begin; }
};

enum class BandKind { PageHeader, PageFooter, ReportHeader, ReportFooter, GroupHeader, GroupFooter, Detail };

const QLocale& reportLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

int digits(const QString& s, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// A date and time as the value reads, with no time-zone arithmetic (which
// costs a look at the system's zone files per value): SQLite's ISO text is
// read by hand, a database date-time taken as it is.
QDateTime readDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
            const QDate d(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
            QTime t(0, 0);
            bool ok = d.isValid();
            if (ok && s.size() >= 16 && (s[10] == u' ' || s[10] == u'T') && s[13] == u':') {
                const int sec = s.size() >= 19 && s[16] == u':' ? digits(s, 17, 2) : 0;
                t = QTime(digits(s, 11, 2), digits(s, 14, 2), sec);
                ok = t.isValid();
            } else if (ok && s.size() != 10) {
                ok = false;
            }
            if (ok)
                return QDateTime(d, t, Qt::UTC);
        }
    }
    const QDateTime dt = platform::RowSet::toDateTime(v);
    return dt.isValid() ? QDateTime(dt.date(), dt.time(), Qt::UTC) : QDateTime();
}

bool hasTimeLetters(const QString& format)
{
    for (const QChar c : format)
        if (c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'A' || c == u'a')
            return true;
    return false;
}

bool isNumericType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

ValueKind resolvedKind(const QVariant& v, ValueKind kind, const QString& format)
{
    if (kind != ValueKind::Auto)
        return kind;
    if (!format.isEmpty())
        return Exact::isNumberPattern(format) ? ValueKind::Number : ValueKind::Date;
    if (isNumericType(v))
        return ValueKind::Number;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return ValueKind::Date;
    return ValueKind::Text;
}

// Formats one value as a field prints it, and keeps its value for exports.
ExportCell formatValue(const QVariant& v, ValueKind kind, const QString& format)
{
    ExportCell cell;
    if (!v.isValid() || v.isNull())
        return cell;
    switch (resolvedKind(v, kind, format)) {
    case ValueKind::Number:
        if (const auto e = Exact::fromVariant(v)) {
            cell.number = *e;
            cell.text = format.isEmpty() ? e->toString() : e->format(format);
            return cell;
        }
        break;
    case ValueKind::Date: {
        const QDateTime dt = readDateTime(v);
        if (dt.isValid()) {
            const QString f = format.isEmpty() ? QStringLiteral("MM/dd/yyyy") : format;
            cell.date = dt;
            cell.dateOnly = !hasTimeLetters(f);
            cell.text = reportLocale().toString(dt, f);
            return cell;
        }
        break;
    }
    case ValueKind::Text:
    case ValueKind::Auto:
        break;
    }
    cell.text = platform::RowSet::toText(v);
    return cell;
}

// A parameter's value as a text prints it; empty without one.
QString formatValueOf(const ParameterField& p, const QString& format)
{
    if (!p.hasCurrentValue())
        return {};
    QVariant v;
    try {
        v = p.typedValue();
    } catch (const ReportError&) {
        return p.currentValue().toString();
    }
    if (v.isNull())
        return {};
    if (const auto words = p.words().constFind(v.toString()); words != p.words().constEnd())
        return *words;
    if (p.type() == ParameterType::Date)
        return reportLocale().toString(v.toDate(), format.isEmpty() ? QStringLiteral("MM/dd/yyyy") : format);
    if (p.type() == ParameterType::Number) {
        const auto e = Exact::parse(v.toString());
        return e ? (format.isEmpty() ? e->toString() : e->format(format)) : v.toString();
    }
    return v.toString();
}

// The same, or without a value the words of no value ("the first notice").
QString formatParameter(const ParameterField& p, const QString& format)
{
    const QString shown = formatValueOf(p, format);
    if (shown.isEmpty())
        return p.words().value(QString());  // what no value prints as, if anything
    return shown;
}

// A value as a total reads it.
struct Number {
    enum Kind : char { Null, Value, NotANumber } kind = Null;
    Exact value;
};

// A growing text that runs on over pages (a running text): a form's text
// under its heading (INITIAL EVALUATION over the note), or a text with no
// heading of its own (a certificate's follow-up). Band measure.
struct Running {
    qreal textTop = 0;   // where its text begins
    qreal lead = 0;      // down to the end of its text's first line: what must stand where it begins
    bool parts = false;  // its text has more than one line, so it can leave lines on a page behind it
};

// What must stand on the same page after a band.
struct Keep {
    qreal height = 0;
    // Only what closes (totals, signatures) and what prints nothing before
    // it: it stands after the band's last printed line, even where the
    // band is a running text. Otherwise it stands after a heading, and a
    // running text that is the band leaves it to where its own end falls.
    bool closes = false;
    // What closes begins with a running text of one line that stands whole
    // with it (an advice before the signatures): it takes the line before
    // it along, but nothing more.
    bool takesALine = false;

    Keep below(qreal above) const { return {above + height, closes, takesALine}; }
};

struct Accumulator {
    int end = 0;
    Exact sum;
    long long count = 0;
    std::optional<Exact> minimum;
    std::optional<Exact> maximum;
    std::set<QString> distinct;
    std::unordered_map<QString, Exact> nets;  // distinctCount with netOf: per value
    long long positive = 0;                   // values whose net is above zero
};

// One report or subreport being laid out: its rows in group order and the
// ranges of its groups.
struct Section {
    Report* report = nullptr;
    const SectionDef* def = nullptr;
    platform::RowSet rows;
    qreal x = 0;                                // offset from the left margin
    std::vector<std::vector<QString>> keys;     // per group, per row
    std::vector<std::vector<Range>> ranges;     // per group
    std::vector<std::vector<int>> groupOf;      // per group, per row: index into ranges
    std::vector<int> openRow;                   // per group: first row of the open group
    int openLevels = 0;                         // the groups open, outermost first: their headings are placed
    int cursor = 0;                             // rows consumed so far
    std::unordered_map<QString, int> columns;   // lower-case name -> index
    std::map<std::pair<const ElementDef*, int>, Accumulator> totals;
    std::unordered_map<int, std::vector<Number>> numbers;  // per column, per row: read once for the totals
    bool isMain = false;
    // What must stand on the page of the section's last band: the rest of
    // the band of its report that it prints in, and what that band keeps.
    qreal after = 0;
    // The height each band takes for a row, as measured ahead (a band
    // keeps what follows it on its page) or placed; and the items a band
    // measured ahead prints where they are the same on every page, until
    // it is placed.
    std::map<std::pair<const BandDef*, int>, qreal> heights;
    // Of each band measured: its running text (LayoutEngine::runningText),
    // none for any other band.
    std::map<std::pair<const BandDef*, int>, std::optional<Running>> running;
    // Of each band measured: whether it prints a text or a picture (a band
    // whose fields are all empty for the row prints a blank line).
    std::map<std::pair<const BandDef*, int>, bool> showsSomething;
    std::map<std::pair<const BandDef*, int>, std::vector<PageItem>> measuredItems;

    // What the section exports (LayoutEngine::prepareExport): the band of
    // its lines; the cells every line of a subreport starts with (its name,
    // the groups of the line it prints under); the fields that fill the
    // rest (its groups' values first); the workbook's column of each cell.
    const BandDef* exportBand = nullptr;
    std::vector<ExportCell> prefixCells;
    std::vector<ElementDef> groupFields;
    std::vector<GroupBy> groupFieldBy;
    // Per group field: the group whose note it is (a growing text its
    // header or footer prints), else -1. A note stands on its group's first
    // line alone.
    std::vector<int> groupFieldNoteOf;
    int linesExported = 0;
    std::vector<int> linesAtGroupStart;  // per group: linesExported when it began
    std::vector<const ElementDef*> exportElements;
    std::vector<int> exportColumns;

    int rowCount() const { return rows.rowCount(); }

    int column(const QString& name)
    {
        const QString key = name.toLower();
        const auto it = columns.find(key);
        if (it != columns.end())
            return it->second;
        const int c = rows.column(name);
        columns.emplace(key, c);
        return c;
    }

    int requireColumn(const QString& name, const QString& what)
    {
        const int c = column(name);
        if (c < 0)
            throw ReportError(QStringLiteral("The report \"%1\": %2 \"%3\" is not a column of its query (columns: %4).")
                                  .arg(report->name(), what, name, rows.columns().join(QStringLiteral(", "))));
        return c;
    }

    // The column's values as numbers, read once (the totals of every group
    // and page read them again and again). The first call reads every column
    // the section totals, in one pass over the rows: a row's values lie
    // together, a column's do not.
    const std::vector<Number>& numbersOf(int col)
    {
        if (numbers.find(col) == numbers.end()) {
            std::vector<int> cols = totalledColumns();
            if (std::find(cols.begin(), cols.end(), col) == cols.end())
                cols.push_back(col);
            std::vector<std::vector<Number>*> outs;
            for (int c : cols) {
                auto [it, added] = numbers.try_emplace(c);
                if (added) {
                    it->second.resize(size_t(rowCount()));
                    outs.push_back(&it->second);
                } else {
                    outs.push_back(nullptr);
                }
            }
            for (int r = 0; r < rowCount(); ++r)
                for (size_t i = 0; i < cols.size(); ++i) {
                    if (!outs[i])
                        continue;
                    const QVariant& v = rows.value(r, cols[i]);
                    if (v.isNull() || !v.isValid())
                        continue;
                    const auto x = Exact::fromVariant(v);
                    (*outs[i])[size_t(r)] = x ? Number{Number::Value, *x} : Number{Number::NotANumber, {}};
                }
        }
        return numbers.find(col)->second;
    }

    // The columns of the section's totals that read numbers.
    std::vector<int> totalledColumns()
    {
        std::vector<int> out;
        const auto scan = [&](const BandDef& band) {
            for (const ElementDef& e : band.elements) {
                if (e.kind != ElementKind::Total)
                    continue;
                const QString& name = e.function == TotalFunction::DistinctCount ? e.netOf : e.column;
                const int c = name.isEmpty() ? -1 : column(name);
                if (c >= 0 && std::find(out.begin(), out.end(), c) == out.end())
                    out.push_back(c);
            }
        };
        for (const GroupDef& g : def->groups) {
            scan(g.header);
            scan(g.footer);
        }
        for (const BandDef* band : {&def->reportHeader, &def->pageHeader, &def->detail, &def->reportFooter, &def->pageFooter})
            scan(*band);
        return out;
    }

    QString keyOf(const GroupDef& g, int row, int col) const
    {
        const QVariant& v = rows.value(row, col);
        if (g.by == GroupBy::Value)
            return platform::RowSet::toText(v);
        const QDateTime dt = readDateTime(v);
        if (!dt.isValid())
            return platform::RowSet::toText(v);
        const QString day = dt.date().toString(Qt::ISODate);
        switch (g.by) {
        case GroupBy::Day:
            return day;
        case GroupBy::Month:
            return day.left(7);
        case GroupBy::Year:
            return day.left(4);
        case GroupBy::Value:
            break;
        }
        return {};
    }

    // The rank of each key in ascending order, as numbers when `numeric`
    // (a key that is no number comes first), else as texts.
    static std::vector<int> rankKeys(const std::vector<QString>& keys, bool numeric)
    {
        std::unordered_map<QString, int> index;
        std::vector<const QString*> distinct;
        std::vector<int> slot(keys.size());
        for (size_t r = 0; r < keys.size(); ++r) {
            const auto [it, added] = index.try_emplace(keys[r], int(distinct.size()));
            if (added)
                distinct.push_back(&it->first);
            slot[r] = it->second;
        }
        std::vector<std::optional<Exact>> numbers(distinct.size());
        if (numeric)
            for (size_t d = 0; d < distinct.size(); ++d)
                numbers[d] = Exact::parse(*distinct[d]);
        const auto compare = [&](int a, int b) {
            if (!numeric)
                return distinct[size_t(a)]->compare(*distinct[size_t(b)]);
            const auto& x = numbers[size_t(a)];
            const auto& y = numbers[size_t(b)];
            return x == y ? 0 : (!x ? -1 : (!y ? 1 : (*x < *y ? -1 : 1)));
        };
        std::vector<int> byKey(distinct.size());
        for (size_t d = 0; d < distinct.size(); ++d)
            byKey[d] = int(d);
        std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return compare(a, b) < 0; });
        std::vector<int> rankOf(distinct.size());
        int rank = 0;
        for (size_t i = 0; i < byKey.size(); ++i) {
            if (i > 0 && compare(byKey[i - 1], byKey[i]) != 0)
                ++rank;
            rankOf[size_t(byKey[i])] = rank;
        }
        std::vector<int> out(keys.size());
        for (size_t r = 0; r < keys.size(); ++r)
            out[r] = rankOf[size_t(slot[r])];
        return out;
    }

    // Sorts the rows by the group keys (stable: the query's order holds
    // within a group) and finds the groups' ranges.
    void prepare()
    {
        const int n = rowCount();
        const size_t levels = def->groups.size();
        keys.assign(levels, {});
        std::vector<bool> numericKey(levels, false);
        for (size_t g = 0; g < levels; ++g) {
            const GroupDef& gd = def->groups[g];
            const int col = requireColumn(gd.key, QStringLiteral("the group key"));
            keys[g].resize(size_t(n));
            bool numeric = n > 0 && gd.by == GroupBy::Value;
            for (int r = 0; r < n; ++r) {
                keys[g][size_t(r)] = keyOf(gd, r, col);
                numeric = numeric && (rows.value(r, col).isNull() || isNumericType(rows.value(r, col)));
            }
            numericKey[g] = numeric;
        }
        if (levels > 0 && n > 1) {
            // Each row's key is ranked once among its level's distinct keys
            // (a report has far fewer of them than rows), and the rows are
            // sorted on the ranks. Keys that compare equal share a rank, so
            // their rows keep the query's order.
            std::vector<std::vector<int>> ranks(levels);
            for (size_t g = 0; g < levels; ++g)
                if (def->groups[g].order != GroupOrder::Query)
                    ranks[g] = rankKeys(keys[g], numericKey[g]);
            std::vector<int> order(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                order[size_t(i)] = i;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                for (size_t g = 0; g < levels; ++g) {
                    if (ranks[g].empty())
                        continue;
                    const int x = ranks[g][size_t(a)];
                    const int y = ranks[g][size_t(b)];
                    if (x != y)
                        return def->groups[g].order == GroupOrder::Descending ? x > y : x < y;
                }
                return false;
            });
            // Apply the order to the rows and the keys.
            auto& data = rows.rows();
            std::vector<std::vector<QVariant>> sorted;
            sorted.reserve(size_t(n));
            for (int i : order)
                sorted.push_back(std::move(data[size_t(i)]));
            data = std::move(sorted);
            for (size_t g = 0; g < levels; ++g) {
                std::vector<QString> k;
                k.reserve(size_t(n));
                for (int i : order)
                    k.push_back(std::move(keys[g][size_t(i)]));
                keys[g] = std::move(k);
            }
        }
        // A group changes when its key or an outer group's key changes.
        ranges.assign(levels, {});
        groupOf.assign(levels, std::vector<int>(size_t(n), 0));
        for (int r = 0; r < n; ++r) {
            bool changed = r == 0;
            for (size_t g = 0; g < levels; ++g) {
                changed = changed || keys[g][size_t(r)] != keys[g][size_t(r - 1)];
                if (changed)
                    ranges[g].push_back({r, r + 1});
                else
                    ranges[g].back().end = r + 1;
                groupOf[g][size_t(r)] = int(ranges[g].size()) - 1;
            }
        }
        openRow.assign(levels, 0);
        linesAtGroupStart.assign(levels, 0);
    }

    Range groupRange(size_t level, int row) const
    {
        if (row < 0 || row >= rowCount())
            return {};
        return ranges[level][size_t(groupOf[level][size_t(row)])];
    }

    int groupIndex(const QString& name) const
    {
        for (size_t g = 0; g < def->groups.size(); ++g)
            if (def->groups[g].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(g);
        return -1;
    }
};

struct Context {
    Section* section = nullptr;
    BandKind kind = BandKind::Detail;
    int level = -1;   // group bands
    int row = -1;     // the row whose values fields show; -1: none
    Range pageRange;  // rows of the page (page bands, page totals)
};

} // namespace

class LayoutEngine {
public:
    LayoutEngine(Report& root, const LayoutWatch& watch) : m_root(root), m_def(root.definition()), m_watch(watch)
    {
        m_doc.title = m_def.title;
        m_doc.page = m_def.page;
        m_doc.pictures = m_def.pictures;
        const PageSetup& p = m_def.page;
        m_left = p.margins.left();
        m_top = p.margins.top();
        m_pageBottom = p.size.height() - p.margins.bottom();
        m_printTime = root.m_printTime.isValid() ? root.m_printTime : QDateTime::currentDateTime();
        const BandDef& footer = m_def.main.pageFooter;
        m_bodyBottom = m_pageBottom - (footer.present && footer.visible ? footer.height : 0);
    }

    Document run(platform::RowSet rows)
    {
        Section main;
        main.report = &m_root;
        main.def = &m_def.main;
        main.rows = std::move(rows);
        main.isMain = true;
        main.prepare();
        m_main = &main;
        m_sections = {&main};
        if (!m_def.subreports.empty())
            m_table.place({{kSectionCaption, ValueKind::Text, {}, {}}});
        prepareExport(main, nullptr);

        startPage();
        layOutSection(main);
        finishPage();

        const QString count = QString::number(m_doc.pageCount());
        for (Page& page : m_doc.pages)
            for (PageItem& item : page.items)
                if (item.kind == PageItem::Text && item.text.contains(kPageCountMark))
                    item.text.replace(kPageCountMark, count);
        m_table.finish();
        orderHeading();
        m_doc.fileName = fileNameText(main);
        return std::move(m_doc);
    }

private:
    // ---- pages -------------------------------------------------------------

    void startPage()
    {
        if (m_watch.cancel && m_watch.cancel->load(std::memory_order_relaxed))
            throw ReportCancelled();
        if (m_watch.progress)
            m_watch.progress(m_main->cursor, m_main->rowCount());
        m_doc.pages.emplace_back();
        m_y = m_top;
        m_pageHasBody = false;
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

    void finishPage()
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

    Context pageContext(BandKind kind)
    {
        Context ctx;
        ctx.section = m_main;
        ctx.kind = kind;
        ctx.pageRange = {m_pageFirstRow, m_main->cursor};
        return ctx;
    }

    void breakPage()
    {
        finishPage();
        startPage();
        // Headers of the groups still open come again when they ask to: the
        // report's, then those of the subreport it is printing.
        if (m_repeating)
            return;
        m_repeating = true;
        for (Section* s : m_sections) {
            for (size_t g = 0; g < size_t(s->openLevels); ++g) {
                if (!s->def->groups[g].repeatHeader)
                    continue;
                Context ctx;
                ctx.section = s;
                ctx.kind = BandKind::GroupHeader;
                ctx.level = int(g);
                ctx.row = s->openRow[g];
                placeBand(s->def->groups[g].header, ctx);
            }
        }
        m_repeating = false;
    }

    void ensure(qreal height)
    {
        if (m_y + height > m_bodyBottom + 0.01 && m_pageHasBody && !m_repeating)
            breakPage();
    }

    // The room a new page gives the body: under its page header and the
    // headings that come again on it.
    qreal freshRoom()
    {
        qreal room = m_bodyBottom - m_bodyTop;
        for (Section* s : m_sections)
            for (size_t g = 0; g < size_t(s->openLevels); ++g)
                if (s->def->groups[g].repeatHeader)
                    room -= measure(s->def->groups[g].header, *s, BandKind::GroupHeader, int(g), s->openRow[g]);
        return room;
    }

    // Goes on to a new page unless this page holds a band of `height` and
    // what it keeps with it; where no page holds both, the band alone.
    void makeRoom(qreal height, qreal keep)
    {
        ensure(height + keep <= freshRoom() + 0.01 ? height + keep : height);
    }

    // ---- sections ----------------------------------------------------------

    void layOutSection(Section& s)
    {
        const int n = s.rowCount();
        const size_t levels = s.def->groups.size();
        Context ctx;
        ctx.section = &s;

        // The report header (a subreport's heading) keeps the first line
        // under it.
        ctx.kind = BandKind::ReportHeader;
        ctx.row = n > 0 ? 0 : -1;
        placeBand(s.def->reportHeader, ctx, n > 0 ? firstBlock(s, 0, 0) : Keep{tail(s), true});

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
                placeBand(s.def->detail, ctx, Keep{groupEndsAfter(s, r) ? closersAfter(s, r) : 0, true});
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

    void placeGroupHeader(Section& s, size_t g, int row)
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
    void placeGroupFooters(Section& s, size_t outer, int row)
    {
        const qreal last = row + 1 >= s.rowCount() ? tail(s) : 0;
        for (size_t g = s.def->groups.size(); g-- > outer;) {
            qreal rest = last;
            for (size_t o = outer; o < g; ++o)
                rest += measure(s.def->groups[o].footer, s, BandKind::GroupFooter, int(o), row);
            s.openLevels = int(g);
            if (s.isMain)
                s.cursor = row + 1;
            Context ctx;
            ctx.section = &s;
            ctx.kind = BandKind::GroupFooter;
            ctx.level = int(g);
            ctx.row = row;
            exportLoneNotes(s, g, ctx);
            placeBand(s.def->groups[g].footer, ctx, Keep{rest, true});
        }
    }

    // Whether a band prints for the row: a band left out where a column is
    // empty (`hideWhenEmpty`) does not.
    static bool prints(const BandDef& band, Section& s, int row)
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
    qreal measure(const BandDef& band, Section& s, BandKind kind, int level, int row)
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
    bool samePrintedOnEveryPage(const BandDef& band)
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

    // What must follow a section's last line on its page: its report
    // footer and what its band keeps after it.
    qreal tail(Section& s)
    {
        const int n = s.rowCount();
        return measure(s.def->reportFooter, s, BandKind::ReportFooter, -1, n > 0 ? n - 1 : -1) + s.after;
    }

    // Whether the innermost group (the section, where it has none) ends
    // after the row.
    static bool groupEndsAfter(const Section& s, int row)
    {
        const size_t levels = s.def->groups.size();
        return row + 1 >= s.rowCount() || (levels > 0 && s.groupOf[levels - 1][size_t(row)] != s.groupOf[levels - 1][size_t(row + 1)]);
    }

    // What closes after a row's line: the footers of the groups that close
    // after it, innermost first, and after the last line the section's
    // tail.
    qreal closersAfter(Section& s, int row)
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
        qreal height = last ? tail(s) : 0;
        for (size_t g = first; g < levels; ++g)
            height += measure(s.def->groups[g].footer, s, BandKind::GroupFooter, int(g), row);
        return height;
    }

    // Whether a detail prints nothing for the row: it is left out there, or
    // prints no text, picture or subreport (a blank line, its fields empty
    // or none). Such a line is never one that what closes after it stays
    // with.
    bool printsNothing(const BandDef& band, Section& s, int row)
    {
        if (!prints(band, s, row))
            return true;
        if (band.hasSubreport())
            return false;
        measure(band, s, BandKind::Detail, -1, row);
        const auto it = s.showsSomething.find(std::make_pair(&band, row));
        return it != s.showsSomething.end() && !it->second;
    }

    static bool showsSomethingIn(const std::vector<PageItem>& items)
    {
        return std::any_of(items.begin(), items.end(), [](const PageItem& i) { return printed(i) || i.kind == PageItem::Picture; });
    }

    // What a line keeps on its page: what closes after it; where the lines
    // after it in its group print nothing, those and what closes after
    // them; where the next line is a running text that closes with what
    // follows it (textStart), that text and what it closes with.
    Keep lineKeep(Section& s, int row)
    {
        qreal height = 0;
        for (int r = row;; ++r) {
            if (groupEndsAfter(s, r))
                return {height + closersAfter(s, r), true};
            const BandDef& detail = s.def->detail;
            const qreal whole = measure(detail, s, BandKind::Detail, -1, r + 1);
            if (!printsNothing(detail, s, r + 1)) {
                if (const auto running = runningOf(detail, s, r + 1)) {
                    const Keep next = textStart(*running, whole, [&] { return lineKeep(s, r + 1); });
                    if (next.closes)
                        return next.below(height);
                }
                return {0, true};
            }
            height += whole;
        }
    }

    // What of a running text must stand where it begins: its heading and
    // its text's first line. A text of one line leaves nothing behind it:
    // where a footer follows it with nothing printed between (an advice of
    // one line, then the signatures), it stands whole with that and closes
    // with it, so the line before it goes along. A text before that one is
    // that line's own: it closes nothing.
    template <typename After>
    static Keep textStart(const Running& running, qreal whole, After after)
    {
        if (!running.parts) {
            const Keep rest = after();
            if (rest.closes && rest.height > 0.01 && !rest.takesALine)
                return {whole + rest.height, true, true};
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
    Keep firstBlock(Section& s, size_t from, int row)
    {
        const size_t levels = s.def->groups.size();
        qreal height = 0;
        for (size_t g = from; g < levels; ++g) {
            const BandDef& header = s.def->groups[g].header;
            const qreal whole = measure(header, s, BandKind::GroupHeader, int(g), row);
            if (const auto running = runningOf(header, s, row))
                return textStart(*running, whole, [&] { return firstBlock(s, g + 1, row); }).below(height);
            height += whole;
        }
        const BandDef& detail = s.def->detail;
        if (detail.present && detail.visible) {
            for (int r = row;; ++r) {
                const qreal whole = measure(detail, s, BandKind::Detail, -1, r);
                if (!printsNothing(detail, s, r)) {
                    if (const auto running = runningOf(detail, s, r))
                        return textStart(*running, whole, [&] { return lineKeep(s, r); }).below(height);
                    return {height + whole + lineKeep(s, r).height, false};
                }
                height += whole;
                if (groupEndsAfter(s, r))
                    return {height + closersAfter(s, r), true};
            }
        }
        return {height + closersAfter(s, levels > 0 ? s.groupRange(levels - 1, row).end - 1 : s.rowCount() - 1), levels == 0};
    }

    // The running text of a band measured for the row; none where the band
    // is not one.
    static std::optional<Running> runningOf(const BandDef& band, const Section& s, int row)
    {
        const auto it = s.running.find(std::make_pair(&band, row));
        return it == s.running.end() ? std::nullopt : it->second;
    }

    // What must stand together at a section's start: its report header
    // and what that keeps.
    qreal leadOf(Section& s)
    {
        const int n = s.rowCount();
        return measure(s.def->reportHeader, s, BandKind::ReportHeader, -1, n > 0 ? 0 : -1) + (n > 0 ? firstBlock(s, 0, 0).height : tail(s));
    }

    // The group tree's entry of a group: the page its heading starts on,
    // else the present page.
    void addOutline(Section& s, size_t g, int row)
    {
        m_doc.outline.push_back({int(g), groupTitle(s, g, row), m_bandPage >= 0 ? m_bandPage : m_doc.pageCount() - 1});
    }

    // A group's key as the group tree names it.
    static QString groupTitle(Section& s, size_t g, int row)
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

    // ---- bands ---------------------------------------------------------------

    // `keep`: what must stand on the same page after the band (a heading's
    // first line at its full height, a last line's totals, the grand total
    // after the last of them), as far as a page holds both.
    void placeBand(const BandDef& band, const Context& ctx, Keep keep = {})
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

    static qreal itemTop(const PageItem& item)
    {
        return item.kind == PageItem::Line ? std::min(item.line.y1(), item.line.y2()) : item.rect.top();
    }
    static qreal itemBottom(const PageItem& item)
    {
        return item.kind == PageItem::Line ? std::max(item.line.y1(), item.line.y2()) : item.rect.bottom();
    }

    // Parts an item that crosses `cut` (band measure) into what stands above
    // it and what is left: a text between its lines, a box or an upright
    // line at the cut. Returns false when the item cannot be parted (one
    // line of text, a picture, a slanting line): it goes on whole, later.
    static bool partAt(PageItem& item, qreal cut, PageItem& rest)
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

    // The heading of a band that runs on over pages: the texts of its first
    // line where that line stands apart above the rest of its text, each of
    // one line (a text's name over it: INITIAL EVALUATION), with
    // what is drawn above the rest; `height` is where the rest begins (band
    // measure). None where the band's first line is the start of its text.
    struct Heading {
        std::vector<PageItem> items;
        qreal height = 0;
    };
    // Whether an item is a text that prints something.
    static bool printed(const PageItem& i) { return i.kind == PageItem::Text && !i.text.trimmed().isEmpty(); }
    static Heading headingOf(const std::vector<PageItem>& items)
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
    static bool standsAlone(const std::vector<PageItem>& items, const PageItem& t)
    {
        return std::none_of(items.begin(), items.end(), [&](const PageItem& o) {
            return &o != &t && (printed(o) || o.kind == PageItem::Picture) && o.rect.top() < t.rect.bottom() - 0.01
                && o.rect.bottom() > t.rect.top() + 0.01;
        });
    }

    // Whether an element prints a value of its band's row: a field, a
    // total, or a text with a column of the row in it.
    static bool holdsRowValue(const ElementDef& e)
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
    static std::optional<Running> runningText(const BandDef& band, const std::vector<PageItem>& items, const Context& ctx)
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
    static qreal lineOf(const PageItem& text) { return text.rect.height() / qreal(text.text.count(u'\n') + 1); }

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
    void placeOverPages(std::vector<PageItem>& items, qreal height, const Context& ctx, const std::optional<Running>& running,
                        qreal keep)
    {
        const Section& s = *ctx.section;
        Heading heading = headingOf(items);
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
        const bool keeps = keep > 0.01 && lastLine && heading.height + lineOf(*lastLine) + keep <= freshRoom() + 0.01;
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

    static std::vector<const ElementDef*> subreportsOf(const BandDef& band)
    {
        std::vector<const ElementDef*> subs;
        for (const ElementDef& e : band.elements)
            if (e.kind == ElementKind::Subreport)
                subs.push_back(&e);
        std::stable_sort(subs.begin(), subs.end(), [](const ElementDef* a, const ElementDef* b) {
            return a->rect.top() < b->rect.top();
        });
        return subs;
    }

    // Items above a subreport print before it, items below it after it; the
    // subreport's lines take its place in the flow and may run over pages.
    // What is above a subreport stays with its first line; its last lines
    // stay with the rest of the band and what the band keeps.
    void placeWithSubreports(const BandDef& band, const Context& ctx, qreal keep)
    {
        const std::vector<const ElementDef*> subs = subreportsOf(band);
        qreal start = 0;
        for (size_t i = 0; i < subs.size(); ++i) {
            const ElementDef& element = *subs[i];
            Section sub = openSubreport(element, ctx);
            if (i + 1 == subs.size())
                sub.after = std::max<qreal>(0, band.height - element.rect.bottom()) + keep;
            placePiece(band, ctx, start, element.rect.bottom(), element.rect.top() - start, leadOf(sub));
            prepareExport(sub, &ctx);
            m_sections.push_back(&sub);
            layOutSection(sub);
            m_sections.pop_back();
            start = element.rect.bottom();
        }
        placePiece(band, ctx, start, band.height + 1e6, std::max<qreal>(0, band.height - start), keep);
    }

    void placePiece(const BandDef& band, const Context& ctx, qreal from, qreal to, qreal advance, qreal keep)
    {
        BandDef piece;
        piece.present = true;
        piece.height = advance;
        for (const ElementDef& e : band.elements) {
            if (e.kind == ElementKind::Subreport || e.rect.top() < from - 0.001 || e.rect.top() >= to - 0.001)
                continue;
            ElementDef moved = e;
            moved.rect.translate(0, -from);
            moved.line.translate(0, -from);
            piece.elements.push_back(moved);
        }
        std::vector<PageItem> items;
        const qreal extent = evaluateBand(piece, ctx, items);
        makeRoom(std::max(advance, extent), keep);
        if (!items.empty() || advance > 0)
            notePlaced(ctx, m_y, m_y + (items.empty() ? advance : std::max(advance, extent)));
        put(items, *ctx.section, m_y);
        m_y += advance;
        if (!items.empty() || advance > 0)
            m_pageHasBody = true;
    }

    // A subreport's section for the row of its report it prints under: its
    // rows (read once per linked value) in its groups' order.
    Section openSubreport(const ElementDef& element, const Context& ctx)
    {
        Report& sub = m_root.openSubreport(element.subreport);
        std::map<QString, QVariant> overrides;
        for (auto it = element.links.begin(); it != element.links.end(); ++it) {
            const int col = ctx.section->requireColumn(it.value(), QStringLiteral("the subreport link"));
            overrides[it.key().toLower()] = ctx.row >= 0 ? ctx.section->rows.value(ctx.row, col) : QVariant();
        }
        QString cacheKey = sub.name().toLower();
        for (const auto& [k, v] : overrides)
            cacheKey += u'\x1f' + k + u'=' + platform::RowSet::toText(v);
        auto cached = m_subreportRows.find(cacheKey);
        if (cached == m_subreportRows.end())
            cached = m_subreportRows.emplace(cacheKey, sub.fetch(overrides)).first;

        Section s;
        s.report = &sub;
        s.def = &sub.section();
        s.rows = cached->second;
        s.x = ctx.section->x + element.rect.left();
        s.prepare();
        return s;
    }

    // Evaluates a band's elements at the band's top left; returns its height.
    qreal evaluateBand(const BandDef& band, const Context& ctx, std::vector<PageItem>& items)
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
    static qreal placeLines(PageItem& item, const ElementDef& e, const QStringList& lines, qreal height, bool centred)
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

    // Notes a band of the body where it is placed on the present page;
    // `continued`: the rest of a band run on from the page before.
    void notePlaced(const Context& ctx, qreal top, qreal bottom, bool continued = false)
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

    void put(std::vector<PageItem>& items, const Section& s, qreal top)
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

    // ---- values ------------------------------------------------------------

    QString fieldText(const ElementDef& e, const Context& ctx)
    {
        return fieldCell(e, ctx).text;
    }

    ExportCell fieldCell(const ElementDef& e, const Context& ctx)
    {
        Section& s = *ctx.section;
        const int col = s.requireColumn(e.column, QStringLiteral("the field"));
        if (ctx.row < 0)
            return {};
        return formatValue(s.rows.value(ctx.row, col), e.valueKind, e.format);
    }

    QString templateText(const ElementDef& e, const Context& ctx)
    {
        Section& s = *ctx.section;
        if (!e.name.isEmpty()) {
            if (const auto set = s.report->textObject(e.name))
                return *set;
        }
        QString out;
        for (const TextPiece& p : e.pieces) {
            switch (p.kind) {
            case TextPiece::Literal:
                out += p.text;
                break;
            case TextPiece::Column: {
                const int col = s.requireColumn(p.text, QStringLiteral("the text placeholder"));
                if (ctx.row >= 0)
                    out += formatValue(s.rows.value(ctx.row, col), ValueKind::Auto, p.format).text;
                break;
            }
            case TextPiece::Parameter: {
                const ParameterField* f = s.report->parameterField(p.text);
                if (!f)
                    throw ReportError(QStringLiteral("The report \"%1\": {?%2} is not one of its parameters.").arg(s.report->name(), p.text));
                out += formatParameter(*f, p.format);
                break;
            }
            case TextPiece::PageNumber:
                out += QString::number(m_doc.pageCount());
                break;
            case TextPiece::PageCount:
                out += kPageCountMark;
                break;
            case TextPiece::PrintDate:
                out += reportLocale().toString(m_printTime, p.format.isEmpty() ? QStringLiteral("MM/dd/yyyy") : p.format);
                break;
            case TextPiece::RecordNumber:
                if (ctx.row >= 0)
                    out += QString::number(ctx.row + 1);
                break;
            }
        }
        return out;
    }

    Range totalRange(const ElementDef& e, const Context& ctx, bool* running)
    {
        Section& s = *ctx.section;
        *running = ctx.kind == BandKind::Detail;
        const Range all{0, s.rowCount()};
        Range r = all;
        const QString scope = e.scope.toLower();
        if (scope == QLatin1String("report")) {
            r = all;
        } else if (scope == QLatin1String("page")) {
            r = s.isMain ? Range{m_pageFirstRow, std::max(s.cursor, ctx.row + 1)} : all;
        } else if (!scope.isEmpty()) {
            r = s.groupRange(size_t(s.groupIndex(scope)), ctx.row);
        } else {
            switch (ctx.kind) {
            case BandKind::GroupHeader:
            case BandKind::GroupFooter:
                r = s.groupRange(size_t(ctx.level), ctx.row);
                break;
            case BandKind::PageHeader:
            case BandKind::PageFooter:
                r = ctx.pageRange;
                break;
            default:
                r = all;
            }
        }
        if (ctx.kind == BandKind::PageHeader || ctx.kind == BandKind::PageFooter) {
            if (scope.isEmpty() || scope == QLatin1String("page"))
                r = ctx.pageRange;
        }
        if (*running && ctx.row >= 0)
            r.end = std::min(r.end, ctx.row + 1);
        return r;
    }

    static ReportError notANumber(Section& s, const QString& column, int row)
    {
        return ReportError(QStringLiteral("The report \"%1\": the total of \"%2\" meets \"%3\", which is not a number.")
                               .arg(s.report->name(), column, s.rows.value(row, s.column(column)).toString()));
    }

    ExportCell totalCell(const ElementDef& e, const Context& ctx)
    {
        Section& s = *ctx.section;
        bool running = false;
        const Range r = totalRange(e, ctx, &running);
        const int col = e.column.isEmpty() ? -1 : s.requireColumn(e.column, QStringLiteral("the total's column"));

        Accumulator& acc = s.totals[{&e, r.begin}];
        if (acc.end > r.end || acc.end < r.begin) {
            acc = Accumulator();
            acc.end = r.begin;
        }
        const bool distinct = e.function == TotalFunction::DistinctCount;
        const std::vector<Number>* numbers = col < 0 || distinct ? nullptr : &s.numbersOf(col);
        const std::vector<Number>* nets =
            distinct && !e.netOf.isEmpty() ? &s.numbersOf(s.requireColumn(e.netOf, QStringLiteral("the total's netOf"))) : nullptr;
        for (int row = std::max(acc.end, r.begin); row < r.end; ++row) {
            if (col < 0) {
                ++acc.count;
                continue;
            }
            if (distinct) {
                const QVariant& v = s.rows.value(row, col);
                if (v.isNull() || !v.isValid())
                    continue;
                ++acc.count;
                if (!nets) {
                    acc.distinct.insert(platform::RowSet::toText(v));
                    continue;
                }
                const Number& n = (*nets)[size_t(row)];
                if (n.kind == Number::NotANumber)
                    throw notANumber(s, e.netOf, row);
                Exact& net = acc.nets[platform::RowSet::toText(v)];
                const bool was = net > Exact();
                if (n.kind == Number::Value)
                    net += n.value;
                acc.positive += int(net > Exact()) - int(was);
                continue;
            }
            const Number& n = (*numbers)[size_t(row)];
            if (n.kind == Number::Null)
                continue;
            ++acc.count;
            if (e.function == TotalFunction::Count)
                continue;
            if (n.kind == Number::NotANumber)
                throw notANumber(s, e.column, row);
            const Exact x = n.value;
            acc.sum += x;
            if (!acc.minimum || x < *acc.minimum)
                acc.minimum = x;
            if (!acc.maximum || x > *acc.maximum)
                acc.maximum = x;
        }
        acc.end = std::max(acc.end, r.end);

        std::optional<Exact> value;
        switch (e.function) {
        case TotalFunction::Sum:
            value = acc.sum;
            break;
        case TotalFunction::Count:
            value = Exact::fromWhole(acc.count);
            break;
        case TotalFunction::DistinctCount:
            value = Exact::fromWhole(e.netOf.isEmpty() ? static_cast<long long>(acc.distinct.size()) : acc.positive);
            break;
        case TotalFunction::Minimum:
            value = acc.minimum;
            break;
        case TotalFunction::Maximum:
            value = acc.maximum;
            break;
        case TotalFunction::Average:
            if (acc.count > 0)
                value = Exact::fromUnits(acc.sum.units() / acc.count).rounded(Exact::kScale);
            break;
        }
        ExportCell cell;
        if (value) {
            cell.number = value;
            cell.text = e.format.isEmpty() ? value->toString() : value->format(e.format);
        }
        return cell;
    }

    // ---- exports -------------------------------------------------------------

    // A text that says what the report holds, kept as it is first printed.
    void noteHeading(const ElementDef& e, const QString& text)
    {
        const QString line = text.simplified();
        if (!line.isEmpty() && m_headingNoted.insert(&e).second)
            m_doc.heading.push_back({e.describes, line});
    }

    // The heading lines in the order a reader takes them, whatever the
    // order of their elements on a line: the hospital, the title, the
    // qualifiers ("OUT-PATIENTS", printed beside the period), then the
    // period or patient; lines of one kind as first printed.
    void orderHeading()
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
    QString fileNameText(Section& main)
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

    static ExportColumn exportColumnOf(const ElementDef& e)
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
    static QString captionOf(const SectionDef& d, const QString& column, const QString& fallback)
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
    static QStringList columnsShownBy(const GroupDef& g)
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
    static bool isNoteOf(const GroupDef& g, const QString& column)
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
    static bool footerNamesItsGroup(const GroupDef& g)
    {
        for (const ElementDef& e : g.footer.elements)
            if (e.kind == ElementKind::Text)
                for (const TextPiece& p : e.pieces)
                    if (p.kind == TextPiece::Column)
                        return true;
        return false;
    }

    // A group by month or year exports the period's first day.
    static void toPeriodStart(ExportCell& cell, GroupBy by)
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
    void prepareExport(Section& s, const Context* parent)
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

    void exportBand(const BandDef& band, const Context& ctx)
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
    void exportLine(Section& s, const Context& ctx, bool groupsOnly = false)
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
    void exportLoneNotes(Section& s, size_t level, const Context& ctx)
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

    static bool isCount(const ElementDef& e)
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
    ExportTotal::Value totalValue(const Section& s, const ElementDef& value, ExportCell cell) const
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
    static QString countHeading(const QString& what)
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
    void exportTotals(const BandDef& band, const Context& ctx)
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

    Report& m_root;
    const ReportDefinition& m_def;
    const LayoutWatch& m_watch;
    Document m_doc;
    Section* m_main = nullptr;
    QDateTime m_printTime;
    qreal m_left = 0;
    qreal m_top = 0;
    qreal m_pageBottom = 0;
    qreal m_bodyBottom = 0;
    qreal m_bodyTop = 0;  // below the page header
    qreal m_y = 0;
    bool m_pageHasBody = false;
    bool m_repeating = false;
    bool m_measuring = false;  // evaluating a band only to know its height
    std::unordered_map<const BandDef*, bool> m_samePrinted;
    int m_bandPage = -1;       // where the band being placed starts; -1: not yet
    // The sections being laid out, the report's first, then the subreport
    // it is printing: whose open groups' headings come again on a new page.
    std::vector<Section*> m_sections;
    int m_pageFirstRow = 0;
    ExportTable m_table{m_doc};
    std::set<const ElementDef*> m_headingNoted;
    std::map<QString, platform::RowSet> m_subreportRows;
};

Document Report::run()
{
    return layOut(fetch());
}

Document Report::layOut(platform::RowSet rows, const LayoutWatch& watch)
{
    if (m_parent)
        throw ReportError(QStringLiteral("The subreport \"%1\" prints inside its report.").arg(name()));
    LayoutEngine engine(*this, watch);
    return engine.run(std::move(rows));
}

} // namespace platform::report
