/*
 * Decides which user IDs may be stored and which stored ID a typed one names. UserIdAsStored trims
 * and NFC-normalizes, and UserIdKey case-folds that form into the key stored beside each row.
 * UserIdRefusal runs its checks in order (empty, width, both boxes, each character, compatibility
 * forms, mixed scripts) and returns the first message. UsersAnsweringTo reads candidate rows
 * through indexes and matches them by recomputed keys, and the StoredUserId family turns its
 * answer into one ID or an error. KeyUserIds fills in keys that are missing or stale.
 */
#include "his/db/procedures/password/UserIds.h"
#include "his/db/ColumnCatalogue.h"
#include "his/db/procedures/password/CaseForms.h"
#include "his/db/procedures/password/LookAlikes.h"
#include "his/db/procedures/password/Typing.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/EscapedText.h"

#include <algorithm>

namespace his::db::password {

using platform::text::ShowsNothing;

namespace {

QString quoted(char32_t c) { return u'"' + QString::fromUcs4(&c, 1) + u'"'; }

// Why an ID may not hold this letter or digit, as a message; "" for one
// that reads as a letter or digit.
QString letterRefusal(char32_t c, QChar::Category category)
{
    // Checked first, so a letter that reads as punctuation is refused whatever its script; U+02BC,
    // for example, reads as "'".
    if (const QString punctuation = ReadsAsPunctuation(c); !punctuation.isEmpty())
        return QStringLiteral("The ID holds %1 (%2), which reads as \"%3\": an ID is made of letters and digits only.")
            .arg(quoted(c), CodePoint(c), punctuation);
    // Only a modifier letter whose Script_Extensions are all Common or Inherited is refused; a
    // modifier letter that belongs to a script passes.
    if (category == QChar::Letter_Modifier && OfNoScript(c))
        return QStringLiteral("The ID holds %1 (%2), a modifier letter of no script, which reads as a mark beside the "
                              "letters: an ID is made of letters and digits only.")
            .arg(quoted(c), CodePoint(c));
    return {};
}

// Why an ID may not hold this character, as a message; "" for a letter or a
// digit.
QString characterRefusal(char32_t c)
{
    // Invisible characters are tested before the category, since a format character would
    // otherwise reach the default case with a less telling message. The kUnread text already asks
    // for UTF-8, so the "another ID" clause is left off.
    if (const QString unseen = UnseenCharacter(c); !unseen.isEmpty())
        return c == kUnread ? QStringLiteral("The ID holds %1.").arg(unseen)
                            : QStringLiteral("The ID holds %1: it would read as another ID in every list.").arg(unseen);
    const QChar::Category category = QChar::category(c);
    QString what;
    switch (category) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
        // Letters and decimal digits pass unless letterRefusal objects. Other number kinds, such
        // as letter-like numerals and fractions, fall to the default case and are refused.
        return letterRefusal(c, category);
    case QChar::Separator_Space:
        what = QStringLiteral("a blank (%1)").arg(CodePoint(c));
        break;
    case QChar::Separator_Line:
        what = QStringLiteral("a line separator (%1)").arg(CodePoint(c));
        break;
    case QChar::Separator_Paragraph:
        what = QStringLiteral("a paragraph separator (%1)").arg(CodePoint(c));
        break;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        what = QStringLiteral("the combining mark %1").arg(CodePoint(c));
        break;
    case QChar::Other_PrivateUse:
        what = QStringLiteral("the private-use character %1").arg(CodePoint(c));
        break;
    case QChar::Other_NotAssigned:
        what = QStringLiteral("%1, which is no character of Unicode yet").arg(CodePoint(c));
        break;
    default:
        // Punctuation, symbols, controls and the other number kinds are named by the character
        // itself.
        what = QStringLiteral("%1 (%2)").arg(quoted(c), CodePoint(c));
    }
    return QStringLiteral("The ID holds %1: an ID is made of letters and digits only.").arg(what);
}

// The first character the compatibility mapping (NFKC) changes, as a
// message ("" when it changes none).
QString compatibilityRefusal(const QString& id)
{
    for (const char32_t c : id.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        // Each character is NFKC-mapped on its own, so the message can name its plain form: a
        // full-width Ａ gives A, and ﬁ gives fi.
        const QString plain = one.normalized(QString::NormalizationForm_KC);
        if (plain != one)
            return QStringLiteral("The ID holds %1 (%2), another form of \"%3\": give the ID with \"%3\" instead.")
                .arg(quoted(c), CodePoint(c), plain);
    }
    return {};
}

// The rows a typed ID may name, read through indexes whatever the ID: the
// one stored in its form, those keyed with its key, and those that have no
// key of their own yet (a row may come twice).
RowSet candidates(Connection& conn, const QString& stored, const QString& key)
{
    // Three separate branches, each matched through an index. The third branch brings in rows
    // never keyed, or keyed for a different employeeid, so such a row is still found before
    // KeyUserIds reaches it; the caller recomputes every key.
    return conn.query(QStringLiteral(
                          "SELECT employeeid FROM password.tbpasswordmain WHERE employeeid = ? "
                          "UNION ALL SELECT employeeid FROM password.tbpasswordmain WHERE EmployeeIdKey = ? "
                          "UNION ALL SELECT employeeid FROM password.tbpasswordmain "
                          "WHERE KeyedEmployeeId IS NULL OR KeyedEmployeeId <> employeeid"),
                      {stored, key});
}

} // namespace

QString UnseenCharacter(char32_t c)
{
    // The replacement mark kUnread gets its own message ahead of the general checks.
    if (c == kUnread)
        return QStringLiteral("%1, which stands where what was given could not be read as text (a byte of another "
                              "encoding than UTF-8): give it again in UTF-8")
            .arg(CodePoint(c));
    if (QChar::category(c) == QChar::Other_Format)
        return QStringLiteral("the format character %1, which does not show").arg(CodePoint(c));
    if (ShowsNothing(c))
        return QStringLiteral("the character %1, which does not show").arg(CodePoint(c));
    return {};
}

// Trim, then NFC: an e with a combining acute and a precomposed é are stored as the same text.
QString UserIdAsStored(const QString& typed) { return typed.trimmed().normalized(QString::NormalizationForm_C); }

QString UserIdKey(const QString& id)
{
    // Full case folding maps ß to ss, so ß01 and SS01 share a key. Folding does not always keep
    // NFC, so the result is normalized again.
    return platform::text::FullyCaseFolded(UserIdAsStored(id)).normalized(QString::NormalizationForm_C);
}

QString UserIdRefusal(const QString& id)
{
    const QString stored = UserIdAsStored(id);
    // Input made only of blanks trims down to empty.
    if (stored.isEmpty())
        return QStringLiteral("The user needs an ID.");
    // The boxes count UTF-16 units, as the login's box stops typing at the
    // column's width.
    const int width = ColumnWidth(QStringLiteral("password.tbpasswordmain"), QStringLiteral("employeeid"));
    // The length is counted in UTF-16 units, so a character beyond U+FFFF counts as 2 toward the
    // width.
    if (stored.size() > width)
        return QStringLiteral("The ID %1 is too long: the login's box takes at most %2 characters.").arg(stored).arg(width);
    // The ID is typed into both boxes, so both must take it; an apostrophe, for example, passes
    // the login but not the access-code dialog.
    for (const Box box : {Box::Login, Box::AccessCode})
        if (const QString c = FirstCharacterNotTaken(stored, box); !c.isEmpty())
            return QStringLiteral("The ID holds %1, which the %2 does not take: nobody could %3 with it.")
                .arg(c, box == Box::Login ? QStringLiteral("login") : QStringLiteral("access-code dialog"),
                     box == Box::Login ? QStringLiteral("log in") : QStringLiteral("validate a save"));
    // Checked only after every character is known to be typable; the first refused character gives
    // the message.
    for (const char32_t c : stored.toUcs4())
        if (const QString refusal = characterRefusal(c); !refusal.isEmpty())
            return refusal;
    if (const QString refusal = compatibilityRefusal(stored); !refusal.isEmpty())
        return refusal;
    // Runs last, once every character is known to be a letter or digit, so only their scripts are
    // left to judge.
    if (const QString mixed = MixedScripts(stored); !mixed.isEmpty())
        return QStringLiteral("The ID mixes %1: an ID keeps to the letters and digits of one script, so that it "
                              "cannot pass for another.")
            .arg(mixed);
    return {};
}

QList<LookAlikeId> UserIdsLookingLike(Connection& conn, const QString& id)
{
    const QString stored = UserIdAsStored(id);
    const QString key = UserIdKey(stored);
    // The typed ID's case forms are built once and compared against each stored ID's forms.
    const CaseForms forms(stored);
    // Every row is read, since look-alikes share no key an index could narrow on; the work grows
    // with the number of users.
    const RowSet all = conn.query(QStringLiteral("SELECT employeeid FROM password.tbpasswordmain"));
    QList<LookAlikeId> alike;
    for (int r = 0; r < all.rowCount(); ++r) {
        const QString other = all.text(r, 0);
        // A stored ID with the typed ID's key is skipped: it is a case variant of the typed ID,
        // not a look-alike. This also leaves out the ID itself.
        if (const auto found = forms.LookingLike(CaseForms(UserIdAsStored(other))); found && UserIdKey(other) != key)
            alike.push_back({other, found->form, found->otherForm});
    }
    // Sorted by stored ID, so the list does not depend on row order.
    std::sort(alike.begin(), alike.end(),
              [](const LookAlikeId& a, const LookAlikeId& b) { return a.stored < b.stored; });
    return alike;
}

QStringList UsersAnsweringTo(Connection& conn, const QString& typed)
{
    const QString stored = UserIdAsStored(typed);
    // An empty typed ID names nobody, and no query is made.
    if (stored.isEmpty())
        return {};
    const QString key = UserIdKey(stored);
    const RowSet rows = candidates(conn, stored, key);
    QStringList answering;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString id = rows.text(r, 0);
        // An exact match on the stored form wins outright, even when other IDs share its key. With
        // abc and ABC both stored, a typed abc answers abc only.
        if (id == stored)
            return {id};
        // A stored key only points the way: the ID itself decides.
        if (UserIdKey(id) == key && !answering.contains(id))
            answering << id;
    }
    answering.sort();  // the same order whatever the database's collation
    return answering;
}

QString StoredUserId(Connection& conn, const QString& typed)
{
    const QStringList answering = UsersAnsweringTo(conn, typed);
    // No match and several matches both return an empty string here; RequireStoredUserId tells the
    // two apart.
    return answering.size() == 1 ? answering.front() : QString();
}

QString RequireStoredUserId(Connection& conn, const QString& typed, const QString& nobody)
{
    const QStringList answering = UsersAnsweringTo(conn, typed);
    // nobody is the caller's own message for the case where no ID answers.
    if (answering.isEmpty())
        throw DbError(nobody);
    // The candidates are listed in UsersAnsweringTo's sorted order, so the message reads the same
    // on every run.
    if (answering.size() > 1)
        throw DbError(QStringLiteral("The ID %1 names more than one user (%2): give it as it is stored.")
                          .arg(UserIdAsStored(typed), answering.join(QStringLiteral(", "))));
    return answering.front();
}

QString UserIdToLookUp(Connection& conn, const QString& typed)
{
    const QString stored = StoredUserId(conn, typed);
    // When no single stored ID answers, the typed text goes on in its stored form, trimmed and
    // NFC.
    return stored.isEmpty() ? UserIdAsStored(typed) : stored;
}

void KeyUserIds(Connection& conn)
{
    conn.transaction([&] {
        // The same condition as the third branch of candidates: rows never keyed, or keyed for an
        // employeeid that has since changed.
        const RowSet unkeyed = conn.query(QStringLiteral(
            "SELECT employeeid FROM password.tbpasswordmain WHERE KeyedEmployeeId IS NULL OR KeyedEmployeeId <> employeeid"));
        for (int r = 0; r < unkeyed.rowCount(); ++r) {
            const QString id = unkeyed.text(r, 0);
            // KeyedEmployeeId records the ID the key was computed from, so a later change to
            // employeeid makes the row unkeyed again.
            conn.exec(QStringLiteral("UPDATE password.tbpasswordmain SET EmployeeIdKey = ?, KeyedEmployeeId = employeeid "
                                     "WHERE employeeid = ?"),
                      {UserIdKey(id), id});
        }
    });
}

} // namespace his::db::password
