// The set-up tool on both engines: a command that is refused, or only
// reads, makes and changes nothing; one user per login; and what it prints
// of the database's texts never acts on the terminal.
#include "his/db/Connection.h"
#include "his/db/HospitalTimeZone.h"
#include "his/db/Schema.h"
#include "platform/text/Quoting.h"
#include "testkit/Environment.h"
#include "testkit/TestDatabase.h"
#include "testkit/TimeZone.h"
#include "testkit/TypedIntoShell.h"
#include "tools_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace toolstest;

namespace {

struct SetupTool : ::testing::Test {
    ToolRun setup(const QStringList& args, const QByteArray& input = {})
    {
        return tool(QStringLiteral("rehabmed-setup"), QStringList{db.settingText()} + args, here.path(), input);
    }
    static QStringList addUser(const char* id, const char* rights = "3")
    {
        return {QStringLiteral("add-user"), QString::fromUtf8(id), QStringLiteral("--last"), QStringLiteral("Santos"),
                QStringLiteral("--first"), QStringLiteral("Maria"), QStringLiteral("--rights"), QString::fromUtf8(rights)};
    }
    QTemporaryDir here;
    testkit::EmptyDatabase db;
};

const QByteArray kSecrets = "Pw-2024-ok\nPw-2024-ok\n5793\n5793\n";
const char kNul[] = "Pw-20\0" "24-ok\nPw-20\0" "24-ok\n5793\n5793\n";
const QByteArray kNulInPassword(kNul, sizeof kNul - 1);

// A copy of the system's time-zone folder in which one zone (Asia/Sulu, a
// copy of Manila's) is found that the system's folder does not hold, as a
// workstation's TZDIR may name.
class CopiedZoneFolder {
public:
    CopiedZoneFolder()
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("Asia")));
        EXPECT_TRUE(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Manila"),
                                m_dir.filePath(QStringLiteral("Asia/Sulu"))));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Every set-up command, refused for every reason it gives on every kind of
// database it may meet, leaves the database as it was (its schemas, tables
// and every row; an embedded database's every file), says so in words and
// in words alone: no raw error of the database before them, nothing on the
// standard output. The refusals come before anything is made, or inside the
// command's one transaction, after the tables are made or upgraded (a
// database of the previous version refused after its upgrade).
TEST(SetupToolRefusals, EveryRefusalOfEveryCommandLeavesTheDatabaseAsItWas)
{
    QTemporaryDir here;
    const CopiedZoneFolder copied;
    const QString manila = QStringLiteral("Asia/Manila");
    // The kinds of database, each made once.
    testkit::EmptyDatabase empty, hospital, usedBefore, unusedBefore;
    testkit::TestDatabase demo(true);
    const auto run = [&](const QString& setting, const QStringList& args, const QByteArray& input = {}) {
        return tool(QStringLiteral("rehabmed-setup"), QStringList{setting} + args, here.path(), input);
    };
    ASSERT_EQ(run(hospital.settingText(), {QStringLiteral("hospital"), QStringLiteral("--name"),
                                           QStringLiteral("St. Luke Rehabilitation Center"), QStringLiteral("--time-zone"),
                                           manila})
                  .status,
              0);
    ASSERT_EQ(run(hospital.settingText(), SetupTool::addUser("1001"), kSecrets).status, 0);
    testkit::MakeHospitalBeforeTheZoneWasKept(usedBefore.settingText(), 60);
    {
        auto conn = his::db::Connection::open(
            his::dbsetting::ConnectionSetting::parse(unusedBefore.settingText(), QStringLiteral("test")));
        his::db::upgradeSchema(*conn, testkit::VersionBeforeTheZoneWasKept());
        conn->exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                                  "VALUES ('1001', 'SANTOS', 'MARIA', 'A')"));
        conn->exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES ('1001', '24')"));
    }
    const QString sulu = QStringLiteral("The time-zone folder TZDIR names (%1) holds a zone named \"Asia/Sulu\", but "
                                        "the program's time-zone library reads its zones from /usr/share/zoneinfo alone")
                             .arg(copied.path());
    const QString noZone = QStringLiteral("The hospital database names no time zone yet, and this workstation's cannot "
                                          "be stored as the hospital's: ");
    const QString timesOfNoZone = QStringLiteral("The hospital database names no time zone yet, and holds times stamped "
                                                 "before it kept one (the latest: ");
    const QString notThere = QStringLiteral("cannot be the one the hospital database's times were stamped in");
    const QString demoHeld = QStringLiteral("This database holds the demo hospital");
    const QString noTables = QStringLiteral("holds no tables yet");
    const QString noUser = QStringLiteral("No user of the department has the ID 9999.");
    const QStringList name{QStringLiteral("hospital"), QStringLiteral("--name"), QStringLiteral("St. Luke")};
    const auto withZone = [&](const char* zone) {
        return QStringList{QStringLiteral("hospital"), QStringLiteral("--name"), QStringLiteral("St. Luke"),
                           QStringLiteral("--time-zone"), QString::fromLatin1(zone)};
    };
    const auto of = [](const char* command, const char* id = "9999") {
        return QStringList{QString::fromLatin1(command), QString::fromLatin1(id)};
    };
    const QStringList admin{QStringLiteral("admin-password")};
    const QByteArray adminSecret = "Gate-9-north\nGate-9-north\n";
    const struct {
        const char* why;
        const testkit::EmptyDatabase* db;  // null: the demo hospital
        QStringList args;
        QByteArray input;
        const char* zone;   // the workstation's TZ ("" for the test's own)
        bool ownZoneFolder;  // TZDIR names the copied folder
        QString says;
    } cases[] = {
        // The workstation's zone cannot be a new database's.
        {"hospital --name from TZ=UTC+8", &empty, name, {}, "UTC+8", false,
         noZone + QStringLiteral("This workstation's time-zone database (/usr/share/zoneinfo) holds no zone named \"UTC+8\"")},
        {"hospital --name from TZ=PHT-8", &empty, name, {}, "PHT-8", false, noZone + QStringLiteral("This workstation's")},
        {"hospital --name from TZ=<+08>-8", &empty, name, {}, "<+08>-8", false,
         noZone + QStringLiteral("\"<+08>-8\" is not the name of a time zone")},
        {"hospital --name from a zone of TZDIR alone", &empty, name, {}, "Asia/Sulu", true, noZone + sulu},
        {"admin-password from TZ=UTC+8", &empty, admin, adminSecret, "UTC+8", false, noZone},
        {"add-user from a zone of TZDIR alone", &empty, SetupTool::addUser("1001"), kSecrets, "Asia/Sulu", true,
         noZone + sulu},
        // What the command gives, on every kind of database.
        {"a blank hospital name", &empty, {QStringLiteral("hospital"), QStringLiteral("--name"), QStringLiteral(" ")}, {},
         "", false, QStringLiteral("name is empty")},
        {"a zone that is none", &hospital, withZone("Asia/Nowhere"), {}, "", false,
         QStringLiteral("holds no zone named \"Asia/Nowhere\"")},
        {"a zone of TZDIR alone named", &empty, withZone("Asia/Sulu"), {}, "", true, sulu},
        {"the demo's name", &hospital,
         {QStringLiteral("hospital"), QStringLiteral("--name"), QStringLiteral("Demo General Hospital")}, {}, "", false,
         QStringLiteral("demo hospital's name")},
        {"a right the catalogue lacks", &empty, SetupTool::addUser("1001", "3,99"), kSecrets, "", false,
         QStringLiteral("There is no right 99")},
        {"an ID of eleven characters", &empty, SetupTool::addUser("12345678901"), kSecrets, "", false,
         QStringLiteral("too long")},
        {"an empty right", &hospital, SetupTool::addUser("1002", "1,,3"), kSecrets, "", false,
         QStringLiteral("A right given is empty")},
        {"a comma after the last right", &empty, SetupTool::addUser("1001", "3,"), kSecrets, "", false,
         QStringLiteral("A right given is empty")},
        {"no right in --rights", &empty, SetupTool::addUser("1001", ""), kSecrets, "", false,
         QStringLiteral("A right given is empty")},
        {"a blank last name", &empty,
         {QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--last"), QStringLiteral(" "),
          QStringLiteral("--first"), QStringLiteral("Maria")},
         kSecrets, "", false, QStringLiteral("last and a first name")},
        {"a password holding NUL", &empty, SetupTool::addUser("1001"), kNulInPassword, "", false,
         QStringLiteral("U+0000")},
        {"a password holding NUL, on a hospital", &hospital, SetupTool::addUser("1002"), kNulInPassword, "", false,
         QStringLiteral("U+0000")},
        {"two lines that differ", &hospital, admin, "Gate-9-north\nGate-9-south\n", "", false,
         QStringLiteral("The two lines given for the administration password differ.")},
        {"a demo secret", &hospital, admin, "Admin\nAdmin\n", "", false, QStringLiteral("demo's public secrets")},
        // What the command asks of the database.
        {"listing an empty database", &empty, {QStringLiteral("list-users")}, {}, "", false, noTables},
        {"disabling on an empty database", &empty, of("disable-user"), {}, "", false, noTables},
        {"enabling on an empty database", &empty, of("enable-user"), {}, "", false, noTables},
        {"new secrets on an empty database", &empty, of("user-secrets"), kSecrets, "", false, noTables},
        {"an ID taken", &hospital, SetupTool::addUser("1001"), kSecrets, "", false,
         QStringLiteral("The ID 1001 is taken.")},
        {"a right the hospital's catalogue lacks", &hospital, SetupTool::addUser("1002", "3,99"), kSecrets, "", false,
         QStringLiteral("There is no right 99")},
        {"disabling nobody", &hospital, of("disable-user"), {}, "", false, noUser},
        {"enabling nobody", &hospital, of("enable-user"), {}, "", false, noUser},
        {"new secrets for nobody", &hospital, of("user-secrets"), kSecrets, "", false, noUser},
        // The demo hospital, to every command.
        {"the demo: hospital", nullptr, withZone("Asia/Manila"), {}, "", false, demoHeld},
        {"the demo: admin-password", nullptr, admin, adminSecret, "", false, demoHeld},
        {"the demo: add-user", nullptr, SetupTool::addUser("2001"), kSecrets, "", false, demoHeld},
        {"the demo: list-users", nullptr, {QStringLiteral("list-users")}, {}, "", false, demoHeld},
        {"the demo: disable-user", nullptr, of("disable-user", "0001"), {}, "", false, demoHeld},
        {"the demo: enable-user", nullptr, of("enable-user", "0001"), {}, "", false, demoHeld},
        {"the demo: user-secrets", nullptr, of("user-secrets", "0001"), kSecrets, "", false, demoHeld},
        // A database of the previous version, used in Manila a minute ago:
        // brought up to date only with the zone its times were stamped in.
        {"used before: hospital --name", &usedBefore, name, {}, "", false, timesOfNoZone},
        {"used before: hospital --name from UTC", &usedBefore, name, {}, "UTC", false, timesOfNoZone},
        {"used before: admin-password", &usedBefore, admin, adminSecret, "", false, timesOfNoZone},
        {"used before: add-user", &usedBefore, SetupTool::addUser("1002"), kSecrets, "", false, timesOfNoZone},
        {"used before: disable-user", &usedBefore, of("disable-user", "1001"), {}, "", false, timesOfNoZone},
        {"used before: enable-user", &usedBefore, of("enable-user", "1001"), {}, "", false, timesOfNoZone},
        {"used before: user-secrets", &usedBefore, of("user-secrets", "1001"), kSecrets, "", false, timesOfNoZone},
        {"used before: a zone where its times are still to come", &usedBefore, withZone("America/New_York"), {}, "",
         false, notThere},
        {"used before: UTC, where they are too", &usedBefore, withZone("UTC"), {}, "", false, notThere},
        // A database of the previous version that holds no time: upgraded,
        // then refused, in one transaction.
        {"unused before: disabling nobody", &unusedBefore, of("disable-user"), {}, "", false, noUser},
        {"unused before: an ID taken", &unusedBefore, SetupTool::addUser("1001"), kSecrets, "", false,
         QStringLiteral("The ID 1001 is taken.")},
        {"unused before: new secrets for nobody", &unusedBefore, of("user-secrets"), kSecrets, "", false, noUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString setting = c.db ? c.db->settingText() : demo.settingText();
        const std::string before = contents(setting);
        ToolRun refused;
        {
            testkit::Environment workstation({{"TZ", *c.zone ? QString::fromLatin1(c.zone) : qEnvironmentVariable("TZ")},
                                              {"TZDIR", c.ownZoneFolder ? copied.path() : QString()}});
            refused = run(setting, c.args, c.input);
        }
        EXPECT_EQ(refused.status, 1) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.contains(c.says)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.endsWith(QStringLiteral("Nothing is changed.\n"))) << refused.err.toStdString();
        EXPECT_FALSE(refused.err.contains(QStringLiteral("Database error"))) << refused.err.toStdString();
        EXPECT_EQ(refused.out, QString()) << "nothing is told done before the refusal";
        EXPECT_EQ(contents(setting), before);
    }
}

// A database the previous version made and used in Manila holds times but
// names no zone: the set-up refuses to bring it up to date without
// --time-zone (the table above), and with it takes the zone named, the
// upgrade stamped in it, and says so.
TEST_F(SetupTool, ADatabaseThatHoldsTimesIsBroughtUpToDateInTheZoneNamed)
{
    testkit::MakeHospitalBeforeTheZoneWasKept(db.settingText(), 60);
    const testkit::InTimeZone workstation("UTC");
    const QDateTime start = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Manila"));
    const ToolRun named = setup({QStringLiteral("hospital"), QStringLiteral("--phone"), QStringLiteral("123"),
                                 QStringLiteral("--time-zone"), QStringLiteral("Asia/Manila")});
    ASSERT_EQ(named.status, 0) << named.err.toStdString();
    EXPECT_TRUE(named.out.startsWith(QStringLiteral("The hospital database was brought from schema %1 to this program's "
                                                    "schema %2.\nIts time zone is now Asia/Manila, as --time-zone names "
                                                    "it: every time is stamped and shown in it.\nThe hospital is set:\n")
                                         .arg(testkit::VersionBeforeTheZoneWasKept())
                                         .arg(his::db::latestSchemaVersion())))
        << named.out.toStdString();
    EXPECT_TRUE(named.out.endsWith(QStringLiteral("  Time zone: Asia/Manila\n"))) << named.out.toStdString();
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(db.settingText(), QStringLiteral("test")));
    EXPECT_EQ(his::db::StoredTimeZone(*conn), QByteArray("Asia/Manila"));
    const QString applied = conn->scalar(QStringLiteral("SELECT CAST(MAX(AppliedAt) AS VARCHAR(19)) FROM "
                                                        "clinical_area.tbSchemaVersion"))
                                .toString();
    EXPECT_GE(applied, start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) << "stamped on Manila's clock";
}

// A command that only reads makes and changes nothing: list-users on an
// empty database says it has no tables, on a hospital lists it.
TEST_F(SetupTool, ListingMakesAndChangesNothing)
{
    ToolRun listed = setup({QStringLiteral("list-users")});
    EXPECT_EQ(listed.status, 1);
    EXPECT_TRUE(listed.err.contains(QStringLiteral("holds no tables yet"))) << listed.err.toStdString();
    EXPECT_TRUE(listed.err.contains(QStringLiteral("Nothing is changed."))) << listed.err.toStdString();
    EXPECT_EQ(contents(db.settingText()), std::string());

    ASSERT_EQ(setup(addUser("ñ01"), kSecrets).status, 0);
    const std::string before = contents(db.settingText());
    listed = setup({QStringLiteral("list-users")});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_EQ(contents(db.settingText()), before);
}

// What a command asks of the database is checked before its secrets are
// asked for: nothing is typed in vain. No secret is given here, so a command
// that asked for one would be refused for the input that ended.
TEST_F(SetupTool, TheDatabaseIsCheckedBeforeASecretIsAskedFor)
{
    const QStringList nobodysSecrets{QStringLiteral("user-secrets"), QStringLiteral("9999")};
    const struct {
        const char* why;
        QStringList args;
        const char* says;
    } cases[] = {
        {"a right the catalogue lacks", addUser("1002", "3,99"), "There is no right 99"},
        {"an ID taken", addUser("1001"), "The ID 1001 is taken."},
        {"an ID taken in another case", addUser("a001"), "The ID a001 is taken: the login takes it for user A001."},
        {"an ID that looks like one taken", addUser("\xD0\x90" "001"),
         "The ID \xD0\x90" "001 looks like A001, the ID of SANTOS, MARIA (U+0410 where A001 has U+0041)"},
        {"new secrets for nobody", nobodysSecrets, "No user of the department has the ID 9999."},
    };
    const auto refusedAlike = [&](const char* state, std::initializer_list<int> which) {
        const std::string before = contents(db.settingText());
        for (const int i : which) {
            const auto& c = cases[i];
            SCOPED_TRACE(std::string(state) + ": " + c.why);
            const ToolRun run = setup(c.args);
            EXPECT_EQ(run.status, 1) << run.out.toStdString();
            EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.says))) << run.err.toStdString();
            EXPECT_TRUE(run.err.endsWith(QStringLiteral(" Nothing is changed.\n"))) << run.err.toStdString();
            EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("password of"))) << "asked for a secret";
            EXPECT_EQ(contents(db.settingText()), before);
        }
    };
    refusedAlike("an empty database", {0, 4});
    ASSERT_EQ(setup(addUser("1001"), kSecrets).status, 0);
    ASSERT_EQ(setup(addUser("A001"), kSecrets).status, 0);
    refusedAlike("a hospital", {0, 1, 2, 3, 4});
}

TEST_F(SetupTool, OneUserPerLogin)
{
    ASSERT_EQ(setup(addUser("ñ01"), kSecrets).status, 0);
    const ToolRun capital = setup(addUser("Ñ01"), kSecrets);
    EXPECT_EQ(capital.status, 1);
    EXPECT_EQ(capital.err, QStringLiteral("The ID Ñ01 is taken: the login takes it for user ñ01. Nothing is changed.\n"));
    ASSERT_EQ(setup(addUser("abc"), kSecrets).status, 0);
    const ToolRun disabled = setup({QStringLiteral("disable-user"), QStringLiteral("ABC")});
    EXPECT_EQ(disabled.out, QStringLiteral("User abc is disabled.\n")) << disabled.err.toStdString();
    const ToolRun secrets = setup({QStringLiteral("user-secrets"), QStringLiteral("ABC")}, "Pw-2025-ok\nPw-2025-ok\n86\n86\n");
    EXPECT_EQ(secrets.out, QStringLiteral("User abc has a new password and access code.\n")) << secrets.err.toStdString();
    const ToolRun listed = setup({QStringLiteral("list-users")});
    EXPECT_EQ(listed.out.count(u'\n'), 3) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("disabled"))) << listed.out.toStdString();
}

// The login takes an ID in any case: a new ID that looks like a user's in
// some case is refused, and an ID typed in another case than stored that
// also looks like another user's (both stored before the rule) names
// nobody to a command that changes a user.
TEST_F(SetupTool, IdsThatLookAlikeInSomeCase)
{
    ASSERT_EQ(setup(addUser("abc"), kSecrets).status, 0);
    ASSERT_EQ(setup(addUser("0001"), kSecrets).status, 0);
    const ToolRun cyrillic = setup(addUser("\xD0\x90\xD0\x92\xD0\xA1"), kSecrets);  // АВС
    EXPECT_EQ(cyrillic.status, 1);
    EXPECT_EQ(cyrillic.err, QStringLiteral("The ID \u0410\u0412\u0421 looks like abc, the ID of SANTOS, MARIA, in another "
                                           "case: \u0410\u0412\u0421 reads as ABC, which logs in as abc (U+0410 where ABC "
                                           "has U+0041). The login would take one for the other. Choose another ID. Nothing "
                                           "is changed.\n"));
    const ToolRun small = setup(addUser("o001"), kSecrets);
    EXPECT_EQ(small.status, 1);
    EXPECT_TRUE(small.err.startsWith(QStringLiteral("The ID o001 looks like 0001"))) << small.err.toStdString();

    // o001 as an older set-up stored it beside 0001.
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(db.settingText(), QStringLiteral("test")));
    conn->exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                              "VALUES ('o001', 'REYES', 'ANA', 'A')"));
    conn->exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES ('o001', '24')"));
    const std::string before = contents(db.settingText());
    for (const char* command : {"disable-user", "enable-user", "user-secrets"}) {
        SCOPED_TRACE(command);
        const ToolRun run = setup({QString::fromLatin1(command), QStringLiteral("O001")}, kSecrets);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, QStringLiteral("The ID O001 is user o001's in another case, but it also looks like 0001, the "
                                          "ID of SANTOS, MARIA: give the ID of the user meant as it is stored (o001 or "
                                          "0001). Nothing is changed.\n"));
        EXPECT_EQ(contents(db.settingText()), before);
    }
    const auto said = [&](const char* command, const char* id) {
        return setup({QString::fromLatin1(command), QString::fromLatin1(id)}).out;
    };
    EXPECT_EQ(said("disable-user", "o001"), QStringLiteral("User o001 is disabled.\n"));
    EXPECT_EQ(said("disable-user", "0001"), QStringLiteral("User 0001 is disabled.\n"));
    // Another case that looks like nobody else's still names its user.
    EXPECT_EQ(said("enable-user", "ABC"), QStringLiteral("User abc is enabled.\n"));
}

// An ID holding a format character, which shows nothing of itself (a
// zero-width space, a soft hyphen, a direction mark, a tag), would read as
// another user's in every list: refused as a control character is.
TEST_F(SetupTool, AnIdHoldingAFormatCharacterIsRefused)
{
    const struct {
        const char* why;
        QString id;
        const char* says;
    } cases[] = {
        {"a zero-width space", QStringLiteral("ab\u200Bc"), "U+200B"},
        {"a soft hyphen first", QStringLiteral("\u00ADabc"), "U+00AD"},
        {"a right-to-left override", QStringLiteral("\u202Eabc"), "U+202E"},
        {"a left-to-right mark last", QStringLiteral("abc\u200E"), "U+200E"},
        {"a zero-width joiner", QStringLiteral("ab\u200Dc"), "U+200D"},
        {"a word joiner", QStringLiteral("a\u2060bc"), "U+2060"},
        {"a byte-order mark within", QStringLiteral("ab\uFEFFc"), "U+FEFF"},
        {"a byte-order mark first, which a decoder drops", QStringLiteral("\uFEFFabc"), "U+FEFF"},
        {"a tag character, beyond 16 bits", QStringLiteral("ab\U000E0041c"), "U+E0041"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QStringList args = addUser("abc");
        args[1] = c.id;
        const ToolRun run = setup(args, kSecrets);
        EXPECT_EQ(run.status, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("holds the format character %1").arg(QString::fromLatin1(c.says))))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("Nothing is changed.\n"))) << run.err.toStdString();
        EXPECT_EQ(contents(db.settingText()), std::string()) << "no table made";
    }
    const ToolRun plain = setup(addUser("abc"), kSecrets);
    EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.endsWith(QStringLiteral("\nUser abc is added.\n"))) << plain.out.toStdString();
}

// A name given in bytes the tool cannot read as UTF-8 (a Latin-1 ñ or
// "\x85" from a terminal in another encoding) is refused by the option that
// gave it, as an ID is, and nothing is made; given again in UTF-8, it is
// added.
TEST_F(SetupTool, ANameThatCannotBeReadIsRefused)
{
    using platform::text::ShellWord;
    const QString run = QStringLiteral("printf 'Pw-2024-ok\\nPw-2024-ok\\n5793\\n5793\\n' | %1 %2 add-user %3 --last %4 "
                                       "--first %5 --middle %6 --rights 3")
                            .arg(ShellWord(QStringLiteral(REHABMED_TOOLS_DIR "/rehabmed-setup")), ShellWord(db.settingText()));
    const QString unread = QStringLiteral("\"$(printf 'San\\205tos')\"");
    const struct {
        const char* why;
        QString id, last, first, middle;
        const char* says;
    } cases[] = {
        {"the last name", QStringLiteral("n01"), unread, QStringLiteral("Maria"), QStringLiteral("Cruz"), "last name (--last)"},
        {"the first name, Latin-1", QStringLiteral("n02"), QStringLiteral("Santos"), QStringLiteral("\"$(printf 'Pe\\361a')\""),
         QStringLiteral("Cruz"), "first name (--first)"},
        {"the middle name", QStringLiteral("n03"), QStringLiteral("Santos"), QStringLiteral("Maria"), unread,
         "middle name (--middle)"},
        {"the ID", QStringLiteral("\"$(printf 'n\\20504')\""), QStringLiteral("Santos"), QStringLiteral("Maria"),
         QStringLiteral("Cruz"), "ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const testkit::ShellRun said = testkit::TypedInto(QStringLiteral("sh"), run.arg(c.id, c.last, c.first, c.middle));
        EXPECT_EQ(said.status, 1) << said.said().toStdString();
        EXPECT_TRUE(QString::fromUtf8(said.err).startsWith(
            QStringLiteral("The %1 holds U+FFFD, which stands where what was given could not be read as text (a byte of "
                           "another encoding than UTF-8): give it again in UTF-8. Nothing is changed.")
                .arg(QLatin1String(c.says))))
            << said.said().toStdString();
        EXPECT_EQ(contents(db.settingText()), std::string()) << "no table made";
    }
    const testkit::ShellRun utf8 = testkit::TypedInto(
        QStringLiteral("sh"), run.arg(QStringLiteral("n01"), QStringLiteral("Pe\u00F1a"), QStringLiteral("Maria"),
                                      QStringLiteral("Cruz")));
    EXPECT_EQ(utf8.status, 0) << utf8.said().toStdString();
    EXPECT_TRUE(setup({QStringLiteral("list-users")}).out.contains(QStringLiteral("PE\u00D1A, MARIA CRUZ")));
}

// The columns a terminal gives a text: none for a combining mark, two for
// the CJK ideographs used here, one for others.
int columns(const QString& text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += QChar::category(c) == QChar::Mark_NonSpacing ? 0 : (c >= 0x4E00 && c <= 0x9FFF) ? 2 : 1;
    return width;
}

TEST_F(SetupTool, TheUserListShowsControlAndFormatCharactersEscapedAndItsColumnsInLine)
{
    ASSERT_EQ(setup(addUser("1001"), kSecrets).status, 0);
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(db.settingText(), QStringLiteral("test")));
    // IDs and names as another system, or an older set-up, may have stored them.
    const struct {
        QString id;
        QString lastName;
    } stored[] = {
        {QStringLiteral("1002"), QStringLiteral("CRUZ\u001B]0;owned\u0007")},
        {QStringLiteral("1003"), QStringLiteral("REYES\nEVIL")},
        {QStringLiteral("1004"), QStringLiteral("MUÑOZ")},
        {QStringLiteral("1005"), QStringLiteral("RENE\u0301E")},
        {QStringLiteral("1006"), QStringLiteral("田中")},
        {QStringLiteral("1007"), QStringLiteral("BACK\\SLASH")},
        {QStringLiteral("10\u200B01"), QStringLiteral("SANTOS")},
        {QStringLiteral("\u202E1001"), QStringLiteral("SOTNAS\u202ESANTOS")},
        {QStringLiteral("1008"), QStringLiteral("DE\u00ADLA CRUZ")},
        {QStringLiteral("10\u202801"), QStringLiteral("SANTOS")},
        {QStringLiteral("10\u034F01"), QStringLiteral("SANTOS")},
        {QStringLiteral("1009"), QStringLiteral("CRUZ\u2029REYES")},
    };
    // Written through the driver, as another program writes: the program's
    // own statements refuse a text no box would hold.
    for (const auto& s : stored) {
        QSqlQuery insert(conn->database());
        ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, "
                                                  "Status) VALUES (?, ?, 'ANA', 'A')")));
        insert.addBindValue(s.id);
        insert.addBindValue(s.lastName);
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
        conn->exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES (?, '24')"), {s.id});
    }
    const ToolRun listed = setup({QStringLiteral("list-users")});
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    for (const char16_t c : {u'\u001B', u'\u0007', u'\r', u'\u200B', u'\u202E', u'\u00AD', u'\u2028', u'\u2029',
                             u'\u034F'})
        EXPECT_FALSE(listed.out.contains(QChar(c))) << listed.out.toStdString();
    for (const char* shown : {"CRUZ\\x1B]0;owned\\x07, ANA", "REYES\\x0AEVIL, ANA", "BACK\\\\SLASH, ANA",
                              "10\\u200B01", "\\u202E1001", "SOTNAS\\u202ESANTOS, ANA", "DE\\u00ADLA CRUZ, ANA",
                              "10\\u202801", "10\\u034F01", "CRUZ\\u2029REYES, ANA"})
        EXPECT_TRUE(listed.out.contains(QString::fromLatin1(shown))) << shown << " in " << listed.out.toStdString();
    const QStringList lines = listed.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 14) << listed.out.toStdString();
    const int status = columns(lines[0].left(lines[0].indexOf(QStringLiteral("Status"))));
    for (const QString& line : lines.mid(1))
        EXPECT_EQ(columns(line.left(line.indexOf(QStringLiteral("active")))), status) << line.toStdString();
}

// A PostgreSQL database that is not in UTF8, as createdb makes it on a
// server whose default is LATIN1 or SQL_ASCII: every command is refused
// naming its encoding and the command that makes one in UTF-8, and nothing
// is made in it, not a schema.
TEST(SetupToolEncoding, ADatabaseNotInUtf8IsRefusedByNameWithNothingMadeInIt)
{
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "a database's encoding is PostgreSQL's";
    QTemporaryDir here;
    const struct {
        QStringList command;
        QByteArray input;
    } commands[] = {
        {{QStringLiteral("hospital"), QStringLiteral("--name"), QStringLiteral("St. Luke Rehabilitation Center")}, {}},
        {{QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--last"), QStringLiteral("Santos"),
          QStringLiteral("--first"), QStringLiteral("Maria"), QStringLiteral("--rights"), QStringLiteral("3")},
         kSecrets},
        {{QStringLiteral("admin-password")}, "Pw-2024-ok\nPw-2024-ok\n"},
        {{QStringLiteral("list-users")}, {}},
    };
    const his::dbsetting::ConnectionSetting server = his::dbsetting::ConnectionSetting::parse(
        qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    for (const char* encoding : {"LATIN1", "SQL_ASCII"}) {
        testkit::DatabaseInEncoding db(QString::fromLatin1(encoding),
                                       QStringLiteral("rehab_setup_%1").arg(QCoreApplication::applicationPid()));
        for (const auto& [command, input] : commands) {
            SCOPED_TRACE(std::string(encoding) + ": " + command.front().toStdString());
            const ToolRun run = tool(QStringLiteral("rehabmed-setup"), QStringList{db.settingText()} + command, here.path(),
                                     input);
            EXPECT_EQ(run.status, 1) << run.out.toStdString();
            EXPECT_TRUE(run.err.startsWith(QStringLiteral("The PostgreSQL database %1 named by the database setting given "
                                                          "on the command line (%2) keeps its texts in %3, ")
                                               .arg(db.name(), db.settingText(), QString::fromLatin1(encoding))))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("Nothing was changed. It holds nothing of its own. Make a new "
                                                        "database in UTF-8 and name it in the setting; this one is left "
                                                        "as it is, for its administrator to look at and drop. As the "
                                                        "server's superuser postgres, on this machine:\n"
                                                        "sudo -u postgres createdb --host=%2 --port=%3 --owner postgres "
                                                        "--encoding=UTF8 --template=template0 --locale=C.UTF-8 %1_utf8\n")
                                             .arg(db.name(), server.host)
                                             .arg(server.port)))
                << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(QStringLiteral("Nothing is changed"))) << run.err.toStdString();
            EXPECT_EQ(db.tables(), 0);
            EXPECT_EQ(db.schemas(), 0);
        }
    }
}

// A database holding the demo hospital is refused with the command that
// makes an empty one beside it, on a line of its own, what the run changed
// on the line after it; typed as printed, it makes that database in UTF-8 on
// the setting's server.
TEST(SetupToolDemo, ADemoDatabaseIsRefusedWithTheCommandThatMakesAnEmptyOneOnItsOwnLine)
{
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the command is for a PostgreSQL server";
    if (::geteuid() != 0)
        GTEST_SKIP() << "the server's commands run through sudo -u postgres, which only root may do unasked";
    QTemporaryDir here;
    testkit::TestDatabase demo(true);
    const his::dbsetting::ConnectionSetting server = his::dbsetting::ConnectionSetting::parse(
        qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    auto admin = his::db::Connection::open(server);
    admin->exec(QStringLiteral("DROP DATABASE IF EXISTS hospital"));
    const ToolRun refused = tool(QStringLiteral("rehabmed-setup"), {demo.settingText(), QStringLiteral("admin-password")},
                                 here.path(), "Gate-9-north\nGate-9-north\n");
    EXPECT_EQ(refused.status, 1);
    const QStringList lines = refused.err.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << refused.err.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("As the server's superuser postgres, on this machine:")))
        << refused.err.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("sudo -u postgres createdb --host=%1 --port=%2 --owner postgres --encoding=UTF8 "
                                       "--template=template0 --locale=C.UTF-8 hospital")
                            .arg(server.host)
                            .arg(server.port));
    EXPECT_EQ(lines[2], QStringLiteral("Nothing is changed."));
    const testkit::ShellRun made = testkit::TypedInto(QStringLiteral("bash"), lines[1]);
    EXPECT_EQ(made.status, 0) << made.said().toStdString();
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database "
                                           "WHERE datname = 'hospital'"))
                  .toString()
                  .toStdString(),
              "UTF8");
    admin->exec(QStringLiteral("DROP DATABASE IF EXISTS hospital"));
}

// A database of an earlier schema (here the one before the last step).
void makeEarlierSchema(const QString& setting)
{
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
    his::db::upgradeSchema(*conn, his::db::latestSchemaVersion() - 1);
    conn->exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                              "VALUES ('1001', 'SANTOS', 'MARIA', 'A')"));
    conn->exec(QStringLiteral("INSERT INTO password.tbPasswordDept (employeeid, DeptCode) VALUES ('1001', '24')"));
}

// The database made read-only to the user the tool runs as: on PostgreSQL
// every session of it only reads; a SQLite folder and its files are left
// readable but not writable (as root, the tool then runs as another user).
bool makeReadOnly(const QString& setting)
{
    if (setting.startsWith(QLatin1String("sqlite:"))) {
        const QString folder = setting.mid(7);
        bool done = ::chmod(QFile::encodeName(folder).constData(), ::geteuid() == 0 ? 0755 : 0555) == 0;
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
            done = done && ::chmod(QFile::encodeName(f.absoluteFilePath()).constData(), ::geteuid() == 0 ? 0644 : 0444) == 0;
        return done;
    }
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
    const QString name = conn->scalar(QStringLiteral("SELECT current_database()")).toString();
    conn->exec(QStringLiteral("ALTER DATABASE \"%1\" SET default_transaction_read_only = on").arg(name));
    return true;
}

// A command that only reads takes the database as it is: list-users on a
// database of an earlier schema lists its users and leaves it at that
// schema, and works on one read-only to it. A command that writes brings
// the schema up to date first; refused after that, it says so instead of
// "Nothing is changed.".
TEST_F(SetupTool, ListingReadsADatabaseOfAnEarlierSchemaAsItIs)
{
    makeEarlierSchema(db.settingText());
    const std::string before = contents(db.settingText());
    const ToolRun listed = setup({QStringLiteral("list-users")});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("1001  SANTOS, MARIA"))) << listed.out.toStdString();
    EXPECT_EQ(contents(db.settingText()), before);

    ASSERT_TRUE(makeReadOnly(db.settingText()));
    const bool sqlite = db.settingText().startsWith(QLatin1String("sqlite:"));
    const ToolRun readOnly = sqlite ? tool(QStringLiteral("rehabmed-setup"), {db.settingText(), QStringLiteral("list-users")},
                                           here.path(), {}, RunAs::AnotherUser)
                                    : setup({QStringLiteral("list-users")});
    EXPECT_EQ(readOnly.status, 0) << readOnly.err.toStdString();
    EXPECT_EQ(readOnly.out, listed.out) << readOnly.err.toStdString();
    EXPECT_EQ(contents(db.settingText()), before);
    if (sqlite)
        ::chmod(QFile::encodeName(db.settingText().mid(7)).constData(), 0700);  // to be removed
}

// A command refused after its opening brought the schema up to date is
// refused in the same transaction: the database stays at its schema.
TEST_F(SetupTool, ACommandRefusedAfterTheSchemaWasBroughtUpToDateLeavesItAtItsSchema)
{
    makeEarlierSchema(db.settingText());
    const ToolRun refused = setup({QStringLiteral("disable-user"), QStringLiteral("9999")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, QStringLiteral("No user of the department has the ID 9999. Nothing is changed.\n"));
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(db.settingText(), QStringLiteral("test")));
    EXPECT_EQ(his::db::schemaVersion(*conn), his::db::latestSchemaVersion() - 1);
}

// The hospital's time zone: one the system does not know is refused in
// words before anything is made; a new database takes the zone of the
// workstation that makes it, and says so; one named replaces it, saying
// which it was; and the run keeps the zone it stores, so what it stamps (the
// build-file log of a user added) is the hospital's time, whatever the
// workstation's zone. A database made by a command that names the zone
// stores that zone from the start.
TEST_F(SetupTool, TheHospitalsTimeZoneIsTheOneNamedElseTheMakersAndTheRunKeepsIt)
{
    const auto stored = [](const QString& setting) {
        auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
        return his::db::StoredTimeZone(*conn);
    };
    {
        const testkit::InTimeZone workstation("Asia/Manila");
        const std::string before = contents(db.settingText());
        const struct {
            const char* zone;
            const char* says;
        } refused[] = {
            {"Asia/Nowhere", "The hospital's time zone (--time-zone): This workstation's time-zone database "
                             "(/usr/share/zoneinfo) holds no zone named \"Asia/Nowhere\""},
            {"EST5EDT,M3.2.0,M11.1.0", "The hospital's time zone (--time-zone): \"EST5EDT,M3.2.0,M11.1.0\" is not the "
                                       "name of a time zone"},
            {"localtime", "holds no zone named \"localtime\""},
        };
        for (const auto& r : refused) {
            SCOPED_TRACE(r.zone);
            const ToolRun run = setup({QStringLiteral("hospital"), QStringLiteral("--time-zone"), QString::fromLatin1(r.zone)});
            EXPECT_EQ(run.status, 1);
            EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(r.says)) || run.err.contains(QString::fromUtf8(r.says)))
                << run.err.toStdString();
            EXPECT_TRUE(run.err.endsWith(QStringLiteral("Nothing is changed.\n"))) << run.err.toStdString();
            EXPECT_EQ(contents(db.settingText()), before);
        }
        const ToolRun made = setup({QStringLiteral("admin-password")}, "Pw-2024-ok\nPw-2024-ok\n");
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        EXPECT_TRUE(made.out.contains(QStringLiteral("\nIts time zone is Asia/Manila, this workstation's: every time is "
                                                     "stamped and shown in it (the set-up's hospital --time-zone names "
                                                     "another).\n")))
            << made.out.toStdString();
        EXPECT_EQ(stored(db.settingText()), QByteArray("Asia/Manila"));
    }
    const testkit::InTimeZone workstation("UTC");
    const QStringList newYork{QStringLiteral("hospital"), QStringLiteral("--time-zone"), QStringLiteral("America/New_York")};
    const ToolRun named = setup(newYork);
    ASSERT_EQ(named.status, 0) << named.err.toStdString();
    EXPECT_TRUE(named.out.endsWith(QStringLiteral("  Time zone: America/New_York\nThe time zone was Asia/Manila: times "
                                                  "stored before keep the clock they were written in.\n")))
        << named.out.toStdString();
    EXPECT_EQ(stored(db.settingText()), QByteArray("America/New_York"));
    const ToolRun again = setup(newYork);
    EXPECT_TRUE(again.out.endsWith(QStringLiteral("  Time zone: America/New_York\n"))) << again.out.toStdString();

    const QDateTime start = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(setup(addUser("1001"), kSecrets).status, 0);
    const QDateTime end = QDateTime::currentDateTimeUtc();
    {
        const testkit::InTimeZone reader("America/New_York");
        auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(db.settingText(), QStringLiteral("test")));
        const QDateTime logged =
            conn->scalar(QStringLiteral("SELECT MAX(TransDate) FROM build_file.tbBuildUpdateLog")).toDateTime();
        EXPECT_GE(logged.toSecsSinceEpoch(), start.toSecsSinceEpoch() - 1) << logged.toString(Qt::ISODate).toStdString();
        EXPECT_LE(logged.toSecsSinceEpoch(), end.toSecsSinceEpoch() + 1) << logged.toString(Qt::ISODate).toStdString();
    }

    testkit::EmptyDatabase other;
    const ToolRun fromTheStart = tool(QStringLiteral("rehabmed-setup"),
                                      QStringList{other.settingText(), QStringLiteral("hospital"), QStringLiteral("--name"),
                                                  QStringLiteral("St. Luke Rehabilitation Center"),
                                                  QStringLiteral("--time-zone"), QStringLiteral("Asia/Manila")},
                                      here.path());
    ASSERT_EQ(fromTheStart.status, 0) << fromTheStart.err.toStdString();
    EXPECT_TRUE(fromTheStart.out.contains(QStringLiteral("\nIts time zone is Asia/Manila, as --time-zone names it: every "
                                                         "time is stamped and shown in it.\n")))
        << fromTheStart.out.toStdString();
    EXPECT_FALSE(fromTheStart.out.contains(QStringLiteral("names another"))) << fromTheStart.out.toStdString();
    EXPECT_FALSE(fromTheStart.out.contains(QStringLiteral("The time zone was"))) << fromTheStart.out.toStdString();
    EXPECT_EQ(stored(other.settingText()), QByteArray("Asia/Manila"));
}

} // namespace
