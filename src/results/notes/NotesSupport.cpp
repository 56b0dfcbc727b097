#include "results/notes/NotesSupport.h"

#include "platform/data/RowSet.h"
#include "platform/ui/MsgBox.h"

namespace results {

void TellFailure(const QString& text, const std::exception& error)
{
    platform::ui::MsgBox(text + QStringLiteral("\n\n") + QString::fromUtf8(error.what()), platform::ui::MsgBoxStyle::Critical,
                         QStringLiteral("Message"));
}

namespace {

// The date of a list value. A stored text ("yyyy-MM-dd…", as SQLite hands
// it back) is read from its digits: a long list must not pay a time-zone
// lookup for each of its dates.
QDate ListDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    const QString s = v.toString().trimmed();
    if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-' && (s.size() == 10 || s[10] == u' ' || s[10] == u'T')) {
        bool y = false, m = false, d = false;
        const QDate date(QStringView(s).mid(0, 4).toInt(&y), QStringView(s).mid(5, 2).toInt(&m),
                         QStringView(s).mid(8, 2).toInt(&d));
        if (y && m && d && date.isValid())
            return date;
    }
    return platform::RowSet::toDateTime(v).date();
}

} // namespace

platform::RowSet& ListDates(platform::RowSet& rows)
{
    for (const char* name : {"TRANS DATE", "RESULT DATE"}) {
        const int col = rows.column(QString::fromLatin1(name));
        if (col < 0)
            continue;
        for (auto& row : rows.rows()) {
            QVariant& v = row[size_t(col)];
            const QDate on = ListDate(v);
            v = on.isValid() ? on.toString(QStringLiteral("MM/dd/yyyy")) : QString();
        }
    }
    return rows;
}

} // namespace results
