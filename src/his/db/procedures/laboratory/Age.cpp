/*
 * Turns a birth date into whole years against the server's clock: Lab_GetAge parses the text into
 * a date and AgeInYears does the counting.
 */
#include "his/db/procedures/laboratory/Age.h"

namespace his::db::laboratory {

int AgeInYears(const QDate& birth, const QDate& today)
{
    if (!birth.isValid())
        return 0;
    int years = today.year() - birth.year();
    // A birthday not yet reached this year takes one off: born 05/20/2000, on 05/19/2024 the years
    // are 24, then 23.
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    // A birth date after today gives a negative count, which is clamped to 0.
    return std::max(years, 0);
}

RowSet Lab_GetAge(Connection& conn, const QString& birthDate)
{
    RowSet out(QStringList{QStringLiteral("Age")});
    const QString text = birthDate.trimmed();
    QDate birth = QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
    // When the month-first parse fails, an ISO yyyy-MM-dd date is tried.
    if (!birth.isValid())
        birth = QDate::fromString(text, Qt::ISODate);
    if (!birth.isValid())
        return out;
    out.appendRow({AgeInYears(birth, conn.serverNow().date())});
    return out;
}

} // namespace his::db::laboratory
