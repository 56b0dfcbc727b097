// One rule for a user ID on both engines: the set-up stores only IDs a
// login can reach and never two that a login takes as one, and every path
// that takes a typed ID (login, access check, set-up, rights, logs) names
// the same user by it.
#include "his/components/CurrentUser.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "his/db/procedures/clinical_area/UserLogs.h"
#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/db/procedures/password/CaseForms.h"
#include "his/db/procedures/password/LookAlikes.h"
#include "his/db/procedures/password/UserIds.h"
#include "his/db/Schema.h"
#include "his/db/setup/Installation.h"
#include "testkit/TestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>

#include <iostream>
#include <random>

using namespace his::db;
using namespace his::dbsetting;
using his::components::CurrentUser;

namespace {

const clinical_area::AccessCodeCipher kCipher{QStringLiteral("QWERTYUIOPASD"), 0x5A, 251};

QString passwordOf(const QString& id) { return QStringLiteral("Pw-") + id + QStringLiteral("-2024"); }

class UserIds : public ::testing::Test {
protected:
    UserIds() : db(false) { clinical_area::SetAccessCodeCipher(kCipher); }
    Connection& conn() { return db.conn(); }

    // Adds a user through the set-up; "" when added, else the refusal.
    QString add(const QString& id, const QString& lastName = QStringLiteral("Santos"))
    {
        try {
            setup::AddUser(conn(),
                           {id, lastName, QStringLiteral("Maria"), QString(), QString(), passwordOf(id.trimmed()),
                            QStringLiteral("5793"), {QStringLiteral("3")}},
                           HashCost::Minimal);
            return {};
        } catch (const DbError& e) {
            return e.message();
        }
    }
    // A user written as an older set-up or another system could: no rule applied.
    void insertDirectly(const QString& id)
    {
        conn().exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, PasswordHash, "
                                   "AccessCodeHash, Status) VALUES (?, 'OLDER', 'USER', ?, ?, 'A')"),
                    {id, HashSecret(passwordOf(id), HashCost::Minimal), HashSecret(QStringLiteral("5793"), HashCost::Minimal)});
        conn().exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES (?, '24')"), {id});
    }
    CurrentUser::LoginResult logIn(const QString& typed, const QString& password, QString* as = nullptr)
    {
        CurrentUser user(conn());
        user.PasswordDeptCode = clinical_area::kRehabilitationPasswordDept;
        const CurrentUser::LoginResult result = user.LogIn(typed, password);
        if (as)
            *as = user.employeecode();
        return result;
    }
    // The engine's plans of the statements work() runs, one line each; on
    // PostgreSQL with a scan of a whole table made the last resort, so that
    // a plan of these few rows shows one only where no index serves.
    QStringList plansOf(const std::function<void()>& work)
    {
        std::vector<std::pair<QString, QVariantList>> run;
        conn().setStatementObserver([&](const QString& sql, const QVariantList& values) { run.push_back({sql, values}); });
        work();
        conn().setStatementObserver({});
        const bool sqlite = conn().dialect().isSQLite();
        if (!sqlite)
            conn().exec(QStringLiteral("SET enable_seqscan = off"));
        QStringList plans;
        for (auto [sql, values] : run) {
            // The PostgreSQL driver prepares a statement as SQL, which EXPLAIN
            // is not: the test's own values go in as literals.
            if (!sqlite) {
                for (const QVariant& v : values)
                    sql.replace(sql.indexOf(u'?'), 1, u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'');
                values.clear();
            }
            const RowSet plan =
                conn().query((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql, values);
            for (int r = 0; r < plan.rowCount(); ++r)
                plans << plan.text(r, sqlite ? 3 : 0);
        }
        if (!sqlite)
            conn().exec(QStringLiteral("RESET enable_seqscan"));
        return plans;
    }
    // What adding a user said: nothing (added) when `says` is empty, else a
    // refusal holding it.
    static void expectSaid(const QString& said, const char* says)
    {
        if (*says == '\0')
            EXPECT_EQ(said, QString());
        else
            EXPECT_TRUE(said.contains(QString::fromUtf8(says))) << said.toStdString();
    }
    // A new ID, and what adding it says: nothing (added) when `says` is
    // empty, else a refusal holding it.
    struct IdCase {
        const char* why;
        QString id;
        const char* says;
    };
    // Adds each in turn, beside the users added before.
    void addEach(std::initializer_list<IdCase> cases)
    {
        for (const IdCase& c : cases) {
            SCOPED_TRACE(c.why);
            expectSaid(add(c.id), c.says);
        }
    }
    testkit::TestDatabase db;
};

// The passes of a plan (one line each, as the engine gives them) that read
// every user: over the table of users or over an index of all of them,
// without a condition that picks rows (SQLite: a SCAN; PostgreSQL: a scan
// without an Index Cond). A pass over the index of the rows not keyed yet
// reads only those.
QStringList passesOverEveryUser(const QStringList& plan)
{
    QStringList passes;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const QString line = plan[i];
        if (!line.contains(QStringLiteral("tbpasswordmain")) || line.contains(QStringLiteral("ix_tbpasswordmain_unkeyed")))
            continue;
        if (line.trimmed().startsWith(QStringLiteral("SCAN ")) || line.contains(QStringLiteral("Seq Scan"))) {
            passes << line;
            continue;
        }
        if (!line.contains(QStringLiteral("Index Scan")) && !line.contains(QStringLiteral("Index Only Scan")))
            continue;
        bool picked = false;
        for (qsizetype j = i + 1; j < plan.size() && !plan[j].contains(QStringLiteral("->")); ++j)
            picked = picked || plan[j].contains(QStringLiteral("Index Cond"));
        if (!picked)
            passes << line;
    }
    return passes;
}

TEST_F(UserIds, TheSetUpStoresOnlyIdsALoginReachesAndNeverTwoItTakesAsOne)
{
    const QString astral = QString::fromUcs4(U"\U0001D538\U0001D539\U0001D53B\U0001D53C\U0001D53D\U0001D53E");
    addEach({
        {"an ID with a letter beyond ASCII", QStringLiteral("ñ01"), ""},
        {"its capital, one ID at the login", QStringLiteral("Ñ01"), "taken"},
        {"its letter typed as n and a combining tilde", QStringLiteral("n\u030301"), "taken"},
        {"an ID in small letters", QStringLiteral("abc"), ""},
        {"its capitals", QStringLiteral("ABC"), "taken"},
        {"mixed case, blanks around", QStringLiteral(" aBc "), "taken"},
        {"sharp s", QStringLiteral("ß01"), ""},
        {"SS, its upper case", QStringLiteral("SS01"), "The ID SS01 is taken: the login takes it for user ß01."},
        {"ss, its case fold", QStringLiteral("ss01"), "taken: the login takes it for user ß01"},
        {"a capital sharp s", QStringLiteral("\u1E9E01"), "taken: the login takes it for user ß01"},
        {"ten characters, the login's box", QStringLiteral("1234567890"), ""},
        {"eleven characters", QStringLiteral("12345678901"), "too long"},
        {"six characters beyond 16 bits: twelve in the box", astral, "too long"},
        {"no ID", QStringLiteral("   "), "needs an ID"},
        {"an apostrophe, which the access-code dialog drops", QStringLiteral("o'neil"), "apostrophe"},
        {"a tab", QStringLiteral("ab\tc"), "tab"},
        {"an escape", QStringLiteral("ab\u001Bc"), "control character"},
        {"a line feed", QStringLiteral("ab\nc"), "control character"},
    });
    QStringList stored;
    const RowSet users = setup::ListUsers(conn());
    for (int r = 0; r < users.rowCount(); ++r)
        stored << users.text(r, QStringLiteral("ID"));
    stored.sort();
    EXPECT_EQ(stored.join(u' '), QStringLiteral("1234567890 abc ß01 ñ01"));
}

// A new ID is letters and digits of one script, each in its plain form, and
// looks like no ID stored: a twin of 1001 that lists, logs in and is logged
// as "1001" is never made. Each case is tried beside the users added first.
TEST_F(UserIds, ANewIdIsLettersAndDigitsOfOneScriptAndLooksLikeNoStoredId)
{
    for (const char* id : {"1001", "A001", "ñ01"})
        ASSERT_EQ(add(QString::fromUtf8(id)), QString()) << id;
    addEach({
        {"a combining grapheme joiner, which shows nothing", QStringLiteral("10\u034F01"),
         "The ID holds the character U+034F, which does not show"},
        {"a no-break space", QStringLiteral("10\u00A001"), "The ID holds a blank (U+00A0)"},
        {"a Hangul filler, a letter that shows nothing", QStringLiteral("10\u316401"),
         "The ID holds the character U+3164, which does not show"},
        {"a line separator", QStringLiteral("10\u202801"), "The ID holds a line separator (U+2028)"},
        {"a variation selector", QStringLiteral("1001\uFE0F"), "U+FE0F, which does not show"},
        {"a combining mark left over after composing", QStringLiteral("q\u030101"), "the combining mark U+0301"},
        {"a private-use character", QStringLiteral("10\uE00001"), "the private-use character U+E000"},
        {"punctuation", QStringLiteral("PT-01"), "\"-\" (U+002D): an ID is made of letters and digits only"},
        {"full-width digits, another form of 1002", QStringLiteral("\uFF11\uFF10\uFF10\uFF12"),
         "another form of \"1\""},
        {"a Cyrillic A beside the Latin A001", QStringLiteral("\u0410001"),
         "The ID \u0410001 looks like A001, the ID of SANTOS, MARIA (U+0410 where A001 has U+0041)"},
        {"a small Cyrillic a, which the login folds as a001", QStringLiteral("\u0430001"), "looks like A001"},
        {"capital O for the zeros of 1001", QStringLiteral("1OO1"), "looks like 1001"},
        {"Cyrillic and Latin letters mixed", QStringLiteral("\u0410b01"), "The ID mixes the Cyrillic and Latin scripts"},
        {"digits of two systems", QStringLiteral("12\u0663"), "The ID mixes digits of two kinds"},
        {"Greek letters alone", QStringLiteral("\u03A9\u03B101"), ""},
        {"Arabic-Indic digits alone", QStringLiteral("\u0661\u0662\u0663"), ""},
        {"kanji and kana, one script for the rules", QStringLiteral("\u65E5\u672C\u30AB\u30CA"), ""},
        {"small o, whose capital reads as a zero", QStringLiteral("1oo1"), "looks like 1001"},
        {"a modifier letter that reads as a colon", QStringLiteral("A\u02D001"),
         "The ID holds \"\u02D0\" (U+02D0), which reads as \":\": an ID is made of letters and digits only."},
        {"a modifier letter that reads as an apostrophe", QStringLiteral("1001\u02BC"),
         "(U+02BC), which reads as \"'\""},
        {"a modifier letter of no script", QStringLiteral("A0\u02D101"),
         "(U+02D1), a modifier letter of no script, which reads as a mark beside the letters"},
        {"a Latin letter that reads as an exclamation mark", QStringLiteral("1001\u01C3"), "which reads as \"!\""},
        {"katakana with its prolonged sound mark", QStringLiteral("\u30AB\u30FC\u30C9"), ""},
        {"kanji with the iteration mark", QStringLiteral("\u4F50\u3005\u6728"), ""},
        {"Hebrew, whose yod a skeleton takes for an apostrophe", QStringLiteral("\u05D9\u05D5\u05E1\u05E3"), ""},
    });
    EXPECT_EQ(setup::ListUsers(conn()).rowCount(), 9);
}

// The login takes an ID in any case, so each ID stands for every case form
// of it: a new ID is refused when one of its case forms looks like one of a
// stored ID's. The refusal names the forms where the IDs as written differ.
TEST_F(UserIds, ANewIdLooksLikeNoStoredIdInAnyCase)
{
    for (const char* id : {"abc", "ab01", "hb01", "0001", "vh01", "il01", "m01"})
        ASSERT_EQ(add(QString::fromUtf8(id)), QString()) << id;
    addEach({
        {"Cyrillic capitals, which read as ABC", QStringLiteral("\u0410\u0412\u0421"),
         "The ID \u0410\u0412\u0421 looks like abc, the ID of SANTOS, MARIA, in another case: \u0410\u0412\u0421 reads as "
         "ABC, which logs in as abc (U+0410 where ABC has U+0041). The login would take one for the other."},
        {"Cyrillic small letters, whose capitals read as ABC", QStringLiteral("\u0430\u0432\u0441"),
         "in another case: \u0430\u0412\u0441, which would log in as \u0430\u0432\u0441, reads as aBc, which logs in as abc"},
        {"ab01 in Cyrillic capitals", QStringLiteral("\u0410\u041201"), "looks like ab01"},
        {"hb01 in Cyrillic capitals", QStringLiteral("\u041D\u041201"), "looks like hb01"},
        {"a small o, whose capital reads as a zero", QStringLiteral("o001"),
         "The ID o001 looks like 0001, the ID of SANTOS, MARIA, in another case: O001, which would log in as o001, "
         "reads as 0001 (U+004F where 0001 has U+0030)."},
        {"a capital O", QStringLiteral("O001"), "The ID O001 looks like 0001, the ID of SANTOS, MARIA (U+004F"},
        {"Greek nu and eta, which read as v and H in mixed case only", QStringLiteral("\u03BD\u03B701"),
         "in another case: \u03BD\u039701, which would log in as \u03BD\u03B701, reads as vH01, which logs in as vh01"},
        {"a capital I, which reads as a small l", QStringLiteral("ll01"),
         "in another case: ll01 reads as Il01, which logs in as il01"},
        {"two letters that read as one", QStringLiteral("RN01"), "rn01, which would log in as RN01, reads as m01."},
        {"another letter", QStringLiteral("abd"), ""},
        {"another digit", QStringLiteral("ab02"), ""},
        {"another first letter", QStringLiteral("kb01"), ""},
        {"another zero", QStringLiteral("0002"), ""},
        {"Cyrillic letters that read as no Latin ones", QStringLiteral("\u0436\u044F01"), ""},
        {"Greek letters that read as no Latin ones", QStringLiteral("\u03A9\u03A601"), ""},
    });
}

namespace {

// The skeletons of every case form of an ID, each character as written, in
// lower, upper or title case or case-folded: the forms listed one by one
// and each whole form's skeleton taken (for IDs of a few characters).
QSet<QString> skeletonsOfCaseForms(const QString& id)
{
    QSet<QString> forms{QString()};
    for (const char32_t c : id.toUcs4()) {
        QSet<QString> longer;
        for (const char32_t v : {c, QChar::toLower(c), QChar::toUpper(c), QChar::toTitleCase(c), QChar::toCaseFolded(c)})
            for (const QString& form : forms)
                longer << form + QString::fromUcs4(&v, 1);
        forms = longer;
    }
    QSet<QString> skeletons;
    for (const QString& form : forms)
        skeletons << password::Skeleton(form);
    return skeletons;
}

} // namespace

// Generated IDs of letters with look-alikes in the Latin, Cyrillic and
// Greek scripts, in mixed case, many made from a stored ID letter by letter
// in another script: the stored IDs a new one is refused for are exactly
// those with a case form whose skeleton one of its own has; the others are
// taken. The forms a refusal names are the IDs' and look alike.
TEST_F(UserIds, GeneratedIdsLookLikeExactlyTheStoredIdsSomeCaseFormOfWhichTheyMatch)
{
    const QString scripts[] = {
        QStringLiteral("abcehikmnoprstuvxyABCEHIKMNOPRSTUVXY01"),
        QStringLiteral("\u0430\u0432\u0441\u0435\u043D\u0456\u043A\u043C\u043F\u043E\u0440\u0455\u0442\u0443\u0445\u04BB"
                       "\u0410\u0412\u0421\u0415\u041D\u0406\u041A\u041C\u041F\u041E\u0420\u0405\u0422\u0423\u0425\u04BA"),
        QStringLiteral("\u03B1\u03B2\u03B5\u03B7\u03B9\u03BA\u03BC\u03BD\u03BF\u03C0\u03C1\u03C4\u03C5\u03C7"
                       "\u0391\u0392\u0395\u0397\u0399\u039A\u039C\u039D\u039F\u03A0\u03A1\u03A4\u03A5\u03A7"),
    };
    const unsigned seed = 20260117;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto randomId = [&](const QString& letters) {
        QString id;
        for (int n = 2 + pick(3); n > 0; --n)
            id += letters[pick(int(letters.size()))];
        return id;
    };
    QHash<QString, QSet<QString>> skeletonsOf;
    const auto skeletons = [&](const QString& id) -> const QSet<QString>& {
        if (!skeletonsOf.contains(id))
            skeletonsOf.insert(id, skeletonsOfCaseForms(id));
        return skeletonsOf[id];
    };

    // Stored IDs, most Latin, one user per key, as an older set-up or
    // another system may have written them.
    QStringList stored, keys;
    while (stored.size() < 25) {
        const QString id = randomId(scripts[pick(4) == 0 ? 1 + pick(2) : 0]);
        if (keys.contains(password::UserIdKey(id)))
            continue;
        stored << id;
        keys << password::UserIdKey(id);
        insertDirectly(id);
    }
    password::KeyUserIds(conn());

    int refused = 0, taken = 0;
    for (int n = 0; n < 400; ++n) {
        const QString& letters = scripts[pick(3)];
        QString id;
        if (n % 2 == 0) {
            // A stored ID letter by letter: a letter of the script with a case
            // form that looks like one of the stored letter's, else any.
            for (const QChar c : stored[pick(int(stored.size()))]) {
                QStringList alike;
                for (const QChar l : letters)
                    if (skeletons(QString(l)).intersects(skeletons(QString(c))))
                        alike << QString(l);
                id += alike.isEmpty() ? QString(letters[pick(int(letters.size()))]) : alike[pick(int(alike.size()))];
            }
        } else {
            id = randomId(letters);
        }
        SCOPED_TRACE(id.toStdString());
        QStringList expected;
        bool sameKey = false;
        for (const QString& other : stored) {
            if (password::UserIdKey(other) == password::UserIdKey(id))
                sameKey = true;
            else if (skeletons(id).intersects(skeletons(other)))
                expected << other;
        }
        expected.sort();
        QStringList found;
        for (const password::LookAlikeId& alike : password::UserIdsLookingLike(conn(), id)) {
            found << alike.stored;
            EXPECT_EQ(password::UserIdKey(alike.form), password::UserIdKey(id)) << alike.form.toStdString();
            EXPECT_EQ(password::UserIdKey(alike.storedForm), password::UserIdKey(alike.stored));
            EXPECT_EQ(password::Skeleton(alike.form), password::Skeleton(alike.storedForm))
                << alike.form.toStdString() << " " << alike.storedForm.toStdString();
        }
        EXPECT_EQ(found.join(u' ').toStdString(), expected.join(u' ').toStdString());
        const QString said = setup::AddUserRefusal(
            conn(), {id, QStringLiteral("Santos"), QStringLiteral("Maria"), {}, {}, {}, {}, {QStringLiteral("3")}});
        if (sameKey)
            EXPECT_TRUE(said.contains(QStringLiteral("is taken"))) << said.toStdString();
        else if (!expected.isEmpty())
            EXPECT_TRUE(said.startsWith(QStringLiteral("The ID %1 looks like %2, the ID of").arg(id, expected.front())))
                << said.toStdString();
        else
            EXPECT_EQ(said.toStdString(), "");
        (expected.isEmpty() && !sameKey ? taken : refused) += 1;
    }
    // Both answers were tried often.
    EXPECT_GE(refused, 100);
    EXPECT_GE(taken, 100);
}

// Case is folded in full, as the login folds it (ß upper-cased is SS, İ
// lower-cased is i with a dot above, which reads as i): of two IDs one in
// full case folding, or alike in some full case form, the second is refused,
// whichever was added first.
TEST_F(UserIds, IdsOneOrAlikeInFullCaseFoldingAreRefusedWhicheverComesFirst)
{
    const struct {
        const char* why;
        QString first, second;  // before the digits each pair is given
        const char* says;
    } pairs[] = {
        {"sharp s and ss", QStringLiteral("ß"), QStringLiteral("ss"), "is taken: the login takes it for user"},
        {"sharp s and SS", QStringLiteral("ß"), QStringLiteral("SS"), "is taken: the login takes it for user"},
        {"sharp s and Ss", QStringLiteral("ß"), QStringLiteral("Ss"), "is taken: the login takes it for user"},
        {"capital and small sharp s", QStringLiteral("\u1E9E"), QStringLiteral("ß"), "is taken: the login takes it for user"},
        {"capital sharp s and ss", QStringLiteral("\u1E9E"), QStringLiteral("ss"), "is taken: the login takes it for user"},
        {"capital I with a dot and i", QStringLiteral("İ"), QStringLiteral("i"), "looks like"},
        {"capital I with a dot and I", QStringLiteral("İ"), QStringLiteral("I"), "looks like"},
        {"dotless i and I", QStringLiteral("\u0131"), QStringLiteral("I"), "looks like"},
        {"sharp s and a Greek beta, which reads as it", QStringLiteral("ß"), QStringLiteral("\u03B2"), "looks like"},
        {"sharp s and sb: no twin", QStringLiteral("ß"), QStringLiteral("sb"), ""},
    };
    int n = 10;
    for (const auto& p : pairs) {
        for (const bool turned : {false, true}) {
            SCOPED_TRACE(std::string(p.why) + (turned ? ", the other first" : ""));
            const QString digits = QString::number(++n);
            const QString first = (turned ? p.second : p.first) + digits;
            const QString second = (turned ? p.first : p.second) + digits;
            ASSERT_EQ(add(first), QString()) << first.toStdString();
            const QString said = add(second);
            if (*p.says == '\0') {
                EXPECT_EQ(said, QString());
                continue;
            }
            // The refusal names the ID stored first.
            EXPECT_TRUE(said.startsWith(QStringLiteral("The ID ") + second)) << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromUtf8(p.says) + u' ' + first)) << said.toStdString();
        }
    }
}

namespace {

// The letters the generated IDs below are made of and each one's case
// forms, written out from Unicode's tables (UnicodeData.txt, SpecialCasing.txt
// and CaseFolding.txt, the language-neutral mappings): as written, lower,
// upper and title case and case-folded, each one character for one or in
// full. Its fold is the full case folding.
struct Letter {
    QString letter;
    QStringList forms;
    QString fold;
};
const QList<Letter>& generatedLetters()
{
    static const QList<Letter> letters = {
        {QStringLiteral("s"), {QStringLiteral("s"), QStringLiteral("S")}, QStringLiteral("s")},
        {QStringLiteral("S"), {QStringLiteral("S"), QStringLiteral("s")}, QStringLiteral("s")},
        {QStringLiteral("ß"), {QStringLiteral("ß"), QStringLiteral("SS"), QStringLiteral("ss")}, QStringLiteral("ss")},
        {QStringLiteral("\u1E9E"), {QStringLiteral("\u1E9E"), QStringLiteral("ß"), QStringLiteral("ss")}, QStringLiteral("ss")},
        {QStringLiteral("i"), {QStringLiteral("i"), QStringLiteral("I")}, QStringLiteral("i")},
        {QStringLiteral("I"), {QStringLiteral("I"), QStringLiteral("i")}, QStringLiteral("i")},
        {QStringLiteral("İ"), {QStringLiteral("İ"), QStringLiteral("i"), QStringLiteral("i\u0307")}, QStringLiteral("i\u0307")},
        {QStringLiteral("\u0131"), {QStringLiteral("\u0131"), QStringLiteral("I")}, QStringLiteral("\u0131")},
        {QStringLiteral("l"), {QStringLiteral("l"), QStringLiteral("L")}, QStringLiteral("l")},
        {QStringLiteral("k"), {QStringLiteral("k"), QStringLiteral("K")}, QStringLiteral("k")},
        {QStringLiteral("K"), {QStringLiteral("K"), QStringLiteral("k")}, QStringLiteral("k")},
        {QStringLiteral("o"), {QStringLiteral("o"), QStringLiteral("O")}, QStringLiteral("o")},
        {QStringLiteral("0"), {QStringLiteral("0")}, QStringLiteral("0")},
        {QStringLiteral("1"), {QStringLiteral("1")}, QStringLiteral("1")},
    };
    return letters;
}

// An ID of those letters, letter by letter.
using LetterIds = QList<qsizetype>;
QString written(const LetterIds& id)
{
    QString text;
    for (const qsizetype l : id)
        text += generatedLetters()[l].letter;
    return text;
}
QString foldOf(const LetterIds& id)
{
    QString text;
    for (const qsizetype l : id)
        text += generatedLetters()[l].fold;
    return text.normalized(QString::NormalizationForm_C);
}
// The full case fold of a text of those letters and their forms, character
// by character (a dot above folds to itself).
QString foldOfText(const QString& text)
{
    QString fold;
    for (const QChar c : text) {
        if (c == QChar(0x0307)) {
            fold += c;
            continue;
        }
        for (const Letter& letter : generatedLetters())
            if (letter.letter == QString(c))
                fold += letter.fold;
    }
    return fold;
}
// What a form reads as: its skeleton, a dot above on an i read as nothing
// more (the i has its dot).
QString readAs(const QString& form)
{
    return password::Skeleton(form).replace(QStringLiteral("i\u0307"), QStringLiteral("i"));
}
// What every case form of the ID reads as: the forms listed one by one.
QSet<QString> readingsOf(const LetterIds& id)
{
    QSet<QString> forms{QString()};
    for (const qsizetype l : id) {
        QSet<QString> longer;
        for (const QString& form : forms)
            for (const QString& f : generatedLetters()[l].forms)
                longer << form + f;
        forms = longer;
    }
    QSet<QString> readings;
    for (const QString& form : forms)
        readings << readAs(form);
    return readings;
}

} // namespace

// Generated IDs of letters whose full case forms are longer or shorter than
// they are (ß, ẞ, İ) beside their look-alikes: two IDs are one ID exactly
// when their full case folds are equal, alike exactly when some case form of
// one reads as some case form of the other, the same whichever is compared
// with which; the set-up refuses a new ID for the first stored one it is one
// with or looks like, and takes it otherwise; and the login reaches a
// stored ID typed in any case of it.
TEST_F(UserIds, GeneratedIdsAreOneInFullCaseFoldingAndAlikeBothWays)
{
    const unsigned seed = 20261217;
    const int pairsTried = 3000, idsAdded = 300;
    std::cout << "full case folding: seed " << seed << ", " << pairsTried << " pairs, " << idsAdded << " IDs added\n";
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](qsizetype n) { return qsizetype(random() % std::make_unsigned_t<qsizetype>(n)); };
    const qsizetype letters = generatedLetters().size();
    const auto randomId = [&] {
        LetterIds id;
        for (qsizetype n = 2 + pick(3); n > 0; --n)
            id << pick(letters);
        return id;
    };
    // An ID made from another letter by letter, each a letter whose forms
    // read like one of the other's or any letter, so that many are alike.
    const auto nearId = [&](const LetterIds& from) {
        LetterIds id;
        for (const qsizetype l : from) {
            QList<qsizetype> alike;
            for (qsizetype o = 0; o < letters; ++o)
                if (readingsOf({o}).intersects(readingsOf({l})))
                    alike << o;
            id << (pick(4) == 0 ? pick(letters) : alike[pick(alike.size())]);
        }
        return id;
    };

    int one = 0, alike = 0, apart = 0;
    for (int n = 0; n < pairsTried; ++n) {
        const LetterIds a = randomId();
        const LetterIds b = n % 2 ? nearId(a) : randomId();
        const QString x = written(a), y = written(b);
        SCOPED_TRACE(x.toStdString() + " and " + y.toStdString());
        const bool sameFold = foldOf(a) == foldOf(b);
        const bool readAlike = readingsOf(a).intersects(readingsOf(b));
        EXPECT_EQ(password::UserIdKey(x) == password::UserIdKey(y), sameFold);
        const password::CaseForms formsOfX(x), formsOfY(y);
        EXPECT_EQ(formsOfX.LookingLike(formsOfY).has_value(), readAlike || sameFold);
        EXPECT_EQ(formsOfY.LookingLike(formsOfX).has_value(), readAlike || sameFold);
        (sameFold ? one : readAlike ? alike : apart) += 1;
    }
    EXPECT_GE(one, 100);
    EXPECT_GE(alike, 300);
    EXPECT_GE(apart, 300);

    // Stored IDs, one per fold, as another system may have written them.
    QList<LetterIds> stored;
    QStringList folds;
    while (stored.size() < 20) {
        const LetterIds id = randomId();
        if (folds.contains(foldOf(id)))
            continue;
        stored << id;
        folds << foldOf(id);
        insertDirectly(written(id));
    }
    password::KeyUserIds(conn());
    int taken = 0, refused = 0;
    for (int n = 0; n < idsAdded; ++n) {
        const LetterIds id = n % 2 ? nearId(stored[pick(stored.size())]) : randomId();
        const QString text = written(id);
        SCOPED_TRACE(text.toStdString());
        QString sameFold;
        QStringList alikeIds;
        for (const LetterIds& s : stored) {
            if (foldOf(s) == foldOf(id))
                sameFold = written(s);
            else if (readingsOf(s).intersects(readingsOf(id)))
                alikeIds << written(s);
        }
        std::sort(alikeIds.begin(), alikeIds.end());
        const QString said = setup::AddUserRefusal(
            conn(), {text, QStringLiteral("Santos"), QStringLiteral("Maria"), {}, {}, {}, {}, {QStringLiteral("3")}});
        if (sameFold == text)
            EXPECT_EQ(said, QStringLiteral("The ID %1 is taken.").arg(text));
        else if (!sameFold.isEmpty())
            EXPECT_EQ(said, QStringLiteral("The ID %1 is taken: the login takes it for user %2.").arg(text, sameFold));
        else if (!alikeIds.isEmpty())
            EXPECT_TRUE(said.startsWith(QStringLiteral("The ID %1 looks like %2, the ID of").arg(text, alikeIds.front())))
                << said.toStdString();
        else
            EXPECT_EQ(said, QString());
        (said.isEmpty() ? taken : refused) += 1;
    }
    EXPECT_GE(taken, 30);
    EXPECT_GE(refused, 100);

    // Each stored ID typed with each letter in a form of its own fold (ß as
    // SS or ss, ẞ as ß, İ as i and a dot above) names that user.
    for (const LetterIds& s : stored) {
        for (int n = 0; n < 5; ++n) {
            QString typed;
            for (const qsizetype l : s) {
                QStringList own;
                for (const QString& f : generatedLetters()[l].forms)
                    if (foldOfText(f) == generatedLetters()[l].fold)
                        own << f;
                typed += own[pick(own.size())];
            }
            SCOPED_TRACE(typed.toStdString() + " for " + written(s).toStdString());
            EXPECT_EQ(password::StoredUserId(conn(), typed), written(s));
        }
    }
}

TEST_F(UserIds, NamesAreUpperCasedOneCharacterForOneAndCheckedAsStored)
{
    const struct {
        const char* why;
        QString lastName;
        const char* says;  // "" when added
        QString stored;
    } cases[] = {
        {"thirty sharp s: thirty characters stored", QString(30, u'ß'), "", QString(30, u'ß')},
        {"forty letters", QString(40, u'x'), "", QString(40, u'X')},
        {"forty-one letters", QString(41, u'x'), "too long", QString()},
        {"a title-setting escape sequence", QStringLiteral("Cruz\u001B]0;owned\u0007"), "control character", QString()},
        {"a line break", QStringLiteral("Cruz\nReyes"), "control character", QString()},
        {"a right-to-left override", QStringLiteral("SOTNAS\u202ESANTOS"),
         "The last name (--last) holds the format character U+202E", QString()},
        {"a zero-width space", QStringLiteral("SAN\u200BTOS"), "format character U+200B", QString()},
        {"a line separator", QStringLiteral("PENA\u2028X"),
         "The last name (--last) holds the line separator U+2028, which would break it over two lines.", QString()},
        {"a paragraph separator", QStringLiteral("PENA\u2029X"), "the paragraph separator U+2029", QString()},
        // What shows nothing is refused as in an ID, so two names never read alike.
        {"a Hangul filler", QStringLiteral("A\u3164B"),
         "The last name (--last) holds the character U+3164, which does not show.", QString()},
        {"a Hangul choseong filler", QStringLiteral("SAN\u115FTOS"), "the character U+115F, which does not show",
         QString()},
        {"a combining grapheme joiner", QStringLiteral("SAN\u034FTOS"), "the character U+034F, which does not show",
         QString()},
        {"a variation selector", QStringLiteral("SANTOS\uFE0F"), "the character U+FE0F, which does not show", QString()},
        {"what could not be read", QStringLiteral("SAN\uFFFDTOS"),
         "The last name (--last) holds U+FFFD, which stands where what was given could not be read as text", QString()},
        {"a Hangul letter beside the filler's, which shows", QStringLiteral("\u314E\u314F"), "",
         QStringLiteral("\u314E\u314F")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString id = QStringLiteral("N%1").arg(++n);
        const QString said = add(id, c.lastName);
        if (*c.says != '\0') {
            EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
            continue;
        }
        EXPECT_EQ(said, QString());
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Lastname FROM password.tbpasswordmain WHERE employeeid = ?"), {id})
                      .toString(),
                  c.stored);
    }
}

TEST_F(UserIds, EveryPathNamesTheSameUserByATypedId)
{
    for (const char* id : {"ñ01", "abc", "ß01", "İ01"})
        ASSERT_EQ(add(QString::fromUtf8(id)), QString()) << id;
    // Two IDs one by the rule, written before it: each is reached as
    // stored, and a third spelling reaches neither.
    insertDirectly(QStringLiteral("xy1"));
    insertDirectly(QStringLiteral("XY1"));

    const struct {
        QString typed;
        QString user;  // the stored ID it names; "" for nobody
    } cases[] = {
        {QStringLiteral("ñ01"), QStringLiteral("ñ01")},
        {QStringLiteral("Ñ01"), QStringLiteral("ñ01")},
        {QStringLiteral(" n\u030301 "), QStringLiteral("ñ01")},
        {QStringLiteral("ABC"), QStringLiteral("abc")},
        {QStringLiteral("aBc"), QStringLiteral("abc")},
        {QStringLiteral("ß01"), QStringLiteral("ß01")},
        {QStringLiteral("ss01"), QStringLiteral("ß01")},
        {QStringLiteral("SS01"), QStringLiteral("ß01")},
        {QStringLiteral("\u1E9E01"), QStringLiteral("ß01")},
        {QStringLiteral("İ01"), QStringLiteral("İ01")},
        {QStringLiteral("i\u030701"), QStringLiteral("İ01")},
        {QStringLiteral("i01"), QString()},
        {QStringLiteral("xy1"), QStringLiteral("xy1")},
        {QStringLiteral("XY1"), QStringLiteral("XY1")},
        {QStringLiteral("Xy1"), QString()},
        {QStringLiteral("N01"), QString()},
    };
    const QString wire = clinical_area::EncipherAccessCode(kCipher, QStringLiteral("5793"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const bool somebody = !c.user.isEmpty();
        EXPECT_EQ(password::StoredUserId(conn(), c.typed), c.user);

        // The login, with the named user's password: that user's session.
        QString as;
        EXPECT_EQ(logIn(c.typed, passwordOf(somebody ? c.user : c.typed), &as),
                  somebody ? CurrentUser::LoginResult::Accepted : CurrentUser::LoginResult::WrongPassword);
        EXPECT_EQ(as, c.user);

        // The access check answers with the ID as stored, which the audit names.
        const RowSet checked = clinical_area::spPT_CheckUserAccess(conn(), c.typed, wire);
        EXPECT_EQ(checked.rowCount(), somebody ? 1 : 0);
        if (somebody) {
            EXPECT_EQ(checked.text(0, QStringLiteral("EmployeeID")), c.user);
        }

        if (!somebody) {
            EXPECT_THROW(setup::SetUserActive(conn(), c.typed, false), DbError);
            EXPECT_THROW(setup::SetUserSecrets(conn(), c.typed, QStringLiteral("Other-pw-1"), QStringLiteral("86"),
                                               HashCost::Minimal),
                         DbError);
            EXPECT_THROW(clinical_area::spPT_SaveUserRights(conn(), c.typed, QStringLiteral("|7"), QStringLiteral("SETUP")),
                         DbError);
            continue;
        }
        // Disabled and enabled by the typed ID.
        EXPECT_EQ(setup::SetUserActive(conn(), c.typed, false), c.user);
        EXPECT_EQ(logIn(c.user, passwordOf(c.user)), CurrentUser::LoginResult::Inactive);
        EXPECT_EQ(setup::SetUserActive(conn(), c.typed, true), c.user);
        // New secrets by the typed ID reach that user.
        EXPECT_EQ(setup::SetUserSecrets(conn(), c.typed, passwordOf(c.user), QStringLiteral("5793"), HashCost::Minimal),
                  c.user);
        EXPECT_EQ(logIn(c.user, passwordOf(c.user)), CurrentUser::LoginResult::Accepted);
        // Rights saved by the typed ID are that user's.
        clinical_area::spPT_SaveUserRights(conn(), c.typed, QStringLiteral("|7"), QStringLiteral("SETUP"));
        EXPECT_EQ(clinical_area::SavedUserRightsRow(conn(), c.user).text(0, QStringLiteral("EmployeeRights")),
                  QStringLiteral("|7"));
        EXPECT_EQ(clinical_area::SavedUserRightsRow(conn(), c.typed).text(0, QStringLiteral("EmployeeID")), c.user);
        // The rights editor's search lists the user for the typed ID.
        const RowSet found = clinical_area::spPT_SearchPTUsers(conn(), QStringLiteral("24"), c.typed);
        QStringList codes;
        for (int r = 0; r < found.rowCount(); ++r)
            codes << found.text(r, QStringLiteral("Employee Code"));
        EXPECT_TRUE(codes.contains(c.user)) << codes.join(u' ').toStdString();
        // The logs of the user are found by the typed ID.
        clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("WS1"), c.user, QStringLiteral("LogIn:"),
                                       QDateTime::currentDateTime(), QString());
        const RowSet logins = clinical_area::sp_PT_Search_User(conn(), QStringLiteral("1"), c.typed, QString());
        ASSERT_GE(logins.rowCount(), 1);
        EXPECT_EQ(logins.text(0, QStringLiteral("EmployeeID")), c.user);
        clinical_area::spSaveUserLogs(conn(), QStringLiteral("PT"), c.user, QStringLiteral("Saved a charge"));
        const RowSet audit = clinical_area::LoadUserLogs(conn(), QDate::currentDate().addDays(-1),
                                                         QDate::currentDate().addDays(1), QStringLiteral("PT"), c.typed);
        ASSERT_GE(audit.rowCount(), 1);
        EXPECT_EQ(audit.text(0, QStringLiteral("EmployeeID")), c.user);
    }
    // Naming several users, the set-up says which.
    try {
        setup::SetUserActive(conn(), QStringLiteral("Xy1"), false);
        ADD_FAILURE() << "disabled";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("XY1, xy1"))) << e.message().toStdString();
    }
}

} // namespace

namespace {

// Finding the user an ID names reads no user's ID but those of the key it
// has: the work is one whether the ID is typed as stored, in another case,
// or is nobody's, so its time tells nothing. Rows the program has not keyed
// (another system's) are still found, in any case.
TEST_F(UserIds, AUserIsFoundThroughAnIndexWhateverTheIdTyped)
{
    ASSERT_EQ(add(QStringLiteral("abc")), QString());
    insertDirectly(QStringLiteral("XYZ"));  // by another system: no key of its own
    const struct {
        const char* why;
        QString typed;
        QString user;
    } cases[] = {
        {"as stored", QStringLiteral("abc"), QStringLiteral("abc")},
        {"in another case", QStringLiteral("ABC"), QStringLiteral("abc")},
        {"nobody's", QStringLiteral("ZZ-NOBODY"), QString()},
        {"another system's row, in another case", QStringLiteral("xyz"), QStringLiteral("XYZ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QString found;
        const QStringList plans = plansOf([&] { found = password::StoredUserId(conn(), c.typed); });
        EXPECT_EQ(found, c.user);
        ASSERT_FALSE(plans.isEmpty());
        EXPECT_EQ(passesOverEveryUser(plans).join(u'\n').toStdString(), "") << plans.join(u'\n').toStdString();
    }
}

// A row whose ID another system changed keeps the key of its old ID: the key
// only points the way. The old ID, in any case, names nobody; the new one
// names the row in any case; and the next user the set-up adds keys it anew.
TEST_F(UserIds, ARowRenamedByAnotherSystemAnswersToItsNewIdOnly)
{
    ASSERT_EQ(add(QStringLiteral("abc")), QString());
    conn().exec(QStringLiteral("UPDATE password.tbpasswordmain SET employeeid = 'DEF' WHERE employeeid = 'abc'"));
    conn().exec(QStringLiteral("UPDATE password.tbPasswordDept SET employeeid = 'DEF' WHERE employeeid = 'abc'"));
    const auto answers = [&] {
        QStringList named;
        for (const char* typed : {"abc", "ABC", "DEF", "def"})
            named << password::StoredUserId(conn(), QString::fromLatin1(typed));
        return named.join(u',');
    };
    EXPECT_EQ(answers(), QStringLiteral(",,DEF,DEF"));
    ASSERT_EQ(add(QStringLiteral("ghi")), QString());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT EmployeeIdKey FROM password.tbpasswordmain WHERE employeeid = 'DEF'"))
                  .toString(),
              QStringLiteral("def"));
    EXPECT_EQ(answers(), QStringLiteral(",,DEF,DEF"));
}

// A user stored before an upgrade: its ID, the key stored with it ("" in a
// version that kept none), the key the upgrade gives it, and how another
// case or form of it is typed.
struct StoredBefore {
    QString id, oldKey, key, typed;
};

// Upgrades a database of the version `from` holding those users; each is
// keyed anew and found as typed.
void expectKeyedAnewByTheUpgrade(int from, std::initializer_list<StoredBefore> stored)
{
    testkit::EmptyDatabase empty;
    auto conn = Connection::open(ConnectionSetting::parse(empty.settingText(), QStringLiteral("test")));
    ASSERT_EQ(upgradeSchema(*conn, from), from);
    for (const StoredBefore& s : stored)
        if (s.oldKey.isEmpty())
            conn->exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname) "
                                      "VALUES (?, 'OLDER', 'USER')"),
                       {s.id});
        else
            conn->exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, "
                                      "EmployeeIdKey, KeyedEmployeeId) VALUES (?, 'OLDER', 'USER', ?, ?)"),
                       {s.id, s.oldKey, s.id});

    EXPECT_EQ(upgradeSchema(*conn), latestSchemaVersion());
    for (const StoredBefore& s : stored) {
        SCOPED_TRACE(s.id.toStdString());
        EXPECT_EQ(conn->scalar(QStringLiteral("SELECT EmployeeIdKey FROM password.tbpasswordmain "
                                              "WHERE employeeid = ? AND KeyedEmployeeId = employeeid"),
                               {s.id})
                      .toString(),
                  s.key);
        EXPECT_EQ(password::StoredUserId(*conn, s.typed), s.id);
    }
}

// A database of the version before keys were kept: its users are keyed by
// the upgrade, and each is found as before, in any case.
TEST(UserIdKeys, TheUpgradeKeysTheUsersStoredBefore)
{
    expectKeyedAnewByTheUpgrade(11, {
                                        {QStringLiteral("abc"), {}, QStringLiteral("abc"), QStringLiteral("ABC")},
                                        {QStringLiteral("XY1"), {}, QStringLiteral("xy1"), QStringLiteral("xy1")},
                                        {QStringLiteral("Ñ01"), {}, QStringLiteral("ñ01"), QStringLiteral("ñ01")},
                                        {QStringLiteral("1001 "), {}, QStringLiteral("1001"), QStringLiteral("1001")},
                                    });
}

// A database whose keys were made one character for one (ß kept, İ kept):
// the upgrade keys every row anew, so each is found in any full case of it.
TEST(UserIdKeys, TheUpgradeKeysAnewWhatWasKeyedOneCharacterForOne)
{
    expectKeyedAnewByTheUpgrade(
        12, {
                {QStringLiteral("ß01"), QStringLiteral("ß01"), QStringLiteral("ss01"), QStringLiteral("SS01")},
                {QStringLiteral("\u1E9E02"), QStringLiteral("ß02"), QStringLiteral("ss02"), QStringLiteral("ss02")},
                {QStringLiteral("İ03"), QStringLiteral("İ03"), QStringLiteral("i\u030703"), QStringLiteral("i\u030703")},
                {QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("ABC")},
            });
}

} // namespace
