#include "platform/report/LayoutSection.h"

#include "platform/report/ReportError.h"
#include "platform/report/ValueFormat.h"

#include <algorithm>

namespace platform::report::layout {

int Section::column(const QString& name)
{
    const QString key = name.toLower();
    const auto it = columns.find(key);
    if (it != columns.end())
        return it->second;
    const int c = rows.column(name);
    columns.emplace(key, c);
    return c;
}

int Section::requireColumn(const QString& name, const QString& what)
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
const std::vector<Number>& Section::numbersOf(int col)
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
std::vector<int> Section::totalledColumns()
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

QString Section::keyOf(const GroupDef& g, int row, int col) const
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
std::vector<int> Section::rankKeys(const std::vector<QString>& keys, bool numeric)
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
void Section::prepare()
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

Range Section::groupRange(size_t level, int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return ranges[level][size_t(groupOf[level][size_t(row)])];
}

int Section::groupIndex(const QString& name) const
{
    for (size_t g = 0; g < def->groups.size(); ++g)
        if (def->groups[g].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(g);
    return -1;
}

} // namespace platform::report::layout
