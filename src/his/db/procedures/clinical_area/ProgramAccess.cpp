/*
 * Searches and saves the rows of clinical_area.tbPT_UserSettings. The search matches a trimmed
 * prefix against either the code or the description. The save either adds a row under the next
 * numeric code, worked out under a lock in its own transaction, or updates one existing row by its
 * code.
 */
#include "his/db/procedures/clinical_area/ProgramAccess.h"
#include "his/db/procedures/ProcedureValues.h"

#include <algorithm>

namespace his::db::clinical_area {

RowSet spPT_SearchProgramAccess(Connection& conn, const QString& Search)
{
    // One pattern is bound twice, once for each LIKE.
    const QString pattern = Dialect::prefixPattern(Search.trimmed());
    // Ordering by length and then by text sorts numeric codes by value, so "2" comes before "10".
    return conn.query(QStringLiteral("SELECT ItemID, Description, Status FROM clinical_area.tbPT_UserSettings WHERE ")
                          + Dialect::likePrefix(QStringLiteral("ItemID")) + QStringLiteral(" OR ")
                          + Dialect::likePrefix(QStringLiteral("Description"))
                          + QStringLiteral(" ORDER BY LENGTH(ItemID), ItemID"),
                      {pattern, pattern});
}

RowSet spPT_SaveProgramSettings(Connection& conn, const QString& Mode, const QString& Code,
                                const QString& Description, const QString& Status)
{
    const QString mode = Mode.trimmed().toUpper();
    const QString status = Status.trimmed().toUpper();
    // Mode and status are compared uppercased, so "a" is accepted and stored as "A". The error
    // message quotes the text as the caller gave it.
    if (status != QLatin1String("A") && status != QLatin1String("I"))
        throw DbError(QStringLiteral("A program-access setting is active (A) or inactive (I), not \"%1\".").arg(Status));
    if (mode == QLatin1String("A")) {
        return conn.transaction([&] {
            // Every code is read under the write lock, so two workstations
            // adding at once cannot both take the same one.
            const RowSet codes = conn.query(QStringLiteral("SELECT ItemID FROM clinical_area.tbPT_UserSettings")
                                            + conn.dialect().forUpdate());
            int highest = 0;
            // Codes that are not all digits are skipped. With "1", "7", "12" and "X" the highest
            // is 12, and the new code is "13".
            for (int r = 0; r < codes.rowCount(); ++r) {
                const QString code = codes.text(r, 0).trimmed();
                if (OnlyDigits(code))
                    highest = std::max(highest, code.toInt());
            }
            // At 99 the next code would need three digits, so the add is refused.
            if (highest >= 99)
                throw DbError(QStringLiteral("The program-access catalogue is full: a code has at most two digits."));
            const QString code = QString::number(highest + 1);
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserSettings (ItemID, Description, Status) "
                                     "VALUES (?, ?, ?)"),
                      {code, NotNullText(Description), status});
            return CodeRow(code);
        });
    }
    if (mode == QLatin1String("B")) {
        const QString code = Code.trimmed();
        const int changed = conn.exec(
            QStringLiteral("UPDATE clinical_area.tbPT_UserSettings SET Description = ?, Status = ? WHERE ItemID = ?"),
            {NotNullText(Description), status, code});
        // Zero rows changed means the code does not exist, and the change is refused rather than
        // passing silently.
        if (changed == 0)
            throw DbError(QStringLiteral("There is no program-access setting with the code \"%1\".").arg(code));
        return CodeRow(code);
    }
    throw DbError(QStringLiteral("Unknown way of saving a program-access setting: \"%1\".").arg(Mode));
}

} // namespace his::db::clinical_area
