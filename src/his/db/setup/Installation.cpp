/*
 * Sets up a database for the rehabilitation department and its users. It refuses a database
 * holding the demo, puts counters, the rights catalogue and the hospital-info row in place, stores
 * the hospital's details and administration password, and adds, lists, re-keys and enables or
 * disables users. Each writing call first asks a *Refusal function for a message (empty when the
 * input is fine) and throws DbError with it before anything is written. The hospital-level writes
 * and AddUser then run in a transaction that starts with PrepareHospital, so they also work on a
 * database that has just been made. User IDs are kept in the form password::UserIdAsStored gives,
 * and typed IDs are resolved to it.
 */
#include "his/db/setup/Installation.h"
#include "his/db/ColumnCatalogue.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/HospitalTables.h"
#include "his/db/Schema.h"
#include "his/db/ServerOf.h"
#include "his/db/demo/DemoHospital.h"
#include "his/db/demo/DemoSecrets.h"
#include "his/db/procedures/build_file/BuildLog.h"
#include "his/db/procedures/clinical_area/Rights.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/db/procedures/password/Typing.h"
#include "his/db/procedures/password/UserIds.h"
#include "his/db/setup/Counters.h"
#include "his/servercommands/Utf8Commands.h"

namespace his::db::setup {

using his::dbsetting::ConnectionSetting;
using his::dbsetting::Engine;
using his::servercommands::MakeUtf8DatabaseCommand;
using his::servercommands::ServerForCommands;
using his::servercommands::WhoRunsThem;

namespace {

using password::Box;

// Who the set-up's changes are logged under, and the department's code in
// the build-file log.
const QString kSetUp = QStringLiteral("SETUP");
const QString kDepartment = QStringLiteral("PT");

// Throws the first refusal, the password's before the access code's; callers run it before hashing
// or opening a transaction, so a refused secret writes nothing.
void refuseSecrets(const QString& password, const QString& accessCode)
{
    for (const QString& refusal : {SecretRefusal(password, QStringLiteral("password"), SecretKind::Password),
                                   SecretRefusal(accessCode, QStringLiteral("access code"), SecretKind::AccessCode)})
        if (!refusal.isEmpty())
            throw DbError(refusal);
}

// Upper case one character for one, as the program's boxes type it: a
// name keeps its length (ß stays ß, where QString::toUpper makes SS).
QString upperCased(const QString& text)
{
    // Works on code points so that a character outside the BMP is upper-cased whole rather than as
    // two surrogate halves; QChar::toUpper maps one code point to one, which keeps the length, so
    // "straße" stays six characters.
    QList<uint> characters = text.toUcs4();
    for (uint& c : characters)
        c = QChar::toUpper(char32_t(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), characters.size());
}

// A text the set-up is given with an option, for a column.
struct OptionText {
    QString what;    // "hospital's name"
    QString option;  // "--name", which the messages name
    QString stored;  // as it will be stored
    // Together with column, the keys by which ColumnCatalogue finds the column whose length limit
    // applies.
    const char* table;
    const char* column;
};

// Whether a text may hold characters that show nothing: a name may not,
// since two names would read alike (the rule of the IDs); a hospital's
// details may, as a direction mark a name in two scripts needs.
enum class UnseenCharacters { Taken, Refused };

// Why the text cannot be stored as it will be ("" when it can): a control
// character, a line or paragraph separator (U+2028, U+2029), a character
// that shows nothing where refused, what was given but could not be read
// (password::UnseenCharacter), or more characters than the column holds.
QString optionRefusal(const OptionText& text, UnseenCharacters unseen = UnseenCharacters::Taken)
{
    // Gives, for example, "hospital's name (--name)", which every message below names.
    const QString what = QStringLiteral("%1 (%2)").arg(text.what, text.option);
    // Line and paragraph separators are looked for first, so that they get their own message
    // naming the code point.
    for (const char32_t c : text.stored.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            return QStringLiteral("The %1 holds the %2 separator %3, which would break it over two lines.")
                .arg(what, category == QChar::Separator_Line ? QStringLiteral("line") : QStringLiteral("paragraph"),
                     password::CodePoint(c));
    }
    // Box::Login's rule on characters applies to every option text, the hospital's details
    // included.
    if (const QString c = password::FirstCharacterNotTaken(text.stored, Box::Login); !c.isEmpty())
        return QStringLiteral("The %1 holds %2.").arg(what, c);
    // With Taken, only password::kUnread is refused among unseen characters; with Refused, any
    // character UnseenCharacter names is refused.
    for (const char32_t c : text.stored.toUcs4())
        if (unseen == UnseenCharacters::Refused || c == password::kUnread)
            if (const QString unseenOne = password::UnseenCharacter(c); !unseenOne.isEmpty())
                return QStringLiteral("The %1 holds %2.").arg(what, unseenOne);
    // The length is checked last and only when the catalogue knows the column; a column it does
    // not know passes.
    const Column* col = ColumnCatalogue::instance().find(QLatin1String(text.table), QLatin1String(text.column));
    return col ? LengthRefusal(*col, text.stored, text.option) : QString();
}

// Every refusal in the list has already been computed before this runs; it returns the first
// non-empty one in the listed order.
QString firstRefusal(std::initializer_list<QString> refusals)
{
    for (const QString& r : refusals)
        if (!r.isEmpty())
            return r;
    return {};
}

QVariant nullWhenBlank(const QString& text)
{
    // Trimmed and upper-cased like the names; a blank text is stored as SQL NULL, not as an empty
    // string.
    return text.trimmed().isEmpty() ? QVariant() : QVariant(upperCased(text.trimmed()));
}

// A user's name as the lists show it: "LAST, FIRST MIDDLE".
const QString kUserName =
    QStringLiteral("TRIM(m.Lastname || ', ' || m.Firstname || ' ' || COALESCE(m.Middlename, ''))");

// Expects the ID exactly as stored in employeeid; used only to name the user in refusal messages.
QString nameOfUser(Connection& conn, const QString& storedId)
{
    return conn.scalar(QStringLiteral("SELECT %1 FROM password.tbpasswordmain m WHERE m.employeeid = ?").arg(kUserName),
                       {storedId})
        .toString();
}

// The codes a new user's rights are given from: the catalogue's active
// ones, or those PrepareHospital puts in an empty catalogue.
QStringList catalogueCodes(Connection& conn)
{
    QStringList codes;
    const RowSet active = clinical_area::ActiveUserSettings(conn);
    for (int r = 0; r < active.rowCount(); ++r)
        codes << active.text(r, QStringLiteral("ItemID")).trimmed();
    // Only a table with no rows at all falls back to the new catalogue's codes; a catalogue that
    // has rows but none active gives an empty list, so RightsRefusal then refuses every right.
    if (codes.isEmpty() && conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_UserSettings")).toLongLong() == 0)
        return NewCatalogueCodes();
    return codes;
}

QStringList trimmedCodes(const QStringList& rights)
{
    QStringList codes;
    for (const QString& code : rights)
        codes << code.trimmed();
    return codes;
}

// The text of a one-character difference between two IDs of one length,
// for a message (" (U+0410 where A001 has U+0041)"); "" otherwise.
QString differenceBetween(const QString& id, const QString& other)
{
    // Compares code points, so a character outside the BMP counts as one position.
    const QList<uint> a = id.toUcs4(), b = other.toUcs4();
    // IDs of different lengths have no single position to name, so they give "".
    if (a.size() != b.size())
        return {};
    // Only the first differing position is named, even where several differ.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return QStringLiteral(" (%1 where %2 has %3)")
                .arg(password::CodePoint(char32_t(a[i])), other, password::CodePoint(char32_t(b[i])));
    return {};
}

// Why a new ID may not be added beside a stored one it looks like, naming
// the case forms that look alike where the IDs as written do not.
QString lookAlikeRefusal(Connection& conn, const QString& id, const password::LookAlikeId& alike)
{
    const QString whose =
        QStringLiteral("The ID %1 looks like %2, the ID of %3").arg(id, alike.stored, nameOfUser(conn, alike.stored));
    // When neither ID changes in its case form, the IDs as written look alike, and only the
    // differing character is named.
    if (alike.form == id && alike.storedForm == alike.stored)
        return whose
               + QStringLiteral("%1: lists and logs would show one for the other. Choose another ID.")
                     .arg(differenceBetween(id, alike.stored));
    // Otherwise the case form is named together with the ID it belongs to, so the message shows
    // why two IDs that are unlike as written still collide.
    const QString form =
        alike.form == id ? id : QStringLiteral("%1, which would log in as %2,").arg(alike.form, id);
    const QString storedForm = alike.storedForm == alike.stored
                                   ? alike.stored
                                   : QStringLiteral("%1, which logs in as %2").arg(alike.storedForm, alike.stored);
    return whose
           + QStringLiteral(", in another case: %1 reads as %2%3. The login would take one for the other. Choose "
                            "another ID.")
                 .arg(form, storedForm, differenceBetween(alike.form, alike.storedForm));
}

} // namespace

// Checks in this order and returns the first refusal: blank, a character the box does not take,
// length, a demo secret, a short password, and an access code with blanks at either end.
QString SecretRefusal(const QString& secret, const QString& what, SecretKind kind)
{
    const Box box = kind == SecretKind::Password ? Box::Login : Box::AccessCode;
    const QString where = kind == SecretKind::Password ? QStringLiteral("a password box")
                                                       : QStringLiteral("the access-code dialog");
    // Blanks alone (spaces, tabs) are as good as no secret.
    if (secret.trimmed().isEmpty())
        return QStringLiteral("The %1 is empty or blank.").arg(what);
    // A secret that cannot be typed back would lock its user out.
    if (const QString c = password::FirstCharacterNotTaken(secret, box); !c.isEmpty())
        return QStringLiteral("The %1 holds %2, which %3 does not take; choose another.").arg(what, c, where);
    // The upper limit counts UTF-16 units (QString::size), so a character outside the BMP counts
    // as two here; the password minimum below counts code points.
    if (secret.size() > password::kLongestBoxText)
        return QStringLiteral("The %1 is longer than the %2 characters %3 takes; choose a shorter one.")
            .arg(what)
            .arg(password::kLongestBoxText)
            .arg(where);
    // Typed at the log-in with another case or a blank more, a public secret
    // is as good as given away.
    const demo::DemoOptions demo;
    // Compared trimmed and regardless of case, so the demo's password typed in capitals with a
    // trailing space is still refused.
    for (const QString& known : {demo.loginPassword, demo.accessCode, demo.gatePassword})
        if (secret.trimmed().compare(known, Qt::CaseInsensitive) == 0)
            return QStringLiteral("The %1 is one of the demo's public secrets; choose another.").arg(what);
    // The minimum length applies only to passwords, not to access codes.
    if (kind == SecretKind::Password && secret.toUcs4().size() < kMinimumPasswordLength)
        return QStringLiteral("The %1 is shorter than %2 characters; choose a longer one.")
            .arg(what)
            .arg(kMinimumPasswordLength);
    // Only access codes are refused for blanks at either end; a password passed the earlier checks
    // with its blanks kept.
    if (kind == SecretKind::AccessCode && secret != secret.trimmed())
        return QStringLiteral("The %1 begins or ends with a blank, which the access-code dialog's check trims "
                              "away; choose one without.")
            .arg(what);
    return {};
}

QString NoUserOfTheDepartment(const QString& id)
{
    // The ID is trimmed for the message only.
    return QStringLiteral("No user of the department has the ID %1.").arg(id.trimmed());
}

bool HoldsNoTablesYet(const ConnectionSetting& setting)
{
    // An SQLite database is judged by its folder being empty; a PostgreSQL one is opened for
    // reading and must hold none of the known tables.
    if (setting.engine == Engine::SQLite)
        return CheckDatabaseFolder(setting.folder).state == FolderCheck::State::Empty;
    return existingTables(*Connection::open(setting, Connection::OpenFor::Reading)).isEmpty();
}

void RequireRoomForTables(const ConnectionSetting& setting)
{
    // An embedded database's folder is judged by its files, without opening it.
    if (setting.engine == Engine::PostgreSQL)
        RequireRoomForHospitalTables(*Connection::open(setting));
}

void RefuseDemo(Connection& conn)
{
    // A database without the demo hospital passes silently.
    if (!demo::HoldsDemoHospital(conn))
        return;
    const QString refusal = QStringLiteral(
        "This database holds the demo hospital, whose users and secrets are public: it is not set up for real use. "
        "Start from an empty one and run rehabmed-setup on it: an empty folder (sqlite:FOLDER) or a new PostgreSQL "
        "database in UTF-8, named in the setting");
    // With SQLite the message only points to the README's step, with no server command.
    if (conn.engine() == Engine::SQLite)
        throw DbError(refusal + QStringLiteral(" (the README's first step on a PostgreSQL server)."));
    // A new database beside the demo's, owned by the role the setting logs
    // in as, which makes the program's tables in it.
    const QString name = conn.scalar(QStringLiteral("SELECT current_database()")).toString();
    const QString owner = conn.scalar(QStringLiteral("SELECT current_user")).toString();
    // Proposes a name other than the current database's: "hospital_new" when the current one is
    // "hospital", otherwise "hospital".
    const QString made = name == QLatin1String("hospital") ? QStringLiteral("hospital_new") : QStringLiteral("hospital");
    const ServerForCommands server = ServerOf(conn);
    // The message ends, after a line break, with the server command that makes that UTF-8 database
    // owned by the current role.
    throw DbError::shownAsWritten(refusal + QStringLiteral(". ") + WhoRunsThem(server) + u'\n'
                                  + MakeUtf8DatabaseCommand(server, owner, made));
}

// One code per entry of ProgramRights, numbered from 1 in the same order, so code "i+1" names
// ProgramRights()[i]; three rights give "1", "2", "3".
QStringList NewCatalogueCodes()
{
    QStringList codes;
    for (int i = 0; i < clinical_area::ProgramRights().size(); ++i)
        codes << QString::number(i + 1);
    return codes;
}

// Adds only what is missing, so callers may run it before every write: counters go in with their
// defaults, the catalogue is filled only when empty, and info row 1 is added only when absent.
void PrepareHospital(Connection& conn)
{
    conn.transaction([&] {
        RefuseDemo(conn);
        PutCountersInPlace(conn, CounterStarts{});
        // The catalogue is filled only when it has no rows at all; a catalogue that has rows is
        // left as it is.
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_UserSettings")).toLongLong() == 0) {
            const QStringList codes = NewCatalogueCodes();
            for (int i = 0; i < codes.size(); ++i)
                conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserSettings (ItemID, Description, Status) "
                                         "VALUES (?, ?, 'A')"),
                          {codes[i], clinical_area::ProgramRights()[i]});
        }
        // Makes sure row 1 exists, with an empty ClientName, so that the later updates on RowNo =
        // 1 have a row to change.
        conn.exec(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (RowNo, ClientName) VALUES (1, '') "
                                 "ON CONFLICT DO NOTHING"));
    });
}

QString HospitalDetailsRefusal(const HospitalDetails& details)
{
    // A null name means the option was not given and passes; a name given but blank is refused.
    if (!details.name.isNull() && details.name.trimmed().isEmpty())
        return QStringLiteral("The hospital's name is empty.");
    if (details.name.trimmed().compare(demo::kDemoHospitalName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("That is the demo hospital's name; give the hospital's own.");
    const char* const table = "patient_data.tbHospitalInfo";
    // Each detail is checked trimmed, as it will be stored; unseen characters are allowed here,
    // unlike in user names.
    return firstRefusal(
        {optionRefusal({QStringLiteral("hospital's name"), QStringLiteral("--name"), details.name.trimmed(), table,
                        "Company"}),
         optionRefusal({QStringLiteral("hospital's address"), QStringLiteral("--address"), details.address.trimmed(),
                        table, "Address1"}),
         optionRefusal({QStringLiteral("hospital's phone"), QStringLiteral("--phone"), details.phone.trimmed(), table,
                        "PhoneNum"})});
}

void SetHospitalDetails(Connection& conn, const HospitalDetails& details)
{
    // Refused before the transaction opens, so a bad detail writes nothing, not even the counters.
    if (const QString refusal = HospitalDetailsRefusal(details); !refusal.isEmpty())
        throw DbError(refusal);
    conn.transaction([&] {
        PrepareHospital(conn);
        // A null value (option not given) leaves its column as it is; a given value is stored
        // trimmed but, unlike the users' names, not upper-cased.
        const auto set = [&](const char* column, const QString& value) {
            if (!value.isNull())
                conn.exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET %1 = ? WHERE RowNo = 1")
                              .arg(QLatin1String(column)),
                          {value.trimmed()});
        };
        set("Company", details.name);
        set("Address1", details.address);
        set("PhoneNum", details.phone);
    });
}

HospitalDetails ReadHospitalDetails(Connection& conn)
{
    const RowSet row = conn.query(
        QStringLiteral("SELECT Company, Address1, PhoneNum FROM patient_data.tbHospitalInfo ORDER BY RowNo LIMIT 1"));
    // With no info row, all three details come back as empty strings, not nulls.
    if (row.isEmpty())
        return {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
    return {row.text(0, QStringLiteral("Company")), row.text(0, QStringLiteral("Address1")),
            row.text(0, QStringLiteral("PhoneNum"))};
}

void SetAdministrationPassword(Connection& conn, const QString& password, HashCost cost)
{
    if (const QString refusal = SecretRefusal(password, QStringLiteral("administration password"), SecretKind::Password);
        !refusal.isEmpty())
        throw DbError(refusal);
    const QString hash = HashSecret(password, cost);
    conn.transaction([&] {
        PrepareHospital(conn);
        // Targets the lowest RowNo, whatever its number; PrepareHospital has just made sure that
        // at least row 1 exists.
        conn.exec(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET OPDPasswordHash = ? WHERE RowNo = "
                                 "(SELECT MIN(RowNo) FROM patient_data.tbHospitalInfo)"),
                  {hash});
    });
}

// Runs only the checks that need no database: the ID's form, both names present, no empty right
// code, each name's characters and length as stored (trimmed, upper-cased, unseen characters
// refused), and the length of the saved rights text.
QString NewUserRefusal(const NewUser& user)
{
    if (const QString refusal = password::UserIdRefusal(user.id); !refusal.isEmpty())
        return refusal;
    if (user.lastName.trimmed().isEmpty() || user.firstName.trimmed().isEmpty())
        return QStringLiteral("The user needs a last and a first name.");
    // For example, "1,,3" gives an empty code between the commas and is refused.
    for (const QString& code : user.rights)
        if (code.trimmed().isEmpty())
            return QStringLiteral("A right given is empty (two commas together, or one at either end): give the "
                                  "rights' codes separated by single commas, as 1,3,4.");
    const char* const table = "password.tbpasswordmain";
    const auto named = [&](const char* what, const char* option, const QString& text, const char* column) {
        return optionRefusal({QLatin1String(what), QLatin1String(option), upperCased(text.trimmed()), table, column},
                             UnseenCharacters::Refused);
    };
    if (const QString refusal =
            firstRefusal({named("last name", "--last", user.lastName, "Lastname"),
                          named("first name", "--first", user.firstName, "Firstname"),
                          named("middle name", "--middle", user.middleName, "Middlename"),
                          named("position", "--position", user.position, "Position")});
        !refusal.isEmpty())
        return refusal;
    const Column* rights = ColumnCatalogue::instance().find(QStringLiteral("clinical_area.tbPT_UserRights"),
                                                            QStringLiteral("EmployeeRights"));
    // Checks the length of the text SavedRightsText will store from the trimmed codes, not the
    // codes as typed.
    return LengthRefusal(*rights, clinical_area::SavedRightsText(trimmedCodes(user.rights)), QStringLiteral("--rights"));
}

QString RightsRefusal(const QStringList& rights, const QStringList& catalogue)
{
    // Codes are trimmed before the lookup: with catalogue "1", "2", "3", the right " 4" is refused
    // as 4.
    for (const QString& code : rights)
        if (!catalogue.contains(code.trimmed()))
            return QStringLiteral("There is no right %1; the rights are %2.")
                .arg(code.trimmed(), catalogue.join(QStringLiteral(", ")));
    return {};
}

QString AddUserRefusal(Connection& conn, const NewUser& user)
{
    const QString id = password::UserIdAsStored(user.id);
    // An exact match is plainly taken; otherwise the login's folding would map the new ID onto the
    // listed users, and the message names them all.
    if (const QStringList taken = password::UsersAnsweringTo(conn, id); !taken.isEmpty())
        return taken.front() == id ? QStringLiteral("The ID %1 is taken.").arg(id)
                                   : QStringLiteral("The ID %1 is taken: the login takes it for user %2.")
                                         .arg(id, taken.join(QStringLiteral(", ")));
    if (const QList<password::LookAlikeId> alike = password::UserIdsLookingLike(conn, id); !alike.isEmpty())
        return lookAlikeRefusal(conn, id, alike.front());
    return RightsRefusal(user.rights, catalogueCodes(conn));
}

// Order: the checks that need no database, the secrets, hashing, then one transaction that
// prepares the hospital, re-checks against the database and writes the user, the department link,
// the rights and the log entry.
void AddUser(Connection& conn, const NewUser& user, HashCost cost)
{
    if (const QString refusal = NewUserRefusal(user); !refusal.isEmpty())
        throw DbError(refusal);
    refuseSecrets(user.password, user.accessCode);
    const QString id = password::UserIdAsStored(user.id);
    const QString passwordHash = HashSecret(user.password, cost);
    const QString accessCodeHash = HashSecret(user.accessCode, cost);
    conn.transaction([&] {
        PrepareHospital(conn);
        // The database checks run inside the transaction, after PrepareHospital has filled an
        // empty catalogue, so the rights are checked against the codes that are stored.
        if (const QString refusal = AddUserRefusal(conn, user); !refusal.isEmpty())
            throw DbError(refusal);
        const QStringList codes = trimmedCodes(user.rights);
        // Names are stored trimmed and upper-cased, the same text NewUserRefusal checked.
        conn.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Middlename, "
                                 "Position, PasswordHash, AccessCodeHash, Status) VALUES (?, ?, ?, ?, ?, ?, ?, 'A')"),
                  {id, upperCased(user.lastName.trimmed()), upperCased(user.firstName.trimmed()),
                   nullWhenBlank(user.middleName), nullWhenBlank(user.position), passwordHash, accessCodeHash});
        // The link to the department is what ListUsers and RequireUserOfTheDepartment look for.
        conn.exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES (?, ?)"),
                  {id, clinical_area::kRehabilitationPasswordDept});
        clinical_area::spPT_SaveUserRights(conn, id, clinical_area::SavedRightsText(codes), kSetUp);
        build_file::spBuild_LogUserUpdate(conn, kSetUp, kDepartment,
                                          QStringLiteral("SAVE/EDIT USER RIGHTS; EMPLOYEEID:") + id);
        password::KeyUserIds(conn);
    });
}

QString RequireUserOfTheDepartment(Connection& conn, const QString& id)
{
    // Resolves the typed ID to a stored employeeid, or throws the department's "no user" message.
    const QString employee = password::RequireStoredUserId(conn, id, NoUserOfTheDepartment(id));
    if (conn.query(QStringLiteral("SELECT 1 FROM password.tbPasswordDept WHERE employeeid = ? AND DeptCode = ?"),
                   {employee, clinical_area::kRehabilitationPasswordDept})
            .isEmpty())
        throw DbError(NoUserOfTheDepartment(id));
    // An ID typed in another case than stored names its user by the login's
    // folding alone; where it also looks like another user's ID, which of
    // the two was meant is not sure.
    const QString typed = password::UserIdAsStored(id);
    // The look-alike check runs only when the stored ID differs from the typed one, that is, when
    // the login's case folding chose the user.
    if (employee != typed)
        if (const QList<password::LookAlikeId> alike = password::UserIdsLookingLike(conn, typed); !alike.isEmpty())
            throw DbError(QStringLiteral("The ID %1 is user %2's in another case, but it also looks like %3, the ID of "
                                         "%4: give the ID of the user meant as it is stored (%2 or %3).")
                              .arg(typed, employee, alike.front().stored, nameOfUser(conn, alike.front().stored)));
    return employee;
}

namespace {

// Changes the row of the department's user the typed ID names; refuses an
// ID that names no user of the department, or several users.
QString changeUser(Connection& conn, const QString& id, const QString& assignments, const QVariantList& values)
{
    // The lookup and the update share one transaction and return the stored ID; unlike the other
    // writes, this does not run PrepareHospital.
    return conn.transaction([&] {
        const QString employee = RequireUserOfTheDepartment(conn, id);
        // The assignments are pasted into the SQL; their values are bound in the order of their
        // placeholders, followed by the employee ID for the WHERE clause.
        conn.exec(QStringLiteral("UPDATE password.tbpasswordmain SET ") + assignments
                      + QStringLiteral(" WHERE employeeid = ?"),
                  values + QVariantList{employee});
        return employee;
    });
}

} // namespace

QString SetUserSecrets(Connection& conn, const QString& id, const QString& password, const QString& accessCode,
                       HashCost cost)
{
    // Both secrets are checked and hashed before the transaction opens; they are always replaced
    // together.
    refuseSecrets(password, accessCode);
    return changeUser(conn, id, QStringLiteral("PasswordHash = ?, AccessCodeHash = ?"),
               {HashSecret(password, cost), HashSecret(accessCode, cost)});
}

RowSet ListUsers(Connection& conn)
{
    // Lists only users linked to the department; a user without a rights row shows "" as Rights,
    // and any status other than "A" shows as disabled.
    return conn.query(
        QStringLiteral("SELECT m.employeeid AS ID, %1 AS Name, "
                       "CASE WHEN m.Status = 'A' THEN 'active' ELSE 'disabled' END AS Status, "
                       "COALESCE(r.EmployeeRights, '') AS Rights "
                       "FROM password.tbpasswordmain m "
                       "JOIN password.tbPasswordDept d ON d.employeeid = m.employeeid AND d.DeptCode = ? "
                       "LEFT JOIN clinical_area.tbPT_UserRights r ON r.EmployeeID = m.employeeid "
                       "ORDER BY m.employeeid")
            .arg(kUserName),
        {clinical_area::kRehabilitationPasswordDept});
}

QString SetUserActive(Connection& conn, const QString& id, bool active)
{
    // Stores "A" for active and "I" otherwise.
    return changeUser(conn, id, QStringLiteral("Status = ?"), {active ? QStringLiteral("A") : QStringLiteral("I")});
}

} // namespace his::db::setup
