#pragma once
// Writes a report's data lines to an Excel workbook (.xlsx): a heading row
// with the column captions, then one row per exported line and one column
// per field, numbers as numbers and dates as dates with the report's formats.
#include "platform/report/Document.h"

namespace platform::report {

class XlsxExporter {
public:
    // Throws ReportError naming the file and what failed.
    static void write(const Document& doc, const QString& path);
    // Turns a report pattern into the workbook's number format.
    static QString excelFormat(ValueKind kind, const QString& pattern);
};

} // namespace platform::report
