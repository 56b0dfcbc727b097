#pragma once
// The table a report exports to a workbook, filled as the report is laid
// out. The report and its subreports share its columns: a part's column
// takes the column of the same heading and kind that an earlier part made,
// so the lines of every part stand under one heading row. Apart from the
// lines come the totals, each labelled, its values under their columns.
#include "platform/report/Document.h"

#include <vector>

namespace platform::report {

class ExportTable {
public:
    explicit ExportTable(Document& doc) : m_doc(doc) {}

    // The document's column for each of one part's columns: the first
    // column of the same caption and kind that no earlier one of the list
    // took, else a new column at the end.
    std::vector<int> place(const std::vector<ExportColumn>& columns);

    // One line: cells[i] goes to columns[i]; the other cells stay empty.
    void addLine(const std::vector<int>& columns, std::vector<ExportCell> cells);

    // One line of totals, with its label. Each value stands under its
    // column; one without (-1, or taken by an earlier value of the line)
    // goes under the last free column of its number pattern (a total due
    // under the amounts), else under none (-1). A count without a column
    // stays without one.
    void addTotals(const QString& label, std::vector<ExportTotal::Value> values);

    // Makes every line as wide as the columns, and leaves out a column of
    // what groups print that no line fills (unless there is no line).
    void finish();

private:
    Document& m_doc;
};

} // namespace platform::report
