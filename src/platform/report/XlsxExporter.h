#pragma once
// Writes a report's data lines to an Excel workbook (.xlsx). The first sheet
// is a table: a heading row with the column captions, then one row per
// exported line and one column per field, each column of one kind (numbers
// as numbers and dates as dates with the report's formats), so that a
// column adds up to the report's total. The labelled totals stand on a
// second sheet, "Totals", under the report's heading lines (hospital,
// title, qualifiers, period or patient), which the workbook's title, subject
// and company properties carry too; a report without totals (a patient's
// form) has its heading lines alone on the second sheet, "Heading". The
// file is saved whole or not at all.
#include "platform/report/Document.h"

namespace platform::report {

class XlsxExporter {
public:
    // What a cell holds at most; a longer text is cut to it, ending in "…".
    static constexpr int kCellLimit = 32767;

    // Throws ReportError naming the file and what failed. Returns what the
    // user should be told about the file written (texts cut short), empty
    // when nothing.
    [[nodiscard]] static QString write(const Document& doc, const QString& path);
    // Turns a report pattern into the workbook's number format.
    static QString excelFormat(ValueKind kind, const QString& pattern);
};

} // namespace platform::report
