// The program's settings file: what it says about the database, read whole
// or refused by name, and the program's own values added to a file it read
// whole without a byte of what a person wrote changed.
#include "his/dberror/DbError.h"
#include "his/dberror/ShownMessage.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "his/dbsetting/FileAccess.h"
#include "his/dbsetting/SettingsFile.h"
#include "platform/data/TemporaryFolder.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"
#include "testkit/Environment.h"
#include "testkit/FileSystemState.h"
#include "testkit/TypedIntoShell.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace his::db;
using namespace his::dbsetting;
using namespace platform::text;

namespace {

QByteArray utf16(const char* text)
{
    QByteArray out("\xFF\xFE", 2);
    for (const char* c = text; *c; ++c)
        out += QByteArray(1, *c) + QByteArray(1, '\0');
    return out;
}

QByteArray randomBytes()
{
    QByteArray out;
    quint32 x = 2463534242u;
    for (int i = 0; i < 256; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out += char(x & 0xFF);
    }
    return out;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// What the program's settings file says about the database: the setting it
// gives, none at all, or a refusal that names the file.
TEST(SettingsFile, GivesTheDatabaseWholeOrIsRefusedByName)
{
    const struct {
        const char* why;
        QByteArray contents;  // null: no file
        const char* taken;    // the setting's text when taken
        const char* refusal;  // a word of the refusal otherwise
    } cases[] = {
        {"no file", QByteArray(), nullptr, nullptr},
        {"no database setting", "[AccessCodeCipher]\nKey=QWERTYUIOPASD\n", nullptr, nullptr},
        {"plain", "[database]\nconnection=sqlite:/srv/rehab\n", "sqlite:/srv/rehab", nullptr},
        {"hosts by commas",
         "[database]\nconnection=postgresql://rehab@db1:5432,db2:5432/hospital?target_session_attrs=read-write\n",
         "postgresql://rehab@db1:5432,db2:5432/hospital?target_session_attrs=read-write", nullptr},
        {"hosts by commas, quoted",
         "[database]\nconnection=\"postgresql://rehab@db1,db2/hospital?sslmode=verify-full&sslrootcert=/etc/r.crt\"\n",
         "postgresql://rehab@db1,db2/hospital?sslmode=verify-full&sslrootcert=/etc/r.crt", nullptr},
        // As an earlier version wrote a list of hosts back.
        {"hosts as a written list", "[database]\nconnection=postgresql://rehab@db1:5432, \"db2:5432/hospital\"\n",
         "postgresql://rehab@db1:5432,db2:5432/hospital", nullptr},
        {"a folder with a comma", "[database]\nconnection=sqlite:/srv/rehab,2026\n", "sqlite:/srv/rehab,2026", nullptr},
        {"another case", "[Database]\nConnection=sqlite:/srv/rehab\n", "sqlite:/srv/rehab", nullptr},
        {"comments and an old address kept as one",
         "# the department's server\n[database]\n# connection=sqlite:/srv/old\n; connection=sqlite:/srv/older\n"
         "connection=\"sqlite:/srv/rehab\"\n",
         "sqlite:/srv/rehab", nullptr},
        {"a remark after the quoted value", "[database]\nconnection=\"sqlite:/srv/rehab\" ; moved in May\n",
         "sqlite:/srv/rehab", nullptr},
        {"a # remark after the quoted value", "[database]\nconnection=\"sqlite:/srv/rehab\"   # moved in May\n",
         "sqlite:/srv/rehab", nullptr},
        {"a ; inside the quotes", "[database]\nconnection=\"sqlite:/srv/rehab;2\"\n", "sqlite:/srv/rehab;2", nullptr},
        {"lines ending CR LF, a byte-order mark",
         "\xEF\xBB\xBF[database]\r\nconnection=\"sqlite:/srv/rehab\"\r\n", "sqlite:/srv/rehab", nullptr},
        {"a group written with its remark", "[database] ; the server\nconnection=sqlite:/srv/rehab\n",
         "sqlite:/srv/rehab", nullptr},

        {"given twice", "[database]\nconnection=sqlite:/a\n[Database]\nConnection=sqlite:/b\n", nullptr, "twice"},
        {"the key twice", "[database]\nconnection=sqlite:/a\nCONNECTION=sqlite:/b\n", nullptr, "lines 2 and 3"},
        {"[database] twice", "[database]\nconnection=sqlite:/a\n[AccessCodeCipher]\nKey=A\n[database]\n", nullptr,
         "[database] twice"},
        {"a colon", "[database]\nconnection: \"postgresql://rehab@db/hospital\"\n", nullptr, "line 2"},
        {"a blank", "[database]\nconnection \"postgresql://rehab@db/hospital\"\n", nullptr, "line 2"},
        {"a bare key", "[database]\nconnection\n", nullptr, "key=value"},
        {"UTF-16", utf16("[database]\r\nconnection=\"sqlite:/srv/rehab\"\r\n"), nullptr, "UTF-16"},
        {"random bytes", randomBytes(), nullptr, "cannot be read"},
        {"an empty [database]", "[database]\n# connection=sqlite:/srv/old\n", nullptr, "without \"connection\""},
        {"empty value", "[database]\nconnection=\n", nullptr, "no value"},
        {"an empty quoted value", "[database]\nconnection=\"\"\n", nullptr, "no value"},
        {"mistyped key", "[database]\nconection=sqlite:/srv/rehab\n", nullptr, "conection"},
        {"outside its group", "connection=sqlite:/srv/rehab\n", nullptr, "outside the [database] group"},
        {"in another group", "[db]\nconnection=sqlite:/srv/rehab\n", nullptr, "outside the [database] group"},
        {"a remark sign", "[database]\nconnection=postgresql://rehab@db/hospital?application_name=a;b\n", nullptr,
         "remark"},
        {"text after the quotes", "[database]\nconnection=\"sqlite:/srv/rehab\" moved\n", nullptr, "closing quote"},
        {"an unclosed quote", "[database]\nconnection=\"sqlite:/srv/rehab\n", nullptr, "not closed"},
        {"a line elsewhere that is no setting", "[database]\nconnection=sqlite:/srv/rehab\n[notes]\nmoved in May\n",
         nullptr, "line 4"},
        {"not understood", "[database]\nconnection=mysql://rehab@db/hospital\n", nullptr, "not understood"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
        if (!c.contents.isNull())
            write(file, c.contents);
        try {
            const std::optional<ConnectionSetting> s = DatabaseSettingOfFile(file);
            ASSERT_EQ(c.refusal, nullptr) << "taken: " << (s ? s->text.toStdString() : "nothing");
            ASSERT_EQ(s.has_value(), c.taken != nullptr);
            if (s) {
                EXPECT_EQ(s->text, QString::fromLatin1(c.taken));
                EXPECT_TRUE(s->source.contains(file)) << s->source.toStdString();
            }
        } catch (const DbError& e) {
            ASSERT_NE(c.refusal, nullptr) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.refusal))) << e.message().toStdString();
        }
        if (!c.contents.isNull()) {
            EXPECT_EQ(contents(file), c.contents) << "the file was changed by reading it";
        }
    }
}

// A line the reader cannot read is quoted in the refusal without a password
// or the value of a misspelt key.
TEST(SettingsFile, AnUnreadableLineIsQuotedWithoutItsSecrets)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
    for (const char* line : {"connection: \"postgresql://rehab:ZQXpw25@db/hospital\"",
                             "connection \"postgresql://rehab@db/hospital?pasword=ZQXpw25\""}) {
        write(file, QByteArray("[database]\n") + line + '\n');
        try {
            SettingsFile::read(file);
            ADD_FAILURE() << line << " was read";
        } catch (const DbError& e) {
            EXPECT_FALSE(e.message().contains(QStringLiteral("ZQXpw25"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("connection"))) << e.message().toStdString();
        }
    }
    // An embedded database's folder is no secret: it is quoted whole.
    write(file, "[database]\nconnection: \"sqlite:/srv/rehab\"\n");
    try {
        SettingsFile::read(file);
        ADD_FAILURE() << "read";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("sqlite:/srv/rehab"))) << e.message().toStdString();
    }
}

// The program adds its own group after the last line of a file it read
// whole; every byte a person wrote stays, in the file's own line ends.
TEST(SettingsFile, TheProgramsValuesAreAddedAndEveryWrittenLineKept)
{
    const struct {
        const char* why;
        QByteArray written;
        QByteArray added;
    } cases[] = {
        {"no file yet", QByteArray(), "[AccessCodeCipher]\nKey=QWERTYUIOPASD\nModulus=200\n"},
        {"comments and a remark",
         "# set by IT, ticket 4711\n[database]\n; old: sqlite:/srv/old\nconnection=\"sqlite:/srv/rehab\" ; moved\n",
         "\n[AccessCodeCipher]\nKey=QWERTYUIOPASD\nModulus=200\n"},
        {"no newline at the end", "[database]\nconnection=sqlite:/srv/rehab",
         "\n\n[AccessCodeCipher]\nKey=QWERTYUIOPASD\nModulus=200\n"},
        {"CR LF", "[database]\r\nconnection=sqlite:/srv/rehab\r\n",
         "\r\n[AccessCodeCipher]\r\nKey=QWERTYUIOPASD\r\nModulus=200\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
        if (!c.written.isNull())
            write(file, c.written);
        SettingsFile settings = SettingsFile::read(file);
        settings.addGroup(QStringLiteral("AccessCodeCipher"),
                          {{QStringLiteral("Key"), QStringLiteral("QWERTYUIOPASD")}, {QStringLiteral("Modulus"), QStringLiteral("200")}});
        QString why;
        ASSERT_TRUE(settings.save(&why)) << why.toStdString();
        EXPECT_EQ(contents(file), c.written + c.added);
        const SettingsFile again = SettingsFile::read(file);
        EXPECT_EQ(again.value(QStringLiteral("accesscodecipher"), QStringLiteral("KEY")), QStringLiteral("QWERTYUIOPASD"));
        if (c.written.contains("connection")) {
            EXPECT_EQ(DatabaseSettingOf(again)->text, QStringLiteral("sqlite:/srv/rehab"));
        }
    }
}

TEST(SettingsFile, SavingKeepsTheModeFollowsALinkAndNeverOverwritesAChange)
{
    QTemporaryDir dir;
    const auto add = [](SettingsFile& s) { s.addGroup(QStringLiteral("AccessCodeCipher"), {{QStringLiteral("Key"), QStringLiteral("A")}}); };

    // A new file is this user's only, whatever the umask.
    const QString fresh = dir.filePath(QStringLiteral("new.ini"));
    const mode_t old = ::umask(0);
    SettingsFile made = SettingsFile::read(fresh);
    add(made);
    EXPECT_TRUE(made.save());
    ::umask(old);
    EXPECT_EQ(mode(fresh), 0600);

    // A file replaced keeps the mode its administrator gave it.
    const QString shared = dir.filePath(QStringLiteral("shared.ini"));
    write(shared, "[database]\nconnection=sqlite:/srv/rehab\n");
    ::chmod(QFile::encodeName(shared).constData(), 0640);
    SettingsFile kept = SettingsFile::read(shared);
    add(kept);
    EXPECT_TRUE(kept.save());
    EXPECT_EQ(mode(shared), 0640);

    // Through a symbolic link the target is written, and the link stays.
    const QString target = dir.filePath(QStringLiteral("target.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    write(target, "[database]\nconnection=sqlite:/srv/rehab\n");
    ASSERT_TRUE(QFile::link(target, link));
    SettingsFile linked = SettingsFile::read(link);
    add(linked);
    EXPECT_TRUE(linked.save());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(contents(target).endsWith("[AccessCodeCipher]\nKey=A\n")) << contents(target).toStdString();

    // What a person wrote after the program read the file is never written over.
    const QString edited = dir.filePath(QStringLiteral("edited.ini"));
    write(edited, "[database]\nconnection=sqlite:/srv/rehab\n");
    SettingsFile stale = SettingsFile::read(edited);
    add(stale);
    write(edited, "[database]\nconnection=sqlite:/srv/other\n");
    QString why;
    EXPECT_FALSE(stale.save(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(contents(edited), QByteArray("[database]\nconnection=sqlite:/srv/other\n"));
}

// The access list of the path as "setfacl -m" writes entries, its mode's
// three included ("u::rw-,u:nobody:r--,g::r--,m::r--,o::r--").
QString accessList(const QString& path)
{
    const acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return {};
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE);
    const QString out = QString::fromLocal8Bit(text);
    ::acl_free(text);
    ::acl_free(acl);
    return out;
}

// Who owns each entry under the folder (the folder itself as "").
std::map<QString, uid_t> owners(const QString& root)
{
    std::map<QString, uid_t> out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{root};
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : paths) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
            out[path.mid(root.size())] = st.st_uid;
    }
    return out;
}

// A settings file names the database the program opens: one that a user
// other than this one and root may change (the file, the file a link of it
// leads to, a folder or a link on the way, by its mode or its access list)
// is refused, naming what others may change with its mode and owner and
// what to do, and is neither read nor written. Others reading it is no
// fault, and neither is a folder open to all with the sticky bit (as /tmp),
// root's folders, a mask that blocks a named entry's write, an entry of this
// user's own or of its own group, or a folder's default access list. What
// the message says to do, run as printed in a shell, makes the next reading
// take the file, and leaves every other user's file and folder theirs: what
// another user owns is never taken from them.
TEST(SettingsFile, OneThatAnotherUserMayChangeIsRefusedAndWhatItSaysToDoDoesIt)
{
    const bool root = ::geteuid() == 0;
    const passwd* me = ::getpwuid(::geteuid());
    const QString myName = me ? QString::fromLocal8Bit(me->pw_name) : QString::number(::geteuid());
    const group* myGroup = ::getgrgid(::getegid());
    const QString myGroupName = myGroup ? QString::fromLocal8Bit(myGroup->gr_name) : QString::number(::getegid());
    const QString nobody = QStringLiteral("nobody");
    // Folders whose names a shell would split or end at a quote, read a
    // variable or a backslash in, or that hold a character a message shows
    // by its code: every command must be quoted to work, and the message
    // shown with it as quoted.
    QStringList notTried;
    bool lists = true;
    QString setfaclSaid;
    for (const QString& folderName : {QStringLiteral("rehab's settings-XXXXXX"), QStringLiteral("a\\b 'x' $y\u200B-XXXXXX")}) {
        SCOPED_TRACE(folderName.toStdString());
        QTemporaryDir dir(QDir::tempPath() + u'/' + folderName);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Whether the file system there keeps access lists.
        const QString probe = dir.filePath(QStringLiteral("probe"));
        write(probe, "");
        const testkit::ShellRun probed =
            testkit::TypedInto(QStringLiteral("sh"), QStringLiteral("setfacl -m u:nobody:r %1").arg(ShellWord(probe)));
        lists = probed.status == 0;
        setfaclSaid = probed.said();
        QFile::remove(probe);
        const auto at = [&](const QString& name) { return dir.filePath(name); };
        // A path as the message's words name it, and as its command does.
        const auto named = [&](const QString& name) { return Escaped(at(name)); };
        const auto sh = [&](const QString& name) { return ShellWord(at(name)); };
        const auto folder = [&](const QString& name, mode_t mode) {
            QDir().mkpath(at(name));
            ::chmod(QFile::encodeName(at(name)).constData(), mode);
            return at(name);
        };
        const auto file = [&](const QString& name, mode_t mode) {
            write(at(name), "[database]\nconnection=sqlite:/srv/rehab\n");
            ::chmod(QFile::encodeName(at(name)).constData(), mode);
            return at(name);
        };
        const auto link = [&](const QString& target, const QString& name) {
            QFile::link(target, at(name));
            return at(name);
        };
        // As "setfacl -m" (or with "-d", a folder's default list) sets entries.
        const auto list = [&](const QString& name, const QString& entries, bool defaults = false) {
            const testkit::ShellRun set = testkit::TypedInto(
                QStringLiteral("sh"),
                QStringLiteral("setfacl %1-m %2 %3").arg(defaults ? QStringLiteral("-d ") : QString(), entries, sh(name)));
            EXPECT_EQ(set.status, 0) << set.said().toStdString();
            return at(name);
        };
        const auto groupOf = [](const QString& user) {
            const passwd* pw = ::getpwnam(user.toLocal8Bit().constData());
            return pw ? pw->pw_gid : gid_t(-1);
        };
        const auto owned = [](const QString& mode, const QString& owner) {
            return QStringLiteral(" (mode %1, owner %2)").arg(mode, owner);
        };
        const auto mine = [&](const char* mode) { return owned(QLatin1String(mode), myName); };
        const auto minePlus = [&](const char* mode) { return owned(QLatin1String(mode) + QStringLiteral(" with an access list"), myName); };
        const auto nobodys = [&](const char* mode) { return owned(QLatin1String(mode), nobody); };
        // The advice where the settings file is a link to what another user may change.
        const auto copyInLinksPlace = [&](const char* target, const char* link) {
            return QStringLiteral("Keep the file in a folder of this user's own: check what it says and put a copy of it in "
                                  "the link's place (install -m 600 %1 %2 && mv -f %2 %3)")
                .arg(sh(QLatin1String(target)), sh(QLatin1String(link) + QStringLiteral(".copy")), sh(QLatin1String(link)));
        };
        // What a copy of this user's own keeps: its owner's read and write
        // alone, whatever default list its folder has.
        const char* const ownersAlone = "u::rw-,g::---,o::---";
        enum class Needs { Nothing, Root, Lists, RootAndLists };
        const struct {
            const char* why;
            Needs needs;  // Root: makes files of another user; Lists: access lists
            // Makes the state; returns the settings file's path.
            std::function<QString()> prepare;
            // What the refusal says others may change, and what to do (the
            // command's sentence); both empty when the file is taken.
            std::function<QString()> said;
            std::function<QString()> fix;
            // After the command of the fix: what the file's access list keeps.
            const char* keeps = nullptr;
        } cases[] = {
            {"read by others", Needs::Nothing, [&] { folder("a", 0755); return file("a/rehabmed.ini", 0644); }, {}, {}},
            {"written by others", Needs::Nothing, [&] { folder("b", 0700); return file("b/rehabmed.ini", 0666); },
             [&] { return QStringLiteral("users other than its owner may write it") + mine("0666"); },
             [&] { return QStringLiteral("Close it (chmod go-w %1)").arg(sh("b/rehabmed.ini")); }},
            {"written by a group that others are in", Needs::Root,
             [&] {
                 folder("c", 0700);
                 file("c/rehabmed.ini", 0620);
                 ::chown(QFile::encodeName(at("c/rehabmed.ini")).constData(), ::geteuid(), groupOf(nobody));
                 return at("c/rehabmed.ini");
             },
             [&] { return QStringLiteral("users other than its owner may write it") + mine("0620"); },
             [&] { return QStringLiteral("chmod go-w %1").arg(sh("c/rehabmed.ini")); }},
            {"written by the owner's own group, its folder too (umask 002)", Needs::Nothing,
             [&] {
                 folder("c2", 0770);
                 return file("c2/rehabmed.ini", 0660);
             },
             {}, {}},
            {"its folder open to all", Needs::Nothing, [&] { folder("d", 0777); return file("d/rehabmed.ini", 0600); },
             [&] { return QStringLiteral("others may write the folder %1%2 on its way").arg(named("d"), mine("0777")); },
             [&] { return QStringLiteral("Close the folder (chmod go-w %1)").arg(sh("d")); }},
            {"a folder above open to all, the file not there yet", Needs::Nothing,
             [&] { folder("e", 0777); folder("e/rehabmed", 0700); return at("e/rehabmed/rehabmed.ini"); },
             [&] { return QStringLiteral("others may write the folder %1%2 on its way").arg(named("e"), mine("0777")); },
             [&] { return QStringLiteral("chmod go-w %1").arg(sh("e")); }},
            {"a folder open to all with the sticky bit", Needs::Nothing,
             [&] { folder("f", 01777); return file("f/rehabmed.ini", 0600); }, {}, {}},
            {"a relative link to a file of this user's", Needs::Nothing,
             [&] {
                 folder("g/real", 0700);
                 folder("g/config", 0700);
                 file("g/real/rehabmed.ini", 0644);
                 return link(QStringLiteral("../real/rehabmed.ini"), QStringLiteral("g/config/rehabmed.ini"));
             },
             {}, {}},
            {"a link to a file in a folder open to all", Needs::Nothing,
             [&] {
                 folder("h", 0777);
                 file("h/shared.ini", 0644);
                 return link(at("h/shared.ini"), QStringLiteral("rehabmed-h.ini"));
             },
             [&] { return QStringLiteral("others may write the folder %1%2 on its way").arg(named("h"), mine("0777")); },
             [&] { return QStringLiteral("chmod go-w %1").arg(sh("h")); }},
            {"a link to a file others may write", Needs::Nothing,
             [&] { return link(file("shared-i.ini", 0666), QStringLiteral("rehabmed-i.ini")); },
             [&] {
                 return QStringLiteral("it is a link to %1, which users other than its owner may write%2")
                     .arg(named("shared-i.ini"), mine("0666"));
             },
             [&] { return QStringLiteral("Close it (chmod go-w %1)").arg(sh("shared-i.ini")); }},
            {"its folder reached through a link, open to all", Needs::Nothing,
             [&] {
                 folder("j", 0777);
                 file("j/rehabmed.ini", 0600);
                 return link(at("j"), QStringLiteral("config-j")) + QStringLiteral("/rehabmed.ini");
             },
             [&] { return QStringLiteral("others may write the folder %1%2 on its way").arg(named("j"), mine("0777")); },
             [&] { return QStringLiteral("chmod go-w %1").arg(sh("j")); }},

            // Access lists: who they let write now, through the mask.
            {"a named user may write the file", Needs::Lists,
             [&] { folder("p", 0755); file("p/rehabmed.ini", 0644); return list("p/rehabmed.ini", QStringLiteral("u:nobody:rw")); },
             [&] { return QStringLiteral("its access list lets the user nobody write it") + minePlus("0664"); },
             [&] { return QStringLiteral("Close it (setfacl -m u:nobody:r-- %1)").arg(sh("p/rehabmed.ini")); }},
            {"a named user may write it, another may read it", Needs::Lists,
             [&] {
                 folder("q", 0700);
                 file("q/rehabmed.ini", 0600);
                 return list("q/rehabmed.ini", QStringLiteral("u:nobody:rw,u:daemon:r"));
             },
             [&] { return QStringLiteral("its access list lets the user nobody write it") + minePlus("0660"); },
             [&] { return QStringLiteral("setfacl -m u:nobody:r-- %1").arg(sh("q/rehabmed.ini")); }, "u:daemon:r--"},
            {"a named user's write blocked by the mask", Needs::Lists,
             [&] { folder("r", 0755); file("r/rehabmed.ini", 0644); return list("r/rehabmed.ini", QStringLiteral("u:nobody:rw,m::r")); },
             {}, {}},
            {"the owner's own entry", Needs::Lists,
             [&] { folder("s", 0755); file("s/rehabmed.ini", 0644); return list("s/rehabmed.ini", QStringLiteral("u:%1:rw").arg(myName)); },
             {}, {}},
            {"a named group of others may write it", Needs::Lists,
             [&] { folder("t", 0755); file("t/rehabmed.ini", 0644); return list("t/rehabmed.ini", QStringLiteral("g:nogroup:rw")); },
             [&] { return QStringLiteral("its access list lets the group nogroup write it") + minePlus("0664"); },
             [&] { return QStringLiteral("Close it (setfacl -m g:nogroup:r-- %1)").arg(sh("t/rehabmed.ini")); }},
            {"the owner's own group named", Needs::Lists,
             [&] { folder("u", 0755); file("u/rehabmed.ini", 0644); return list("u/rehabmed.ini", QStringLiteral("g:%1:rw").arg(myGroupName)); },
             {}, {}},
            {"a user with no account, every user, and the owning group of others", Needs::Root,
             [&] {
                 folder("v", 0755);
                 file("v/rehabmed.ini", 0644);
                 ::chown(QFile::encodeName(at("v/rehabmed.ini")).constData(), ::geteuid(), groupOf(nobody));
                 return list("v/rehabmed.ini", QStringLiteral("u:54321:rwx,g::rw,o::rw"));
             },
             [&] { return QStringLiteral("its access list lets the user 54321, the group nogroup and every user write it") + minePlus("0676"); },
             [&] { return QStringLiteral("Close it (setfacl -m u:54321:r--,g::r--,o::r-- %1)").arg(sh("v/rehabmed.ini")); }},
            {"a named user may write and run the file", Needs::Lists,
             [&] { folder("v2", 0755); file("v2/rehabmed.ini", 0644); return list("v2/rehabmed.ini", QStringLiteral("u:nobody:rwx")); },
             [&] { return QStringLiteral("its access list lets the user nobody write it") + minePlus("0674"); },
             [&] { return QStringLiteral("Close it (setfacl -m u:nobody:r-- %1)").arg(sh("v2/rehabmed.ini")); }},
            {"a named user may write the folder", Needs::Lists,
             [&] { folder("w", 0755); file("w/rehabmed.ini", 0600); list("w", QStringLiteral("u:nobody:rwx")); return at("w/rehabmed.ini"); },
             [&] {
                 return QStringLiteral("the access list of the folder %1%2 on its way lets the user nobody write there")
                     .arg(named("w"), minePlus("0775"));
             },
             [&] { return QStringLiteral("Close the folder (setfacl -m u:nobody:r-x %1)").arg(sh("w")); }},
            {"a named user may write a folder with the sticky bit", Needs::Lists,
             [&] { folder("x", 01755); file("x/rehabmed.ini", 0600); list("x", QStringLiteral("u:nobody:rwx")); return at("x/rehabmed.ini"); },
             {}, {}},
            {"a folder's default list, the file made before it", Needs::Lists,
             [&] {
                 folder("y", 0755);
                 file("y/rehabmed.ini", 0644);
                 list("y", QStringLiteral("u:nobody:rwx"), true);
                 return at("y/rehabmed.ini");
             },
             {}, {}},
            {"a file made in a folder whose default list lets a named user write", Needs::Lists,
             [&] {
                 folder("z", 0755);
                 list("z", QStringLiteral("u:nobody:rw"), true);
                 write(at("z/rehabmed.ini"), "[database]\nconnection=sqlite:/srv/rehab\n");
                 return at("z/rehabmed.ini");
             },
             [&] { return QStringLiteral("its access list lets the user nobody write it") + minePlus("0664"); },
             [&] { return QStringLiteral("setfacl -m u:nobody:r-- %1").arg(sh("z/rehabmed.ini")); }},
            {"a link to a file whose list lets a named user write", Needs::Lists,
             [&] {
                 file("shared-aa.ini", 0644);
                 list(QStringLiteral("shared-aa.ini"), QStringLiteral("u:nobody:rw"));
                 return link(at("shared-aa.ini"), QStringLiteral("rehabmed-aa.ini"));
             },
             [&] {
                 return QStringLiteral("it is a link to %1, whose access list lets the user nobody write it%2")
                     .arg(named("shared-aa.ini"), minePlus("0664"));
             },
             [&] { return QStringLiteral("Close it (setfacl -m u:nobody:r-- %1)").arg(sh("shared-aa.ini")); }},

            // Another user's: never taken from them.
            {"a link to another user's file in a folder open to all", Needs::Root,
             [&] {
                 folder("k", 01777);
                 testkit::GiveToAnotherUser(file("k/planted.ini", 0644));
                 return link(at("k/planted.ini"), QStringLiteral("rehabmed-k.ini"));
             },
             [&] { return QStringLiteral("it is a link to %1, which is another user's%2").arg(named("k/planted.ini"), nobodys("0644")); },
             [&] { return copyInLinksPlace("k/planted.ini", "rehabmed-k.ini"); }, ownersAlone},
            {"a link to another user's file, in a folder whose default list lets a named user write", Needs::RootAndLists,
             [&] {
                 folder("k2", 01777);
                 testkit::GiveToAnotherUser(file("k2/planted.ini", 0664));
                 folder("k3", 0755);
                 list("k3", QStringLiteral("u:nobody:rwx"), true);
                 return link(at("k2/planted.ini"), QStringLiteral("k3/rehabmed.ini"));
             },
             [&] { return QStringLiteral("it is a link to %1, which is another user's%2").arg(named("k2/planted.ini"), nobodys("0664")); },
             [&] { return copyInLinksPlace("k2/planted.ini", "k3/rehabmed.ini"); }, ownersAlone},
            {"linked into another user's home", Needs::Root,
             [&] {
                 folder("home-b", 0755);
                 file("home-b/shared.ini", 0644);
                 testkit::GiveToAnotherUser(at("home-b"));
                 folder("home-a/.config/rehabmed", 0700);
                 return link(at("home-b/shared.ini"), QStringLiteral("home-a/.config/rehabmed/rehabmed.ini"));
             },
             [&] { return QStringLiteral("the folder %1%2 on its way is another user's").arg(named("home-b"), nobodys("0755")); },
             [&] { return copyInLinksPlace("home-b/shared.ini", "home-a/.config/rehabmed/rehabmed.ini"); }},
            {"another user's file in this user's folder", Needs::Root,
             [&] {
                 folder("l", 0755);
                 testkit::GiveToAnotherUser(file("l/rehabmed.ini", 0644));
                 return at("l/rehabmed.ini");
             },
             [&] { return QStringLiteral("it is another user's") + nobodys("0644"); },
             [&] {
                 return QStringLiteral("Check what it says and put a copy of this user's own in its place "
                                       "(install -m 600 %1 %2 && mv -f %2 %1)")
                     .arg(sh("l/rehabmed.ini"), sh("l/rehabmed.ini.copy"));
             },
             ownersAlone},
            {"another user's file in this user's folder whose default list lets a named user write", Needs::RootAndLists,
             [&] {
                 folder("l2", 0755);
                 list("l2", QStringLiteral("u:nobody:rwx"), true);
                 testkit::GiveToAnotherUser(file("l2/rehabmed.ini", 0664));
                 return at("l2/rehabmed.ini");
             },
             [&] { return QStringLiteral("it is another user's") + owned(QStringLiteral("0664 with an access list"), nobody); },
             [&] {
                 return QStringLiteral("(install -m 600 %1 %2 && mv -f %2 %1)")
                     .arg(sh("l2/rehabmed.ini"), sh("l2/rehabmed.ini.copy"));
             },
             ownersAlone},
            {"another user's folder", Needs::Root,
             [&] {
                 folder("m", 0755);
                 file("m/rehabmed.ini", 0644);
                 testkit::GiveToAnotherUser(at("m"));
                 ::lchown(QFile::encodeName(at("m/rehabmed.ini")).constData(), ::geteuid(), ::getegid());
                 return at("m/rehabmed.ini");
             },
             [&] { return QStringLiteral("the folder %1%2 on its way is another user's").arg(named("m"), nobodys("0755")); },
             [&] { return QStringLiteral(". Keep the file in a folder of this user's own and start"); }},
            {"a folder link into another user's folder", Needs::Root,
             [&] {
                 folder("ab-b", 0755);
                 file("ab-b/rehabmed.ini", 0644);
                 testkit::GiveToAnotherUser(at("ab-b"));
                 return link(at("ab-b"), QStringLiteral("ab-config")) + QStringLiteral("/rehabmed.ini");
             },
             [&] { return QStringLiteral("the folder %1%2 on its way is another user's").arg(named("ab-b"), nobodys("0755")); },
             [&] { return QStringLiteral("Keep the file in a folder of this user's own, not reached through the link %1").arg(named("ab-config")); }},
            {"another user's link in a folder open to all", Needs::Root,
             [&] {
                 folder("n", 01777);
                 folder("n-real", 0700);
                 file("n-real/rehabmed.ini", 0600);
                 testkit::GiveToAnotherUser(link(at("n-real"), QStringLiteral("n/config")));
                 return at("n/config/rehabmed.ini");
             },
             [&] { return QStringLiteral("the link %1 on its way is another user's (owner %2)").arg(named("n/config"), nobody); },
             [&] { return QStringLiteral(". Keep the file in a folder of this user's own and start"); }},
            {"another user's link in a folder of this user's", Needs::Root,
             [&] {
                 folder("o", 0755);
                 file("o/rehabmed-real.ini", 0600);
                 testkit::GiveToAnotherUser(link(at("o/rehabmed-real.ini"), QStringLiteral("o/rehabmed.ini")));
                 return at("o/rehabmed.ini");
             },
             {}, {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.why);
            if (((c.needs == Needs::Root || c.needs == Needs::RootAndLists) && !root)
                || ((c.needs == Needs::Lists || c.needs == Needs::RootAndLists) && !lists)) {
                if (!notTried.contains(QLatin1String(c.why)))
                    notTried << QString::fromLatin1(c.why);
                continue;
            }
            const QString path = c.prepare();
            const QByteArray before = contents(path);
            // The message as the start and the set-up show it.
            QString m;
            try {
                SettingsFile settings = SettingsFile::read(path);
                EXPECT_FALSE(bool(c.said)) << "taken";
                settings.addGroup(QStringLiteral("AccessCodeCipher"), {{QStringLiteral("Key"), QStringLiteral("A")}});
                QString why;
                EXPECT_TRUE(settings.save(&why)) << why.toStdString();
                continue;
            } catch (const DbError& e) {
                m = ShownMessage(e);
                ASSERT_TRUE(bool(c.said)) << m.toStdString();
                EXPECT_TRUE(m.startsWith(QStringLiteral("The settings file %1 may be changed by other users: %2").arg(Escaped(path), c.said())))
                    << m.toStdString();
                EXPECT_TRUE(m.contains(QStringLiteral("nothing was made or changed. "))) << m.toStdString();
                EXPECT_TRUE(m.contains(c.fix())) << m.toStdString() << "\nlacks: " << c.fix().toStdString();
                EXPECT_FALSE(m.contains(QChar(0x200B))) << "shown raw: " << m.toStdString();
                EXPECT_EQ(contents(path), before) << "the file was written";
            }
            // What the message says to run, run as shown: the words in the
            // parentheses that end it.
            const QString end = QStringLiteral(") and start the program again.");
            if (!m.endsWith(end)) {
                EXPECT_TRUE(JudgeWhoMayChange(path).command.isEmpty()) << m.toStdString();
                continue;  // words alone: no command to run
            }
            const qsizetype open = m.indexOf(QStringLiteral(" ("), m.indexOf(QStringLiteral("nothing was made or changed. ")));
            const QString command = m.mid(open + 2, m.size() - end.size() - open - 2);
            EXPECT_EQ(command, JudgeWhoMayChange(path).command);
            // A fix for a file (not for a folder on its way) gives no entry
            // of its list execute.
            static const QRegularExpression runs(QStringLiteral("\\b[ugo]:[^:,]*:[r-][w-]x"));
            if (!m.contains(QStringLiteral("Close the folder ("))) {
                EXPECT_FALSE(runs.match(command).hasMatch()) << command.toStdString();
            }
            const std::map<QString, uid_t> ownedBefore = owners(dir.path());
            const testkit::ShellRun run = testkit::TypedInto(QStringLiteral("sh"), command);
            ASSERT_EQ(run.status, 0) << command.toStdString() << ": " << run.said().toStdString();
            EXPECT_NO_THROW(SettingsFile::read(path)) << command.toStdString();
            EXPECT_EQ(contents(path), before) << "the command changed what the file says";
            const std::map<QString, uid_t> ownedAfter = owners(dir.path());
            // The settings file's own place is this user's to fill.
            for (const auto& [name, uid] : ownedBefore)
                if (uid != ::geteuid() && dir.path() + name != path) {
                    EXPECT_TRUE(ownedAfter.count(name) && ownedAfter.at(name) == uid)
                        << name.toStdString() << " was another user's, and is no longer";
                }
            if (c.keeps) {
                EXPECT_TRUE(accessList(path).contains(QLatin1String(c.keeps))) << accessList(path).toStdString();
            }
            // Every entry the fix left on the file, execute included, is
            // as the message said or as it was: none writes.
            for (const QString& entry : accessList(path).split(u',')) {
                if (!entry.startsWith(QLatin1String("u::")) && !entry.startsWith(QLatin1String("m::"))) {
                    EXPECT_FALSE(entry.endsWith(QLatin1String("w-")) || entry.endsWith(QLatin1String("wx")))
                        << entry.toStdString() << " in " << accessList(path).toStdString();
                }
            }
        }
    }
    if (!notTried.isEmpty())
        GTEST_SKIP() << "not tried: " << notTried.join(QStringLiteral("; ")).toStdString()
                     << (root ? "" : " (another user's files are made as root only)")
                     << (lists ? "" : " (the temporary folder keeps no access lists: " + setfaclSaid.trimmed().toStdString() + ")");
}

// A new settings file is this user's alone even in a folder whose default
// access list gives another user its files, and a file the program replaces
// keeps its own access list rather than taking the folder's: both are taken
// at the next start.
TEST(SettingsFile, SavingGivesANewFileToNoOtherUserAndKeepsTheAccessListOfTheFileReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const testkit::ShellRun defaults =
        testkit::TypedInto(QStringLiteral("sh"), QStringLiteral("setfacl -d -m u:nobody:rw %1").arg(ShellWord(folder)));
    if (defaults.status != 0)
        GTEST_SKIP() << "the temporary folder keeps no access lists: " << defaults.said().toStdString();
    QString said;
    const auto add = [](SettingsFile& s) { s.addGroup(QStringLiteral("AccessCodeCipher"), {{QStringLiteral("Key"), QStringLiteral("A")}}); };

    const QString fresh = folder + QStringLiteral("/new.ini");
    SettingsFile made = SettingsFile::read(fresh);
    add(made);
    ASSERT_TRUE(made.save(&said)) << said.toStdString();
    EXPECT_EQ(mode(fresh), 0600);
    EXPECT_EQ(::acl_extended_file(QFile::encodeName(fresh).constData()), 0) << accessList(fresh).toStdString();
    EXPECT_NO_THROW(SettingsFile::read(fresh));

    // Group-writable in a group of the owner's own, another user reading.
    const QString kept = folder + QStringLiteral("/kept.ini");
    write(kept, "[database]\nconnection=sqlite:/srv/rehab\n");
    const testkit::ShellRun set = testkit::TypedInto(
        QStringLiteral("sh"), QStringLiteral("setfacl --set u::rw,g::rw,u:daemon:r,m::rw,o::- %1").arg(ShellWord(kept)));
    ASSERT_EQ(set.status, 0) << set.said().toStdString();
    const QString list = accessList(kept);
    SettingsFile replaced = SettingsFile::read(kept);
    add(replaced);
    ASSERT_TRUE(replaced.save(&said)) << said.toStdString();
    EXPECT_TRUE(contents(kept).endsWith("Key=A\n"));
    EXPECT_EQ(accessList(kept), list);
    EXPECT_NO_THROW(SettingsFile::read(kept));
}

// What the program adds is written only over the file it read: a file made,
// removed or put in its place since is left as it is, and a named pipe or a
// device there is neither waited on nor written.
TEST(SettingsFile, NothingIsWrittenOverWhatIsNoLongerTheFileThatWasRead)
{
    const QByteArray written = "[database]\nconnection=sqlite:/srv/rehab\n";
    const struct {
        const char* why;
        bool thereWhenRead;
        // Changes the file after it was read.
        std::function<void(const QString& file, const QString& folder)> change;
    } cases[] = {
        {"made since", false, [&](const QString& file, const QString&) { write(file, written); }},
        {"removed since", true, [](const QString& file, const QString&) { QFile::remove(file); }},
        {"a named pipe put there", true,
         [](const QString& file, const QString&) {
             QFile::remove(file);
             ::mkfifo(QFile::encodeName(file).constData(), 0600);
         }},
        {"a link to a device put there", true,
         [](const QString& file, const QString& folder) {
             // A device node of the test's own where it may make one, so a
             // write could replace only that.
             QString node = QStringLiteral("/dev/null");
             const QString own = folder + QStringLiteral("/null");
             if (::geteuid() == 0 && ::mknod(QFile::encodeName(own).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
                 node = own;
             QFile::remove(file);
             QFile::link(node, file);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rehabmed.ini"));
        if (c.thereWhenRead)
            write(file, written);
        SettingsFile settings = SettingsFile::read(file);
        settings.addGroup(QStringLiteral("AccessCodeCipher"), {{QStringLiteral("Key"), QStringLiteral("A")}});
        c.change(file, dir.path());
        const testkit::Listing before = testkit::ListFiles(dir.path());
        QString why;
        {
            const testkit::PipeWatch watch({file}, 10);
            EXPECT_FALSE(settings.save(&why));
            EXPECT_FALSE(watch.fired()) << "the save waited on the named pipe";
        }
        EXPECT_FALSE(why.isEmpty());
        const testkit::Listing after = testkit::ListFiles(dir.path());
        EXPECT_TRUE(before == after) << "before:\n" << testkit::Shown(before) << "after:\n" << testkit::Shown(after);
    }
}

// The settings file, the default database folder and the work files are
// where the environment's folders put them: XDG_CONFIG_HOME, XDG_DATA_HOME
// and TMPDIR when they name a folder by an absolute path; the home folder's
// .config and .local/share, and /tmp, otherwise. A relative value is not
// taken by any of them, so no file depends on where the program starts.
TEST(SettingsFile, ItsPlaceFollowsTheUsersBaseFolders)
{
    const struct {
        const char* value;  // nullptr: not set
        const char* settings;
        const char* data;
        const char* temporary;
    } cases[] = {
        {nullptr, "HOME/.config/rehabmed/rehabmed.ini", "HOME/.local/share/rehabmed/database", "/tmp"},
        {"/srv/ward3", "/srv/ward3/rehabmed/rehabmed.ini", "/srv/ward3/rehabmed/database", "/srv/ward3"},
        {"/srv//ward3/", "/srv/ward3/rehabmed/rehabmed.ini", "/srv/ward3/rehabmed/database", "/srv/ward3"},
        {"", "HOME/.config/rehabmed/rehabmed.ini", "HOME/.local/share/rehabmed/database", "/tmp"},
        {"ward3", "HOME/.config/rehabmed/rehabmed.ini", "HOME/.local/share/rehabmed/database", "/tmp"},
        {"./ward3", "HOME/.config/rehabmed/rehabmed.ini", "HOME/.local/share/rehabmed/database", "/tmp"},
        {"../ward3", "HOME/.config/rehabmed/rehabmed.ini", "HOME/.local/share/rehabmed/database", "/tmp"},
        {"~/ward3", "HOME/.config/rehabmed/rehabmed.ini", "HOME/.local/share/rehabmed/database", "/tmp"},
    };
    // A home of the test's own: the runner's is never looked at.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    testkit::Environment env{{"HOME", home.path()}};
    QStandardPaths::setTestModeEnabled(false);
    const auto testMode = qScopeGuard([] { QStandardPaths::setTestModeEnabled(true); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "not set");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"})
            env.set(name, c.value ? QString::fromUtf8(c.value) : QString());
        const auto expected = [&](const char* p) { return QString::fromLatin1(p).replace(QStringLiteral("HOME"), home.path()); };
        EXPECT_EQ(ConnectionSetting::settingsFilePath(), expected(c.settings));
        EXPECT_EQ(ConnectionSetting::defaultFolder(), expected(c.data));
        EXPECT_EQ(platform::data::TemporaryFolder(), expected(c.temporary));
    }
}

} // namespace
