#include "platform/report/ExportTable.h"

#include <algorithm>

namespace platform::report {

namespace {

// Text and "auto" fields that print text are one kind of column.
bool sameKind(ValueKind a, ValueKind b)
{
    const auto textual = [](ValueKind k) { return k == ValueKind::Text || k == ValueKind::Auto; };
    return a == b || (textual(a) && textual(b));
}

} // namespace

std::vector<int> ExportTable::place(const std::vector<ExportColumn>& columns)
{
    std::vector<int> out;
    out.reserve(columns.size());
    std::vector<bool> taken(m_doc.columns.size(), false);
    for (const ExportColumn& c : columns) {
        int found = -1;
        for (size_t i = 0; i < taken.size() && found < 0; ++i)
            if (!taken[i] && sameKind(m_doc.columns[i].kind, c.kind)
                && m_doc.columns[i].caption.compare(c.caption, Qt::CaseInsensitive) == 0)
                found = int(i);
        if (found < 0) {
            found = int(m_doc.columns.size());
            m_doc.columns.push_back(c);
            taken.push_back(false);
        }
        taken[size_t(found)] = true;
        // A column a line prints somewhere stays, filled or not.
        m_doc.columns[size_t(found)].ofGroup = m_doc.columns[size_t(found)].ofGroup && c.ofGroup;
        out.push_back(found);
    }
    return out;
}

void ExportTable::addLine(const std::vector<int>& columns, std::vector<ExportCell> cells)
{
    std::vector<ExportCell> line(m_doc.columns.size());
    for (size_t i = 0; i < columns.size() && i < cells.size(); ++i)
        line[size_t(columns[i])] = std::move(cells[i]);
    m_doc.rows.push_back(std::move(line));
}

void ExportTable::addTotals(const QString& label, std::vector<ExportTotal::Value> values)
{
    const size_t width = m_doc.columns.size();
    std::vector<bool> used(width, false);
    std::vector<ExportTotal::Value*> loose;
    for (ExportTotal::Value& v : values) {
        if (v.column >= 0 && size_t(v.column) < width && !used[size_t(v.column)])
            used[size_t(v.column)] = true;
        else if (v.count)
            v.column = -1; // a count adds up no column of amounts
        else
            loose.push_back(&v);
    }
    // Under a free column of the same number pattern (an amount under the
    // amounts), the last ones first so that the values keep their order;
    // else under no column of the lines.
    size_t limit = width;
    for (auto it = loose.rbegin(); it != loose.rend(); ++it) {
        ExportTotal::Value& v = **it;
        v.column = -1;
        for (size_t c = limit; c-- > 0;) {
            const ExportColumn& col = m_doc.columns[c];
            if (!used[c] && col.kind == ValueKind::Number && col.format == v.format) {
                v.column = int(c);
                used[c] = true;
                limit = c;
                break;
            }
        }
    }
    // The values with a column in its order, then the others as printed.
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) {
        return a.column >= 0 && (b.column < 0 || a.column < b.column);
    });
    m_doc.totals.push_back({label, std::move(values)});
}

void ExportTable::finish()
{
    for (auto& line : m_doc.rows)
        line.resize(m_doc.columns.size());
    if (m_doc.rows.empty())
        return; // no line says which columns stay empty: the headings show the table
    // A column of what groups print that no line fills says nothing: it is
    // left out, and the totals keep their columns. A column the lines print
    // stays, as its heading stands over it on paper (a day of a month's
    // sheet without a treatment).
    std::vector<int> moved(m_doc.columns.size(), -1);
    int kept = 0;
    for (size_t c = 0; c < m_doc.columns.size(); ++c) {
        const bool filled = std::any_of(m_doc.rows.begin(), m_doc.rows.end(), [c](const std::vector<ExportCell>& line) {
            return !line[c].text.isEmpty() || line[c].number || line[c].date.isValid();
        });
        if (filled || !m_doc.columns[c].ofGroup)
            moved[c] = kept++;
    }
    if (kept == int(m_doc.columns.size()))
        return;
    const auto keep = [&](auto& cells) {
        size_t to = 0;
        for (size_t c = 0; c < moved.size(); ++c)
            if (moved[c] >= 0)
                cells[to++] = std::move(cells[c]);
        cells.resize(to);
    };
    keep(m_doc.columns);
    for (auto& line : m_doc.rows)
        keep(line);
    for (ExportTotal& t : m_doc.totals)
        for (ExportTotal::Value& v : t.values)
            if (v.column >= 0)
                v.column = size_t(v.column) < moved.size() ? moved[size_t(v.column)] : -1;
}

} // namespace platform::report
