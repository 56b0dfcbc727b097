#include "his/db/procedures/password/UserIds.h"
#include "his/db/ColumnCatalogue.h"
#include "his/db/procedures/password/Typing.h"

namespace his::db::password {

QString UserIdAsStored(const QString& typed) { return typed.trimmed().normalized(QString::NormalizationForm_C); }

QString UserIdKey(const QString& id)
{
    return UserIdAsStored(id).toCaseFolded().normalized(QString::NormalizationForm_C);
}

QString UserIdRefusal(const QString& id)
{
    const QString stored = UserIdAsStored(id);
    if (stored.isEmpty())
        return QStringLiteral("The user needs an ID.");
    // The boxes count UTF-16 units, as the login's box stops typing at the
    // column's width.
    const int width = ColumnWidth(QStringLiteral("password.tbpasswordmain"), QStringLiteral("employeeid"));
    if (stored.size() > width)
        return QStringLiteral("The ID %1 is too long: the login's box takes at most %2 characters.").arg(stored).arg(width);
    for (const Box box : {Box::Login, Box::AccessCode})
        if (const QString c = FirstCharacterNotTaken(stored, box); !c.isEmpty())
            return QStringLiteral("The ID holds %1, which the %2 does not take: nobody could %3 with it.")
                .arg(c, box == Box::Login ? QStringLiteral("login") : QStringLiteral("access-code dialog"),
                     box == Box::Login ? QStringLiteral("log in") : QStringLiteral("validate a save"));
    // A format character (a zero-width space, a soft hyphen, a direction
    // mark) shows nothing of itself: "ab" + U+200B + "c" reads as another
    // user's "abc" in every list.
    for (const char32_t c : stored.toUcs4())
        if (QChar::category(c) == QChar::Other_Format)
            return QStringLiteral("The ID holds the format character %1, which does not show: it would read as "
                                  "another ID in every list.")
                .arg(CodePoint(c));
    return {};
}

QStringList UsersAnsweringTo(Connection& conn, const QString& typed)
{
    const QString stored = UserIdAsStored(typed);
    if (stored.isEmpty())
        return {};
    const RowSet exact =
        conn.query(QStringLiteral("SELECT employeeid FROM password.tbpasswordmain WHERE employeeid = ?"), {stored});
    if (!exact.isEmpty())
        return {exact.text(0, 0)};
    const QString key = UserIdKey(stored);
    const RowSet all = conn.query(QStringLiteral("SELECT employeeid FROM password.tbpasswordmain"));
    QStringList answering;
    for (int r = 0; r < all.rowCount(); ++r)
        if (UserIdKey(all.text(r, 0)) == key)
            answering << all.text(r, 0);
    answering.sort();  // the same order whatever the database's collation
    return answering;
}

QString StoredUserId(Connection& conn, const QString& typed)
{
    const QStringList answering = UsersAnsweringTo(conn, typed);
    return answering.size() == 1 ? answering.front() : QString();
}

QString RequireStoredUserId(Connection& conn, const QString& typed, const QString& nobody)
{
    const QStringList answering = UsersAnsweringTo(conn, typed);
    if (answering.isEmpty())
        throw DbError(nobody);
    if (answering.size() > 1)
        throw DbError(QStringLiteral("The ID %1 names more than one user (%2): give it as it is stored.")
                          .arg(UserIdAsStored(typed), answering.join(QStringLiteral(", "))));
    return answering.front();
}

QString UserIdToLookUp(Connection& conn, const QString& typed)
{
    const QString stored = StoredUserId(conn, typed);
    return stored.isEmpty() ? UserIdAsStored(typed) : stored;
}

} // namespace his::db::password
