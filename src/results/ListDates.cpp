/*
 * Rewrites the chosen date columns of a RowSet in place as text in the given format. Columns the
 * RowSet lacks are skipped, and values that are not valid dates are left untouched.
 */
#include "results/ListDates.h"

namespace results {

void FormatDateColumns(platform::RowSet& rows, std::initializer_list<const char*> columns, const QString& format)
{
    for (const char* name : columns) {
        const int c = rows.column(QString::fromLatin1(name));
        if (c < 0)
            continue;
        for (auto& row : rows.rows()) {
            const QDateTime at = platform::RowSet::toDateTime(row[size_t(c)]);
            if (at.isValid())
                row[size_t(c)] = at.toString(format);
        }
    }
}

} // namespace results
