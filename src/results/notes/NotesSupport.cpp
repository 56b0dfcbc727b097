#include "results/notes/NotesSupport.h"

#include "platform/data/RowSet.h"
#include "platform/ui/MsgBox.h"

namespace results {

void TellFailure(const QString& text, const std::exception& error)
{
    platform::ui::MsgBox(text + QStringLiteral("\n\n") + QString::fromUtf8(error.what()), platform::ui::MsgBoxStyle::Critical,
                         QStringLiteral("Message"));
}

platform::RowSet& ListDates(platform::RowSet& rows)
{
    for (const char* name : {"TRANS DATE", "RESULT DATE"}) {
        const int col = rows.column(QString::fromLatin1(name));
        if (col < 0)
            continue;
        for (auto& row : rows.rows()) {
            QVariant& v = row[size_t(col)];
            const QDateTime at = platform::RowSet::toDateTime(v);
            v = at.isValid() ? at.toString(QStringLiteral("MM/dd/yyyy")) : QString();
        }
    }
    return rows;
}

} // namespace results
