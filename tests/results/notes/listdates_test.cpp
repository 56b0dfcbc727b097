// The result lists' date columns read "MM/dd/yyyy" whatever the engine hands
// back: SQLite's texts (with or without a time, 'T' or blank), PostgreSQL's
// timestamps and dates; nothing, or a text that is no date, reads "".
#include "platform/data/RowSet.h"
#include "results/notes/NotesSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(ListDates, EachKindOfStoredDateReadsAsTheListShowsIt)
{
    const struct {
        QVariant stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("2026-12-12 16:00:00"), QStringLiteral("12/12/2026")},
        {QStringLiteral("2026-01-05 00:00:00.250"), QStringLiteral("01/05/2026")},
        {QStringLiteral("2026-01-05T23:59:59"), QStringLiteral("01/05/2026")},
        {QStringLiteral("2026-02-28"), QStringLiteral("02/28/2026")},
        {QDateTime(QDate(2026, 3, 1), QTime(8, 30)), QStringLiteral("03/01/2026")},
        {QDate(2025, 12, 31), QStringLiteral("12/31/2025")},
        {QVariant(), QString()},
        {QStringLiteral(""), QString()},
        {QStringLiteral("2026-02-30 10:00:00"), QString()},
        {QStringLiteral("not a date"), QString()},
    };
    platform::RowSet rows(QStringList{QStringLiteral("PATIENT NAME"), QStringLiteral("TRANS DATE"),
                                      QStringLiteral("RESULT DATE")});
    for (const auto& c : cases)
        rows.appendRow({c.stored, c.stored, QVariant()});
    results::ListDates(rows);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const auto& c = cases[r];
        EXPECT_EQ(rows.text(r, QStringLiteral("TRANS DATE")), c.shown) << c.stored.toString().toStdString();
        EXPECT_EQ(rows.text(r, QStringLiteral("RESULT DATE")), QString());
        // Other columns keep what was stored.
        EXPECT_EQ(rows.value(r, QStringLiteral("PATIENT NAME")), c.stored);
    }
}

} // namespace
