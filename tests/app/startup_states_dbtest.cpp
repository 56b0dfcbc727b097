// The program started on a database that cannot be used: a setting that
// names a missing folder, a folder holding part of a hospital database, a
// folder that cannot be written, a database of a newer program. Each ends the
// run before the login with a message naming the setting and what is wrong,
// a non-zero status, and every file as it was. And the good states: the
// default folder is made with the demo hospital, an existing empty folder or
// an empty PostgreSQL database gets the schema only.
#include "app/Startup.h"
#include "his/db/Connection.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/Schema.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"
#include "platform/ui/DialogScript.h"
#include "shared/ProgramValues.h"
#include "testkit/Environment.h"
#include "testkit/FileSystemState.h"
#include "testkit/MessagesKept.h"
#include "testkit/TestDatabase.h"
#include "testkit/TimeZone.h"
#include "testkit/TypedIntoShell.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include <acl/libacl.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace his::db;
using namespace his::dbsetting;
using namespace platform::text;
using platform::ui::DialogKind;
using platform::ui::DialogScript;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A hospital database of the program's schema in `folder`.
void makeHospital(const QString& folder)
{
    QDir().mkpath(folder);
    auto c = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + folder, QStringLiteral("test")));
    upgradeSchema(*c);
}

// Runs the start-up as the program does, with the dialogs scripted: a
// refusal is one message box, answered OK; otherwise the login dialog shows
// and is cancelled.
struct Outcome {
    int status = -1;
    QStringList messages;
    int modals = 0;
};
enum class Expect { Refusal, Login };
Outcome runProgram(Expect expect)
{
    DialogScript script;
    if (expect == Expect::Refusal)
        script.answer(platform::ui::MsgBoxResult::OK);
    else
        script.answerModal(QDialog::Rejected);
    Outcome out;
    out.status = app::Run();
    out.messages = script.texts();
    out.modals = int(script.shown(DialogKind::Modal).size());
    shared::ResetValues();
    return out;
}

using testkit::AsAnotherUser;

class StartupStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Readable by another user (the read-only case runs as one).
        QFile::setPermissions(m_home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                 | QFileDevice::ExeOther);
        // The settings file and the default folder live under the home folder
        // (in the test paths of QStandardPaths).
        m_homeValue.emplace("HOME", m_home.path());
        ASSERT_EQ(ConnectionSetting::settingsFilePath(), settingsFile());
        ASSERT_EQ(ConnectionSetting::defaultFolder(), defaultFolder());
    }
    QString path(const QString& name) const { return m_home.filePath(name); }
    QString settingsFile() const { return path(QStringLiteral(".qttest/config/rehabmed/rehabmed.ini")); }
    QString defaultFolder() const { return path(QStringLiteral(".qttest/share/rehabmed/database")); }

    QTemporaryDir m_home;
    std::optional<testkit::Environment> m_homeValue;
};

} // namespace

TEST_F(StartupStates, AFolderThatCannotBeUsedEndsTheRunBeforeTheLogin)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the embedded database's folders are tried in the SQLite pass";
    const QString hospital = path(QStringLiteral("hospital"));
    makeHospital(hospital);
    struct Case {
        const char* name;
        // Prepares the state; returns the setting's text.
        std::function<QString()> prepare;
        bool inSettingsFile;
        QStringList mentions;
        bool asAnotherUser = false;
        const char* workstationZone = nullptr;  // the workstation's TZ, when not the test's
    };
    const auto copy = [&](const QString& to, const QStringList& leaveOut, const QStringList& empty) {
        QDir().mkpath(to);
        for (const QFileInfo& f : QDir(hospital).entryInfoList(QDir::Files)) {
            if (leaveOut.contains(f.fileName()))
                continue;
            if (empty.contains(f.fileName())) {
                QFile e(to + u'/' + f.fileName());
                e.open(QIODevice::WriteOnly);
                continue;
            }
            QFile::copy(f.absoluteFilePath(), to + u'/' + f.fileName());
        }
        return QStringLiteral("sqlite:") + to;
    };
    // A copy whose files others may read, but for one folder or file closed
    // to the other user the case runs as: root's at `rootMode` (as root), or
    // closed to its owner too (as anybody else), and what the refusal says of
    // its mode.
    const auto closed = [&](const QString& to, const QString& name, int rootMode) {
        const QString s = copy(path(to), {}, {});
        for (const QFileInfo& f : QDir(path(to)).entryInfoList(QDir::Files))
            ::chmod(QFile::encodeName(f.filePath()).constData(), 0644);
        const QString shut = name.isEmpty() ? path(to) : path(to) + u'/' + name;
        ::chmod(QFile::encodeName(shut).constData(), geteuid() == 0 ? mode_t(rootMode) : 0);
        return s;
    };
    const auto closedMode = [](int rootMode) {
        return geteuid() == 0 ? QStringLiteral("(mode 0%1, owner root)").arg(rootMode, 3, 8, QLatin1Char('0'))
                              : QStringLiteral("(mode 0000");
    };
    const Case cases[] = {
        {"missing folder, environment", [&] { return QStringLiteral("sqlite:") + path(QStringLiteral("typo")); }, false,
         {QStringLiteral("REHABMED_DATABASE"), path(QStringLiteral("typo")), QStringLiteral("does not exist")}},
        {"missing folder, settings file", [&] { return QStringLiteral("sqlite:") + path(QStringLiteral("typo")); }, true,
         {QStringLiteral("\"connection\" in ") + settingsFile(), QStringLiteral("does not exist")}},
        {"billing.db missing", [&] { return copy(path(QStringLiteral("c1")), {QStringLiteral("billing.db")}, {}); }, false,
         {QStringLiteral("REHABMED_DATABASE"), QStringLiteral("billing.db is missing")}},
        {"billing.db empty", [&] { return copy(path(QStringLiteral("c2")), {}, {QStringLiteral("billing.db")}); }, true,
         {QStringLiteral("\"connection\" in "), QStringLiteral("billing.db is empty")}},
        {"clinical_area.db missing",
         [&] { return copy(path(QStringLiteral("c3")), {QStringLiteral("clinical_area.db")}, {}); }, false,
         {QStringLiteral("REHABMED_DATABASE"), QStringLiteral("clinical_area.db is missing")}},
        {"other files only",
         [&] {
             QDir().mkpath(path(QStringLiteral("c4")));
             QFile f(path(QStringLiteral("c4/notes.txt")));
             f.open(QIODevice::WriteOnly);
             f.write("my notes");
             return QStringLiteral("sqlite:") + path(QStringLiteral("c4"));
         },
         false, {QStringLiteral("REHABMED_DATABASE"), QStringLiteral("holds other files but no hospital database")}},
        {"read-only folder",
         [&] {
             const QString s = copy(path(QStringLiteral("c5")), {}, {});
             if (geteuid() != 0)
                 QFile::setPermissions(path(QStringLiteral("c5")), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
             else  // files the other user may read, in a folder it may not write
                 for (const QFileInfo& f : QDir(path(QStringLiteral("c5"))).entryInfoList(QDir::Files))
                     ::chmod(QFile::encodeName(f.filePath()).constData(), 0644);
             return s;
         },
         false, {QStringLiteral("REHABMED_DATABASE"), QStringLiteral("cannot be written: the folder is read-only")}, true},
        // Another user's folder, or file, this user may not open: said so,
        // never called read-only. (As root, the run is another user's and the
        // folder root's; as anybody else, the folder is closed to its owner.)
        {"a folder this user may not open", [&] { return closed(QStringLiteral("c7"), QString(), 0700); }, false,
         {QStringLiteral("REHABMED_DATABASE"),
          QStringLiteral("cannot be opened: this user may not open the folder ") + closedMode(0700)},
         true},
        // Behind a folder this user may not enter, the folder is not said to
        // be missing: the folder that cannot be entered is named.
        {"a folder on its way this user may not enter",
         [&] {
             const QString s = closed(QStringLiteral("c9/hospital"), QString(), 0755);
             ::chmod(QFile::encodeName(path(QStringLiteral("c9"))).constData(), geteuid() == 0 ? 0700 : 0);
             return s;
         },
         false,
         {QStringLiteral("REHABMED_DATABASE"),
          QStringLiteral("cannot be opened: this user may not open the folder ") + path(QStringLiteral("c9")) + u' '
              + closedMode(0700)},
         true},
        {"a file this user may not read", [&] { return closed(QStringLiteral("c8"), QStringLiteral("billing.db"), 0600); },
         true,
         {QStringLiteral("\"connection\" in "),
          QStringLiteral("cannot be opened: this user may not open billing.db ") + closedMode(0600)},
         true},
        {"newer schema",
         [&] {
             const QString s = copy(path(QStringLiteral("c6")), {}, {});
             auto c = Connection::open(ConnectionSetting::parse(s, QStringLiteral("test")));
             c->exec(QStringLiteral("INSERT INTO clinical_area.tbSchemaVersion (Version, AppliedAt) VALUES (99, ")
                     + c->dialect().now() + u')');
             return s;
         },
         false, {QStringLiteral("REHABMED_DATABASE"), QStringLiteral("newer version"), QStringLiteral("schema 99")}},
        // A damaged file, or something else in a file's place, is named with
        // the setting before any file is opened.
        {"garbage patient_data.db",
         [&] {
             const QString s = copy(path(QStringLiteral("d1")), {}, {});
             QFile f(path(QStringLiteral("d1/patient_data.db")));
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(8192, 'x'));
             return s;
         },
         false, {QStringLiteral("REHABMED_DATABASE"), QStringLiteral("patient_data.db is damaged or is not a database")}},
        {"billing.db with a database's header over garbage",
         [&] {
             const QString s = copy(path(QStringLiteral("d2")), {}, {});
             QFile f(path(QStringLiteral("d2/billing.db")));
             f.open(QIODevice::ReadWrite);
             const qint64 size = f.size();
             f.seek(100);
             f.write(QByteArray(size - 100, '\x5a'));
             return s;
         },
         true, {QStringLiteral("\"connection\" in ") + settingsFile(), path(QStringLiteral("d2")),
                QStringLiteral("billing.db is damaged or is not a database")}},
        {"rehabmed.db with a database's header over garbage",
         [&] {
             const QString s = copy(path(QStringLiteral("d3")), {}, {});
             QFile f(path(QStringLiteral("d3/rehabmed.db")));
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff'));
             return s;
         },
         false, {QStringLiteral("REHABMED_DATABASE"), QStringLiteral("rehabmed.db is damaged or is not a database")}},
        {"a folder in place of billing.db",
         [&] {
             const QString s = copy(path(QStringLiteral("d4")), {QStringLiteral("billing.db")}, {});
             QDir().mkpath(path(QStringLiteral("d4/billing.db")));
             return s;
         },
         false, {QStringLiteral("REHABMED_DATABASE"), QStringLiteral("billing.db is a folder")}},
        {"a link to nowhere in place of rehabmed.db",
         [&] {
             const QString s = copy(path(QStringLiteral("d5")), {QStringLiteral("rehabmed.db")}, {});
             QDir().mkpath(path(QStringLiteral("elsewhere")));
             QFile::link(path(QStringLiteral("elsewhere/rehabmed.db")), path(QStringLiteral("d5/rehabmed.db")));
             return s;
         },
         true, {settingsFile(), QStringLiteral("rehabmed.db is a link to ") + path(QStringLiteral("elsewhere/rehabmed.db"))}},
        // An empty folder a workstation whose zone is no zone's name would
        // make a hospital of: the files its opening made are removed again.
        {"an empty folder, from TZ=UTC+8",
         [&] {
             QDir().mkpath(path(QStringLiteral("z1")));
             return QStringLiteral("sqlite:") + path(QStringLiteral("z1"));
         },
         false,
         {QStringLiteral("The hospital database names no time zone yet, and this workstation's cannot be stored as the "
                         "hospital's"),
          QStringLiteral("hospital --time-zone ZONE")},
         false, "UTC+8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString setting = c.prepare();
        QFile::remove(settingsFile());
        if (c.inSettingsFile) {
            QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
            QFile ini(settingsFile());
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[database]\nconnection=" + setting.toUtf8() + "\n");
        }
        testkit::Environment env("REHABMED_DATABASE", c.inSettingsFile ? QString() : setting);
        const testkit::Listing before = testkit::ListFiles(m_home.path());
        Outcome out;
        {
            std::optional<AsAnotherUser> user;
            if (c.asAnotherUser)
                user.emplace();
            std::optional<testkit::InTimeZone> workstation;
            if (c.workstationZone)
                workstation.emplace(c.workstationZone);
            out = runProgram(Expect::Refusal);
        }
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.modals, 0) << "no login dialog";
        ASSERT_EQ(out.messages.size(), 1);
        for (const QString& m : c.mentions)
            EXPECT_TRUE(out.messages[0].contains(m)) << out.messages[0].toStdString() << "\nlacks: " << m.toStdString();
        EXPECT_FALSE(out.messages[0].contains(QStringLiteral("CREATE"))) << out.messages[0].toStdString();
        const testkit::Listing after = testkit::ListFiles(m_home.path());
        EXPECT_TRUE(before == after) << "a file changed";
        EXPECT_FALSE(QFileInfo::exists(defaultFolder())) << "no demo hospital made";
    }
}

TEST_F(StartupStates, OnlyTheDefaultFolderIsMadeAndFilledWithTheDemoHospital)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the embedded database's folders are tried in the SQLite pass";
    {
        testkit::Environment env("REHABMED_DATABASE", QString());
        const Outcome out = runProgram(Expect::Login);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.messages, QStringList());
        EXPECT_EQ(out.modals, 1) << "the login dialog showed";
        auto c = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + defaultFolder(), QStringLiteral("test")));
        EXPECT_GT(c->scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain")).toInt(), 0) << "demo users";
        EXPECT_GT(c->scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbmaster")).toInt(), 0) << "demo patients";
        // Patient data for this user alone; a folder open to others (an
        // earlier version, or a person, left it so) is reported and keeps
        // its mode.
        const auto mode = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(defaultFolder()).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        EXPECT_EQ(mode(), 0700);
        ::chmod(QFile::encodeName(defaultFolder()).constData(), 0755);
        const testkit::MessagesKept warnings;
        EXPECT_EQ(runProgram(Expect::Login).status, 0);
        EXPECT_EQ(mode(), 0755);
        EXPECT_TRUE(warnings.all().contains(defaultFolder() + QStringLiteral(", which holds the hospital database, is open to other users (mode 0755)")))
            << warnings.all().toStdString();
    }
    // An existing empty folder named by the setting: the schema, no data.
    const QString empty = path(QStringLiteral("new-hospital"));
    QDir().mkpath(empty);
    testkit::Environment env("REHABMED_DATABASE", QStringLiteral("sqlite:") + empty);
    const Outcome out = runProgram(Expect::Login);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.modals, 1);
    auto c = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + empty, QStringLiteral("test")));
    EXPECT_EQ(schemaVersion(*c), latestSchemaVersion());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain")).toInt(), 0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbmaster")).toInt(), 0);
}

// A first start whose demo hospital cannot be built (its work files have no
// temporary folder) says why and leaves the default folder as it found it,
// empty: the next start makes the demo hospital.
TEST_F(StartupStates, AFirstStartWhoseDemoFailsLeavesTheDefaultFolderEmptyForTheNext)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the embedded database's folders are tried in the SQLite pass";
    testkit::Environment env("REHABMED_DATABASE", QString());
    {
        testkit::Environment tmp("TMPDIR", path(QStringLiteral("no-such-folder")));
        const Outcome out = runProgram(Expect::Refusal);
        EXPECT_NE(out.status, 0);
        ASSERT_EQ(out.messages.size(), 1);
        EXPECT_TRUE(out.messages[0].contains(QStringLiteral("could not create its work file in ") + path(QStringLiteral("no-such-folder"))))
            << out.messages[0].toStdString();
        EXPECT_TRUE(QDir(defaultFolder()).exists());
        EXPECT_EQ(QDir(defaultFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
    const Outcome out = runProgram(Expect::Login);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.messages, QStringList());
    auto c = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + defaultFolder(), QStringLiteral("test")));
    EXPECT_GT(c->scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbmaster")).toInt(), 0) << "demo patients";
}

// A database folder named by the setting, or a file of it, that other users
// may read (a copy made with cp -r, a folder shared with a group) is said
// on stderr at each start, as the default folder is, and keeps its mode.
TEST_F(StartupStates, ANamedFolderOrAFileOfItOpenToOthersIsReportedAndKeepsItsMode)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the embedded database's folders are tried in the SQLite pass";
    const QString hospital = path(QStringLiteral("hospital"));
    makeHospital(hospital);
    const QStringList files = QDir(hospital).entryList(QDir::Files);
    ASSERT_TRUE(files.contains(QStringLiteral("patient_data.db")));
    const auto modeOf = [](const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const auto octal = [](int mode) { return QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0')); };
    const struct {
        const char* why;
        int folderMode, fileMode;
        bool folderSaid, filesSaid;
    } cases[] = {
        {"copied with cp -r", 0755, 0644, true, true},
        {"shared with a group", 0750, 0660, true, true},
        {"a closed folder of files others may read", 0700, 0644, false, true},
        {"files others may write", 0700, 0602, false, true},
        {"an open folder of private files", 0711, 0600, true, false},
        {"private", 0700, 0600, false, false},
    };
    testkit::Environment env("REHABMED_DATABASE", QStringLiteral("sqlite:") + hospital);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ::chmod(QFile::encodeName(hospital).constData(), mode_t(c.folderMode));
        for (const QString& f : files)
            ::chmod(QFile::encodeName(hospital + u'/' + f).constData(), mode_t(c.fileMode));
        const testkit::MessagesKept warnings;
        EXPECT_EQ(runProgram(Expect::Login).status, 0);
        const QString said = warnings.all();
        EXPECT_EQ(said.contains(hospital + QStringLiteral(", which holds the hospital database, is open to other users (mode %1)")
                                               .arg(octal(c.folderMode))),
                  c.folderSaid)
            << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("Files of the folder %1, which holds the hospital database, are open to "
                                               "other users: ")
                                    .arg(hospital)),
                  c.filesSaid)
            << said.toStdString();
        for (const QString& f : files)
            EXPECT_EQ(said.contains(QStringLiteral("%1 (mode %2)").arg(f, octal(c.fileMode))), c.filesSaid) << f.toStdString();
        EXPECT_EQ(modeOf(hospital), c.folderMode);
        for (const QString& f : files)
            EXPECT_EQ(modeOf(hospital + u'/' + f), c.fileMode) << f.toStdString();
    }
}

// A settings file that names the database in a form the program cannot
// take ends the run before the login, naming the file; only a file with no
// database setting at all leaves the default folder in use.
TEST_F(StartupStates, ASettingsFileIsTakenWholeOrRefusedNeverPassedOverForTheDemo)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the embedded database's folders are tried in the SQLite pass";
    const QString commaFolder = path(QStringLiteral("rehab,2026"));
    QDir().mkpath(commaFolder);
    const QByteArray folder = commaFolder.toUtf8();
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : "[database]\r\nconnection=\"sqlite:" + folder + "\"\r\n")
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    QByteArray randomBytes;
    for (int i = 0; i < 512; ++i)
        randomBytes += char((i * 7919 + 13) % 251);
    const struct {
        const char* why;
        QByteArray contents;
        const char* refusal;  // nullptr: the login shows, on the folder named
        const char* environment = nullptr;  // REHABMED_DATABASE, when set
    } cases[] = {
        // Read whole: the refusal is of its misspelt parameter, with the list of hosts whole.
        {"a list of hosts",
         "[database]\nconnection=postgresql://rehab@db1:5432,db2:5432/hospital?target_session_attrs=read-write&sslmod=x\n",
         "db1:5432,db2:5432/"},
        {"another case", "[Database]\nConnection=sqlite:" + path(QStringLiteral("typo")).toUtf8() + "\n", "does not exist"},
        {"mistyped key", "[database]\nconection=sqlite:" + folder + "\n", "conection"},
        {"empty", "[database]\nconnection=\n", "no value"},
        // Forms the file's reader cannot read whole: refused, never passed over.
        {"a colon", "[database]\nconnection: \"sqlite:" + folder + "\"\n", "line 2"},
        {"a blank", "[database]\nconnection \"sqlite:" + folder + "\"\n", "line 2"},
        {"a bare key", "# the server\n[database]\nconnection\n", "line 3"},
        {"UTF-16", utf16, "UTF-16"},
        {"random bytes", randomBytes, "cannot be read"},
        {"the key twice", "[database]\nconnection=\"sqlite:" + folder + "\"\nconnection=\"sqlite:/srv/b\"\n", "twice"},
        {"[database] twice", "[database]\nconnection=\"sqlite:" + folder + "\"\n[database]\n", "twice"},
        {"unreadable, the database given by the environment", "[database]\nconnection: sqlite:/srv/rehab\n", "line 2",
         "environment"},
        // Comments and a remark after a quoted value are read as an INI file
        // is written, and stay in the file.
        {"an ordinary file",
         "# set up by IT\r\n[database]\r\n# connection=sqlite:/srv/old\r\nconnection=\"sqlite:" + folder
             + "\" ; moved in May\r\n",
         nullptr},
        {"a folder with a comma", "[database]\nconnection=sqlite:" + folder + "\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile ini(settingsFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.contents);
        ini.close();
        testkit::Environment env("REHABMED_DATABASE", c.environment ? QStringLiteral("sqlite:") + commaFolder : QString());
        const testkit::Listing before = testkit::ListFiles(commaFolder);
        const Outcome out = runProgram(c.refusal ? Expect::Refusal : Expect::Login);
        QFile after(settingsFile());
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        const QByteArray written = after.readAll();
        if (c.refusal) {
            EXPECT_EQ(out.status, 1);
            EXPECT_EQ(out.modals, 0) << "no login dialog";
            ASSERT_EQ(out.messages.size(), 1);
            EXPECT_TRUE(out.messages[0].contains(settingsFile())) << out.messages[0].toStdString();
            EXPECT_TRUE(out.messages[0].contains(QString::fromLatin1(c.refusal))) << out.messages[0].toStdString();
            EXPECT_EQ(written, c.contents) << "the settings file was changed";
            EXPECT_TRUE(testkit::ListFiles(commaFolder) == before) << "the database was changed";
        } else {
            EXPECT_EQ(out.status, 0);
            EXPECT_EQ(out.modals, 1) << "the login dialog showed";
            auto conn = Connection::open(ConnectionSetting::parse(QStringLiteral("sqlite:") + commaFolder, QStringLiteral("test")));
            EXPECT_EQ(schemaVersion(*conn), latestSchemaVersion());
            // Every line as written, the program's cipher after them.
            EXPECT_TRUE(written.startsWith(c.contents)) << written.toStdString();
            EXPECT_TRUE(written.mid(c.contents.size()).contains("[AccessCodeCipher]")) << written.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(defaultFolder())) << "no demo hospital made";
    }
}

// Under an open umask the folders the first start makes (the default
// database folder, the settings folder and the parents it had to make) are
// still this user's alone.
TEST_F(StartupStates, TheFoldersTheProgramMakesArePrivateWhateverTheUmask)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the embedded database's folders are tried in the SQLite pass";
    const mode_t old = ::umask(0);
    testkit::Environment env("REHABMED_DATABASE", QString());
    const Outcome out = runProgram(Expect::Login);
    ::umask(old);
    EXPECT_EQ(out.status, 0);
    const auto mode = [&](const QString& folder) {
        struct stat st {};
        return ::stat(QFile::encodeName(path(folder)).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    for (const char* folder : {".qttest", ".qttest/share", ".qttest/share/rehabmed", ".qttest/share/rehabmed/database",
                               ".qttest/config", ".qttest/config/rehabmed"})
        EXPECT_EQ(mode(QString::fromLatin1(folder)), 0700) << folder;
}

// The same states on the shared server: an empty database gets the schema
// only; a newer schema, or tables without this program's schema version, are
// refused with nothing changed.
TEST_F(StartupStates, APostgreSQLDatabaseIsSetUpOnlyWhenEmpty)
{
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "runs on PostgreSQL";
    testkit::TestDatabase db(false);
    Connection& conn = db.conn();
    const auto refused = [&](const QString& mentions) {
        const QStringList tables = existingTables(conn);
        testkit::Environment env("REHABMED_DATABASE", db.settingText());
        const Outcome out = runProgram(Expect::Refusal);
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.modals, 0);
        EXPECT_TRUE(out.messages.size() == 1 && out.messages[0].contains(mentions)
                    && out.messages[0].contains(QStringLiteral("REHABMED_DATABASE")))
            << out.messages.join(u'\n').toStdString();
        EXPECT_EQ(existingTables(conn), tables);
    };
    conn.exec(QStringLiteral("INSERT INTO clinical_area.tbSchemaVersion (Version, AppliedAt) VALUES (99, ")
              + conn.dialect().now() + u')');
    refused(QStringLiteral("newer version"));
    conn.exec(QStringLiteral("DROP TABLE clinical_area.tbSchemaVersion"));
    refused(QStringLiteral("holds tables but no schema version"));

    for (const QString& s : schemaNames())
        conn.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(s));
    testkit::Environment env("REHABMED_DATABASE", db.settingText());
    const Outcome out = runProgram(Expect::Login);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.modals, 1);
    EXPECT_EQ(schemaVersion(conn), latestSchemaVersion());
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbpasswordmain")).toInt(), 0);
}

// A database not in UTF8, as createdb makes it on a server whose default is
// LATIN1, ends the run before the login naming its encoding, with nothing
// made in it.
TEST_F(StartupStates, APostgreSQLDatabaseNotInUtf8EndsTheRunByName)
{
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "runs on PostgreSQL";
    testkit::DatabaseInEncoding db(QStringLiteral("LATIN1"),
                                   QStringLiteral("rehab_start_%1").arg(QCoreApplication::applicationPid()));
    testkit::Environment env("REHABMED_DATABASE", db.settingText());
    const Outcome out = runProgram(Expect::Refusal);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.modals, 0) << "no login dialog";
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages[0].startsWith(QStringLiteral("The PostgreSQL database %1 named by the database setting "
                                                          "REHABMED_DATABASE (%2) keeps its texts in LATIN1, ")
                                               .arg(db.name(), db.settingText())))
        << out.messages[0].toStdString();
    EXPECT_EQ(db.tables(), 0);
    EXPECT_EQ(db.schemas(), 0);
}

// A settings file the program cannot reach or read, or that is not a regular
// file, ends the run before the login with a message naming it and why: it
// is never taken for a missing file (which would start the demo hospital),
// nothing is made or changed (no folder, no mode, no file replaced), and
// nothing waits on it. The cases of permission run as an ordinary user, for
// whom the bits count. So does one that another user may change (it names
// the database the program opens), whichever gives the database, named with
// what others may change and the command that closes it: it is neither read
// nor given the program's cipher.
TEST_F(StartupStates, ASettingsFileThatCannotBeReadOrThatOthersMayChangeEndsTheRunByNameWithNothingMade)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the settings file is tried in the SQLite pass";
    const QString file = settingsFile();
    const QString folder = QFileInfo(file).absolutePath();
    const auto writeFile = [&] {
        QDir().mkpath(folder);
        QFile ini(file);
        ini.open(QIODevice::WriteOnly);
        ini.write("[database]\nconnection=sqlite:/srv/rehab-hospital\n");
    };
    const auto chmodTo = [](const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); };
    // A device node of the test's own where it may make one (as root), so
    // that a program writing to it could replace only that one.
    const auto linkTo = [&](const QString& target, const QString& link) {
        QDir().mkpath(QFileInfo(link).absolutePath());
        QFile::link(target, link);
    };
    // The settings file a link to a character device: one of the test's own
    // where it may make one (as root), so that a program writing to it could
    // replace only that one.
    const auto linkToDevice = [&](const char* name, unsigned minor) {
        QDir().mkpath(path(QStringLiteral("devices")));
        QString node = path(QStringLiteral("devices/")) + QLatin1String(name);
        if (::geteuid() != 0 || ::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, makedev(1, minor)) != 0)
            node = QStringLiteral("/dev/") + QLatin1String(name);
        linkTo(node, file);
        return QStringList{QStringLiteral("is a character device (through a link to ") + node + u')'};
    };
    // The folder is the other user's (given to it below) when the test runs
    // as root, and the test's own otherwise.
    const auto closedFolder = [&](mode_t mode) {
        writeFile();
        chmodTo(folder, mode);
        const passwd* owner = ::getpwuid(::geteuid() == 0 ? 65534 : ::geteuid());
        return QStringList{QStringLiteral("may not open the folder %1 (mode 0%2, owner %3)")
                               .arg(folder)
                               .arg(mode, 3, 8, QLatin1Char('0'))
                               .arg(owner ? QString::fromLocal8Bit(owner->pw_name) : QString())};
    };
    const QString myName = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    const struct {
        const char* name;
        // Makes the state; returns what the message must mention besides the
        // file, nothing when this user cannot make it (another user's file,
        // made as root only).
        std::function<QStringList()> prepare;
        bool asAnotherUser;
        bool databaseFromEnvironment = false;
    } cases[] = {
        {"the settings folder at 0600", [&] { return closedFolder(0600); }, true},
        {"the settings folder at 0000", [&] { return closedFolder(0000); }, true},
        {"the file at 0000",
         [&] {
             writeFile();
             chmodTo(file, 0000);
             return QStringList{QStringLiteral("cannot be read by this user (mode 0000)")};
         },
         true},
        {"a link to a character device", [&] { return linkToDevice("null", 3); }, false},
        {"a link to the zero device", [&] { return linkToDevice("zero", 5); }, false},
        {"a named pipe",
         [&] {
             QDir().mkpath(folder);
             ::mkfifo(QFile::encodeName(file).constData(), 0600);
             return QStringList{QStringLiteral("is a named pipe (FIFO), not a file")};
         },
         false},
        {"a folder",
         [&] {
             QDir().mkpath(file);
             return QStringList{QStringLiteral("is a folder, not a file")};
         },
         false},
        {"a link to nothing",
         [&] {
             linkTo(path(QStringLiteral("gone.ini")), file);
             return QStringList{QStringLiteral("is a link to ") + path(QStringLiteral("gone.ini")) + QStringLiteral(", which does not exist")};
         },
         false},
        {"the settings folder a link to nothing",
         [&] {
             linkTo(path(QStringLiteral("unmounted/rehabmed")), folder);
             return QStringList{QStringLiteral("the folder ") + folder + QStringLiteral(" is a link to ")
                                + path(QStringLiteral("unmounted/rehabmed")) + QStringLiteral(", which does not exist")};
         },
         false},
        {"a file in the settings folder's place",
         [&] {
             QDir().mkpath(QFileInfo(folder).absolutePath());
             QFile f(folder);
             f.open(QIODevice::WriteOnly);
             return QStringList{QStringLiteral("cannot be reached: ") + folder + QStringLiteral(" is a file, not a folder")};
         },
         false},
        {"the file at 0666",
         [&] {
             writeFile();
             chmodTo(file, 0666);
             return QStringList{QStringLiteral("may be changed by other users: users other than its owner may write it "
                                               "(mode 0666, owner %1)")
                                    .arg(myName),
                                QStringLiteral("Close it (chmod go-w %1)").arg(file)};
         },
         false},
        {"the file at 0666, the database given by the environment",
         [&] {
             writeFile();
             chmodTo(file, 0666);
             return QStringList{QStringLiteral("may be changed by other users"), QStringLiteral("chmod go-w %1").arg(file)};
         },
         false, true},
        {"the file at 0644, its access list letting another user write it",
         [&] {
             writeFile();
             chmodTo(file, 0644);
             const acl_t list = ::acl_from_text("u::rw-,u:nobody:rw-,g::r--,m::rw-,o::r--");
             const bool set = list && ::acl_set_file(QFile::encodeName(file).constData(), ACL_TYPE_ACCESS, list) == 0;
             ::acl_free(list);
             if (!set)
                 return QStringList();  // a file system without access lists
             return QStringList{QStringLiteral("may be changed by other users: its access list lets the user nobody write "
                                               "it (mode 0664 with an access list, owner %1)")
                                    .arg(myName),
                                QStringLiteral("Close it (setfacl -m u:nobody:r-- %1) and start the program again.").arg(file)};
         },
         false},
        {"the settings folder at 0777",
         [&] {
             writeFile();
             chmodTo(folder, 0777);
             return QStringList{QStringLiteral("may be changed by other users: others may write the folder %1 (mode 0777, "
                                               "owner %2) on its way")
                                    .arg(folder, myName),
                                QStringLiteral("Close the folder (chmod go-w %1)").arg(folder)};
         },
         false},
        {"a link to another user's file in a folder open to all",
         [&] {
             if (::geteuid() != 0)
                 return QStringList();
             const QString open = path(QStringLiteral("tmp"));
             QDir().mkpath(open);
             chmodTo(open, 01777);
             const QString planted = open + QStringLiteral("/rehabmed.ini");
             QFile f(planted);
             f.open(QIODevice::WriteOnly);
             f.write("[database]\nconnection=sqlite:/srv/elsewhere\n");
             f.close();
             testkit::GiveToAnotherUser(planted);
             linkTo(planted, file);
             return QStringList{QStringLiteral("may be changed by other users: it is a link to %1, which is another user's "
                                               "(mode 0644, owner nobody)")
                                    .arg(planted),
                                QStringLiteral("install -m 600 %1 %2.copy && mv -f %2.copy %2").arg(planted, file)};
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // What the case before left, taken away.
        chmodTo(folder, 0700);
        QDir(path(QStringLiteral(".qttest"))).removeRecursively();
        QDir(path(QStringLiteral("devices"))).removeRecursively();
        QDir(path(QStringLiteral("tmp"))).removeRecursively();
        ::chown(QFile::encodeName(m_home.path()).constData(), ::geteuid(), ::getegid());

        const QStringList mentions = c.prepare();
        if (mentions.isEmpty())
            continue;
        if (c.asAnotherUser)
            testkit::GiveToAnotherUser(m_home.path());
        testkit::Environment env("REHABMED_DATABASE", c.databaseFromEnvironment ? QStringLiteral("sqlite:") + path(QStringLiteral("hospital")) : QString());
        const testkit::Listing before = testkit::ListFiles(m_home.path());
        Outcome out;
        bool waited = false;
        {
            const testkit::PipeWatch watch({file}, 10);
            std::optional<AsAnotherUser> user;
            if (c.asAnotherUser)
                user.emplace();
            out = runProgram(Expect::Refusal);
            waited = watch.fired();
        }
        EXPECT_FALSE(waited) << "the start waited on the settings file";
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.modals, 0) << "no login dialog";
        // Every case is judged to its end, whatever the one before did.
        EXPECT_EQ(out.messages.size(), 1);
        const QString message = out.messages.value(0);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The settings file ") + file + u' ')) << message.toStdString();
        for (const QString& m : mentions)
            EXPECT_TRUE(message.contains(m)) << message.toStdString() << "\nlacks: " << m.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("nothing was made or changed"))) << message.toStdString();
        const testkit::Listing after = testkit::ListFiles(m_home.path());
        EXPECT_TRUE(before == after) << "before:\n" << testkit::Shown(before) << "after:\n" << testkit::Shown(after);
        EXPECT_FALSE(QFileInfo::exists(defaultFolder())) << "no demo hospital made";
    }
    chmodTo(folder, 0700);
}

// The command the start's refusal gives for a settings file others may
// change, typed as the box shows it into bash and into sh, closes the file,
// and the next start takes it, whatever the home's name: one a shell would
// read a backslash, a quote or a variable in, holding a character the box
// shows by its code. The box names the file escaped.
TEST_F(StartupStates, TheCommandForASettingsFileOthersMayChangeDoesSoAsShown)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the settings file is tried in the SQLite pass";
    const QString home = path(QStringLiteral("a\\b 'x' $y\u200B"));
    ASSERT_TRUE(QDir().mkpath(home));
    testkit::Environment homeValue("HOME", home);
    testkit::Environment database("REHABMED_DATABASE", QString());
    const QString file = home + QStringLiteral("/.qttest/config/rehabmed/rehabmed.ini");
    ASSERT_EQ(ConnectionSetting::settingsFilePath(), file);
    const QString hospital = home + QStringLiteral("/hospital");
    ASSERT_TRUE(QDir().mkpath(hospital));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[database]\nconnection=" + BackslashQuoted(QStringLiteral("sqlite:") + hospital, u'"').toUtf8() + "\n");
    }
    const QString myName = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    for (const char* shell : {"bash", "sh"}) {
        SCOPED_TRACE(shell);
        ::chmod(QFile::encodeName(file).constData(), 0666);
        const Outcome refused = runProgram(Expect::Refusal);
        EXPECT_EQ(refused.status, 1);
        ASSERT_EQ(refused.messages.size(), 1);
        const QString box = refused.messages[0];
        EXPECT_TRUE(box.startsWith(QStringLiteral("The settings file %1 may be changed by other users: users other than "
                                                  "its owner may write it (mode 0666, owner %2).")
                                       .arg(Escaped(file), myName)))
            << box.toStdString();
        EXPECT_FALSE(box.contains(QChar(0x200B))) << "shown raw: " << box.toStdString();
        // The words in the parentheses that end it.
        const QString end = QStringLiteral(") and start the program again.");
        ASSERT_TRUE(box.endsWith(end)) << box.toStdString();
        const qsizetype open = box.lastIndexOf(QStringLiteral("Close it ("));
        ASSERT_GT(open, 0) << box.toStdString();
        const QString command = box.mid(open + 10, box.size() - end.size() - open - 10);
        EXPECT_EQ(command, QStringLiteral("chmod go-w ") + ShellWord(file));
        const testkit::ShellRun run = testkit::TypedInto(QLatin1String(shell), command);
        EXPECT_EQ(run.status, 0) << command.toStdString() << "\n" << run.said().toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u) << command.toStdString();
        const Outcome taken = runProgram(Expect::Login);
        EXPECT_EQ(taken.status, 0);
        EXPECT_EQ(taken.modals, 1) << "the login dialog showed";
    }
}

// A setting's control and format characters (an escape sequence, a
// right-to-left override) are shown by their codes wherever start-up names
// the setting: in the refusal, on stderr and in its warnings, the message's
// own lines kept.
TEST_F(StartupStates, ControlAndFormatCharactersOfTheSettingAreShownByTheirCodes)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the embedded database's folders are tried in the SQLite pass";
    const QString odd = QStringLiteral("ward\x1B[2J3\u202Etxt.exe");
    const QString shown = QStringLiteral("ward\\x1B[2J3\\u202Etxt.exe");
    const QString missing = path(odd);
    const QString open = path(QStringLiteral("open-") + odd);
    QDir().mkpath(open);
    ::chmod(QFile::encodeName(open).constData(), 0755);
    const struct {
        const char* why;
        QString environment;  // REHABMED_DATABASE
        QByteArray settings;  // the settings file, when not null
        Expect expect;
        QStringList said;  // in the messages and warnings
    } cases[] = {
        {"a missing folder", QStringLiteral("sqlite:") + missing, QByteArray(), Expect::Refusal,
         {QStringLiteral("The database folder %1 named by the setting REHABMED_DATABASE does not exist.").arg(path(shown))}},
        // A settings file holds no control character (it is refused as not
        // text), but may hold a format character.
        {"a line the settings file cannot read", QString(),
         "[database]\nconnection: sqlite:" + path(QStringLiteral("ward3\u202Etxt.exe")).toUtf8() + "\n", Expect::Refusal,
         {path(QStringLiteral("ward3\\u202Etxt.exe")), QStringLiteral("\n[database]\nconnection=")}},
        {"a folder open to others", QStringLiteral("sqlite:") + open, QByteArray(), Expect::Login,
         {QStringLiteral("The folder %1, which holds the hospital database, is open to other users (mode 0755)")
              .arg(path(QStringLiteral("open-") + shown))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QFile::remove(settingsFile());
        if (!c.settings.isNull()) {
            QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
            QFile ini(settingsFile());
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.settings);
        }
        testkit::Environment env("REHABMED_DATABASE", c.environment);
        const testkit::MessagesKept warnings;
        const Outcome out = runProgram(c.expect);
        const QString all = out.messages.join(u'\n') + u'\n' + warnings.all();
        EXPECT_EQ(out.messages.size(), c.expect == Expect::Refusal ? 1 : 0);
        for (const QString& said : c.said)
            EXPECT_TRUE(all.contains(said)) << all.toStdString() << "\nlacks: " << said.toStdString();
        EXPECT_FALSE(all.contains(QChar(0x1B)) || all.contains(QChar(0x202E))) << all.toStdString();
    }
}

// The program sets a mode only on what it makes. A settings folder shared
// through a link, or one of the user's own, open to other users, and the
// default database folder open to others (above) keep their modes and are
// reported; the cipher is still added to a settings file that lacks it.
TEST_F(StartupStates, ASettingsFolderTheProgramDidNotMakeKeepsItsModeAndIsReported)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the settings file is tried in the SQLite pass";
    const QString hospital = path(QStringLiteral("hospital"));
    QDir().mkpath(hospital);
    const QByteArray written = "[database]\nconnection=sqlite:" + hospital.toUtf8() + "\n";
    const QString folder = QFileInfo(settingsFile()).absolutePath();
    const auto modeOf = [](const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    const auto contents = [&] {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    testkit::Environment env("REHABMED_DATABASE", QString());

    // Through a link to a folder shared with other users.
    const QString shared = path(QStringLiteral("shared"));
    QDir().mkpath(shared);
    ::chmod(QFile::encodeName(shared).constData(), 0755);
    QDir().mkpath(QFileInfo(folder).absolutePath());
    ASSERT_TRUE(QFile::link(shared, folder));
    {
        QFile ini(shared + QStringLiteral("/rehabmed.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(written);
    }
    {
        const testkit::MessagesKept warnings;
        const Outcome out = runProgram(Expect::Login);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.modals, 1) << "the login dialog showed";
        EXPECT_EQ(modeOf(shared), 0755);
        EXPECT_TRUE(QFileInfo(folder).isSymLink());
        EXPECT_TRUE(contents().startsWith(written) && contents().contains("[AccessCodeCipher]")) << contents().toStdString();
        EXPECT_TRUE(warnings.all().contains(folder + QStringLiteral(", which holds the program's settings file, is open to other users (mode 0755)")))
            << warnings.all().toStdString();
    }

    // The user's own folder, open to others, with nothing to write.
    QFile::remove(folder);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(QFile::copy(shared + QStringLiteral("/rehabmed.ini"), settingsFile()));
    const QByteArray complete = contents();
    const Outcome out = runProgram(Expect::Login);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(modeOf(folder), 0755);
    EXPECT_EQ(contents(), complete);
}
