#include "his/dbsetting/FileAccess.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <acl/libacl.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace his::dbsetting {

using platform::text::Escaped;
using platform::text::ShellWord;

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISREG(mode))
        return QStringLiteral("a file");
    return QStringLiteral("something other than a file");
}

// The folders on the way to the path, outermost first ("/", "/home", …),
// the path itself last.
QStringList wayTo(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList way{QDir::rootPath()};
    QString at;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        at += u'/' + part;
        way << at;
    }
    return way;
}

QString linkNote(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? QStringLiteral(" (a link to %1)").arg(shown(info.symLinkTarget())) : QString();
}

// The first folder on the way to the path that this user may not open, as
// the reason follows "cannot be reached: ".
QString closedFolderOnTheWay(const QString& path)
{
    const QString closed = FirstClosedFolder(path);
    if (closed.isEmpty())
        return {};
    return QStringLiteral("this user may not open the folder %1%2%3").arg(shown(closed), linkNote(closed), ModeAndOwner(closed));
}

// What stands on the way to the path in a folder's place.
QString notAFolderOnTheWay(const QString& path)
{
    const QStringList way = wayTo(path);
    for (qsizetype i = 0; i + 1 < way.size(); ++i) {
        struct stat st {};
        if (::stat(QFile::encodeName(way[i]).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            return QStringLiteral("%1%2 is %3, not a folder").arg(shown(way[i]), linkNote(way[i]), kindOf(st.st_mode));
    }
    return {};
}

// A symbolic link on the way to the path (or the path itself) whose target
// does not exist; empty when the path is simply not there.
QString danglingLinkOnTheWay(const QString& path)
{
    for (const QString& at : wayTo(path)) {
        const QByteArray name = QFile::encodeName(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            return {};
        if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0 && errno == ENOENT)
            return at;
    }
    return {};
}

} // namespace

QString ModeText(int mode) { return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0')); }

namespace {

QString userName(uid_t uid)
{
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group* gr = ::getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(gid);
}

// Whether a POSIX access list gives the path (a link followed) more than its
// mode tells.
bool hasAccessList(const QString& path) { return ::acl_extended_file(QFile::encodeName(path).constData()) == 1; }

QString modeAndOwner(const QString& path, const struct stat& st)
{
    return QStringLiteral(" (mode %1%2, owner %3)")
        .arg(ModeText(int(st.st_mode & 07777)),
             hasAccessList(path) ? QStringLiteral(" with an access list") : QString(), userName(st.st_uid));
}

} // namespace

QString ModeAndOwner(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? modeAndOwner(path, st) : QString();
}

QString FirstClosedFolder(const QString& path)
{
    const QStringList way = wayTo(path);
    for (qsizetype i = 0; i + 1 < way.size(); ++i)
        if (::faccessat(AT_FDCWD, QFile::encodeName(way[i]).constData(), X_OK, AT_EACCESS) != 0)
            return errno == EACCES ? way[i] : QString();  // closed, or not there (nor anything behind it)
    return {};
}

namespace {

// The users whose writing is no fault: the one the program runs as, and root.
bool trusted(uid_t uid) { return uid == ::geteuid() || uid == 0; }

// Whether this user or root owns it.
bool ownedHere(const struct stat& st) { return trusted(st.st_uid); }

// Whether the group's members are this user and root alone: a user private
// group, which most systems give every user and a umask of 002 leaves
// writable. Its members are those it is the first group of and those it
// lists; a group with none (as a program's) or one that cannot be read is not
// taken for one.
bool groupOfTrustedOnly(gid_t gid)
{
    const group* gr = ::getgrgid(gid);
    if (!gr)
        return false;
    QList<QByteArray> listed;
    for (char** member = gr->gr_mem; *member; ++member)
        listed << QByteArray(*member);
    for (const QByteArray& name : std::as_const(listed)) {
        const passwd* pw = ::getpwnam(name.constData());
        if (!pw || !trusted(pw->pw_uid))
            return false;
    }
    int members = int(listed.size());
    bool alone = true;
    ::setpwent();
    while (const passwd* pw = ::getpwent())
        if (pw->pw_gid == gid) {
            ++members;
            if (!trusted(pw->pw_uid)) {
                alone = false;
                break;
            }
        }
    ::endpwent();
    return alone && members > 0;
}

// A user or a group as setfacl reads it: by name where the name is plain,
// else by number.
QString aclName(const QString& name, unsigned id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return plain.match(name).hasMatch() ? name : QString::number(id);
}

// Who besides the trusted may write what the path names (not a link), by its
// mode and its access list.
struct Writers {
    QStringList who;      // "the user bob", "the group nurses", "every user"
    // The entries that let them write, each without its write, as "setfacl
    // -m" takes them: "u:bob:r--", "g::r-x", "o::r--".
    QStringList closed;
    bool accessList = false;  // the path has a list beyond its mode
};

Writers othersWhoMayWrite(const QString& path, const struct stat& st)
{
    Writers out;
    const acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl) {
        // A file system without access lists: the mode tells all.
        if ((st.st_mode & S_IWGRP) && !groupOfTrustedOnly(st.st_gid))
            out.who << QStringLiteral("the group %1").arg(groupName(st.st_gid));
        if (st.st_mode & S_IWOTH)
            out.who << QStringLiteral("every user");
        return out;
    }
    out.accessList = ::acl_equiv_mode(acl, nullptr) == 1;
    const auto entries = [&](auto&& each) {
        acl_entry_t entry;
        for (int got = ::acl_get_entry(acl, ACL_FIRST_ENTRY, &entry); got == 1;
             got = ::acl_get_entry(acl, ACL_NEXT_ENTRY, &entry)) {
            acl_tag_t tag = ACL_UNDEFINED_TAG;
            acl_permset_t perms = nullptr;
            if (::acl_get_tag_type(entry, &tag) == 0 && ::acl_get_permset(entry, &perms) == 0)
                each(entry, tag, perms);
        }
    };
    // The mask bounds what every named entry and the owning group may do.
    bool maskLetsWrite = true;
    entries([&](acl_entry_t, acl_tag_t tag, acl_permset_t perms) {
        if (tag == ACL_MASK)
            maskLetsWrite = ::acl_get_perm(perms, ACL_WRITE) == 1;
    });
    entries([&](acl_entry_t entry, acl_tag_t tag, acl_permset_t perms) {
        if (::acl_get_perm(perms, ACL_WRITE) != 1 || tag == ACL_USER_OBJ || tag == ACL_MASK)
            return;
        // The entry's permissions without its write: "r--", "r-x"; a
        // file's without its execute too, which a settings file never needs.
        QString rest = QStringLiteral(":");
        rest += ::acl_get_perm(perms, ACL_READ) == 1 ? u'r' : u'-';
        rest += u'-';
        rest += S_ISDIR(st.st_mode) && ::acl_get_perm(perms, ACL_EXECUTE) == 1 ? u'x' : u'-';
        if (tag == ACL_OTHER) {
            out.who << QStringLiteral("every user");
            out.closed << QStringLiteral("o:") + rest;
            return;
        }
        if (!maskLetsWrite)
            return;
        if (tag == ACL_USER || tag == ACL_GROUP) {
            void* qualifier = ::acl_get_qualifier(entry);
            if (!qualifier)
                return;
            const unsigned id = tag == ACL_USER ? unsigned(*static_cast<uid_t*>(qualifier))
                                                : unsigned(*static_cast<gid_t*>(qualifier));
            ::acl_free(qualifier);
            if (tag == ACL_USER && !trusted(uid_t(id))) {
                const QString name = userName(uid_t(id));
                out.who << QStringLiteral("the user %1").arg(name);
                out.closed << QStringLiteral("u:%1").arg(aclName(name, id)) + rest;
            } else if (tag == ACL_GROUP && !groupOfTrustedOnly(gid_t(id))) {
                const QString name = groupName(gid_t(id));
                out.who << QStringLiteral("the group %1").arg(name);
                out.closed << QStringLiteral("g:%1").arg(aclName(name, id)) + rest;
            }
        } else if (tag == ACL_GROUP_OBJ && !groupOfTrustedOnly(st.st_gid)) {
            out.who << QStringLiteral("the group %1").arg(groupName(st.st_gid));
            out.closed << QStringLiteral("g:") + rest;
        }
    });
    ::acl_free(acl);
    return out;
}

QString listed(const QStringList& names)
{
    if (names.size() <= 1)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
}

// "as root: " before a command that only the owner, not this user, may give.
QString asWhom(const struct stat& st) { return st.st_uid == ::geteuid() ? QString() : QStringLiteral("as root: "); }

// A place on the way: the name as the system reaches it, and what lstat()
// says of it.
struct Place {
    QString path;
    struct stat st {};
    bool look() { return ::lstat(QFile::encodeName(path).constData(), &st) == 0; }
};

// The command that takes their writing away from the writers of a place of
// this user's or root's: its mode's where it has no access list, else the
// entries that let them write.
OthersMayChange closing(const Place& place, const Writers& writers, const QString& why, const QString& sentence)
{
    const QString name = ShellWord(shown(place.path));
    const QString command = writers.accessList
                                ? QStringLiteral("setfacl -m %1 %2").arg(ShellWord(writers.closed.join(u',')), name)
                                : QStringLiteral("chmod go-w %1").arg(name);
    return {why, QStringLiteral("%1 (%2%3)").arg(sentence, asWhom(place.st), command), command};
}

// The command that puts a copy of `from` in the place of `to`, this user's
// alone from the moment it is made: install makes the copy with mode 600
// and sets its access list to that mode, so a folder's default access list
// gives nobody else a way in, not even for an instant; the copy then takes
// the place of `to` in one rename, a link there replaced, not followed.
QString privateCopy(const QString& from, const QString& to)
{
    const QString copy = ShellWord(shown(to) + QStringLiteral(".copy"));
    return QStringLiteral("install -m 600 %1 %2 && mv -f %2 %3").arg(ShellWord(shown(from)), copy, ShellWord(shown(to)));
}

// How the way to the file was walked so far: what advice may say of it.
struct Way {
    QString given;            // the path as given, made absolute
    bool behindItsLink = false;  // walking what the given path itself, a link, leads to
    QString link;             // the last link followed on the way, when any
};

// What to do where another user's folder, link or file stands on the way.
// It is theirs and stays so: the file is to be kept in a folder of this
// user's own. Where the given path is itself a link (in this user's folder,
// as the way to it was judged before) a copy in the link's place does it.
OthersMayChange keptElsewhere(const QString& why, const Way& way)
{
    const QString own = QStringLiteral("Keep the file in a folder of this user's own");
    if (way.behindItsLink) {
        const QString real = QFileInfo(way.given).canonicalFilePath();
        if (!real.isEmpty()) {
            const QString command = privateCopy(real, way.given);
            return {why,
                    own + QStringLiteral(": check what it says and put a copy of it in the link's place (%1)").arg(command),
                    command};
        }
    }
    if (!way.link.isEmpty())
        return {why, own + QStringLiteral(", not reached through the link %1").arg(Escaped(shown(way.link))), {}};
    return {why, own, {}};
}

// A folder on the way that others may change: another user's, or one they
// may write without the sticky bit.
OthersMayChange judgeFolder(const Place& folder, const Way& way)
{
    const QString name = shown(folder.path);
    if (!ownedHere(folder.st))
        return keptElsewhere(QStringLiteral("the folder %1%2 on its way is another user's")
                                 .arg(name, modeAndOwner(folder.path, folder.st)),
                             way);
    if (folder.st.st_mode & S_ISVTX)
        return {};
    const Writers writers = othersWhoMayWrite(folder.path, folder.st);
    if (writers.who.isEmpty())
        return {};
    const QString why = writers.accessList
                            ? QStringLiteral("the access list of the folder %1%2 on its way lets %3 write there, and "
                                             "so put another file in its place")
                                  .arg(name, modeAndOwner(folder.path, folder.st), listed(writers.who))
                            : QStringLiteral("others may write the folder %1%2 on its way, and so put another file in "
                                             "its place")
                                  .arg(name, modeAndOwner(folder.path, folder.st));
    return closing(folder, writers, why, QStringLiteral("Close the folder"));
}

// The file the way ends at, reached as `file`.
OthersMayChange judgeFile(const Place& file, const Way& way)
{
    const bool itself = file.path == way.given;
    // The file reached through a link, as the reason names it.
    const QString it = QFileInfo(way.given).isSymLink()
                           ? QStringLiteral("it is a link to %1, which").arg(shown(file.path))
                           : QStringLiteral("it is %1 (through a link on its way), which").arg(shown(file.path));
    const QString mode = modeAndOwner(file.path, file.st);
    if (!ownedHere(file.st)) {
        const QString why = (itself ? QStringLiteral("it is another user's") : it + QStringLiteral(" is another user's")) + mode;
        // In a folder of this user's a copy of this user's own may take the
        // file's place; the other user's file is not given away to this one.
        const QString folder = QFileInfo(file.path).absolutePath();
        struct stat st {};
        if (itself && ::stat(QFile::encodeName(folder).constData(), &st) == 0 && st.st_uid == ::geteuid()) {
            const QString command = privateCopy(file.path, file.path);
            return {why,
                    QStringLiteral("Check what it says and put a copy of this user's own in its place (%1)").arg(command),
                    command};
        }
        return keptElsewhere(why, way);
    }
    const Writers writers = othersWhoMayWrite(file.path, file.st);
    if (writers.who.isEmpty())
        return {};
    QString why;
    if (writers.accessList)
        why = (itself ? QStringLiteral("its access list lets %1 write it")
                      : it.chopped(QStringLiteral("which").size()) + QStringLiteral("whose access list lets %1 write it"))
                  .arg(listed(writers.who));
    else
        why = itself ? QStringLiteral("users other than its owner may write it") : it + QStringLiteral(" users other than its owner may write");
    return closing(file, writers, why + mode, QStringLiteral("Close it"));
}

} // namespace

OthersMayChange JudgeWhoMayChange(const QString& path)
{
    Way way;
    way.given = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The way is walked as the system walks it: each name looked up in the
    // real folder reached so far, a link's target put in the link's place
    // (from the root, or from that folder), ".." the real folder's parent.
    // The given path's own names are always the list's last ones.
    QStringList names = way.given.split(u'/', Qt::SkipEmptyParts);
    qsizetype givenLeft = names.size();
    Place folder{QDir::rootPath()};
    if (!folder.look())
        return {};
    if (OthersMayChange found = judgeFolder(folder, way); !found.why.isEmpty())
        return found;
    int links = 0;
    while (!names.isEmpty()) {
        const bool given = names.size() == givenLeft;
        const QString name = names.takeFirst();
        if (given)
            --givenLeft;
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            folder.path = QFileInfo(folder.path).absolutePath();
            if (!folder.look())
                return {};
            continue;
        }
        Place place{folder.path == QDir::rootPath() ? u'/' + name : folder.path + u'/' + name};
        if (!place.look())
            return {};  // missing, or not to be reached: not judged here
        if (S_ISLNK(place.st.st_mode)) {
            // A link is changed by replacing it: by whoever may write its
            // folder, and so by its owner where others may (a sticky folder).
            if (!ownedHere(place.st) && !othersWhoMayWrite(folder.path, folder.st).who.isEmpty())
                return keptElsewhere(QStringLiteral("the link %1 on its way is another user's (owner %2)")
                                         .arg(shown(place.path), userName(place.st.st_uid)),
                                     way);
            char target[PATH_MAX];
            const ssize_t n = ::readlink(QFile::encodeName(place.path).constData(), target, sizeof target);
            if (n <= 0 || size_t(n) >= sizeof target || ++links > 40)
                return {};  // a loop or a link that cannot be read: the reading names it
            // The given path's last name a link: what follows is behind it.
            if (given && givenLeft == 0)
                way.behindItsLink = true;
            if (!way.behindItsLink)
                way.link = place.path;
            const QString to = QFile::decodeName(QByteArray(target, int(n)));
            names = to.split(u'/', Qt::SkipEmptyParts) + names;
            if (to.startsWith(u'/')) {
                folder.path = QDir::rootPath();
                if (!folder.look())
                    return {};
            }
            continue;
        }
        if (names.isEmpty())
            return S_ISREG(place.st.st_mode) ? judgeFile(place, way) : OthersMayChange{};
        if (!S_ISDIR(place.st.st_mode))
            return {};  // not a folder on the way: the reading names it
        if (OthersMayChange found = judgeFolder(place, way); !found.why.isEmpty())
            return found;
        folder = place;
    }
    return {};
}

FileAccess JudgeFileAccess(const QString& path)
{
    FileAccess out;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            const QString dangling = danglingLinkOnTheWay(path);
            if (dangling.isEmpty())
                return out;
            const QString target = shown(QFileInfo(dangling).symLinkTarget());
            if (QFileInfo(dangling).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
                out.state = FileAccess::State::DanglingLink;
                out.why = QStringLiteral("is a link to %1, which does not exist").arg(target);
            } else {
                out.state = FileAccess::State::Unreachable;
                out.why = QStringLiteral("cannot be reached: the folder %1 is a link to %2, which does not exist")
                              .arg(shown(dangling), target);
            }
            return out;
        }
        out.state = FileAccess::State::Unreachable;
        const QString found = error == EACCES    ? closedFolderOnTheWay(path)
                              : error == ENOTDIR ? notAFolderOnTheWay(path)
                                                 : QString();
        out.why = QStringLiteral("cannot be reached: %1")
                      .arg(found.isEmpty() ? QString::fromLocal8Bit(std::strerror(error)) : found);
        return out;
    }
    out.mode = int(st.st_mode & 07777);
    if (!S_ISREG(st.st_mode)) {
        out.state = FileAccess::State::NotAFile;
        const QFileInfo info(path);
        const QString through =
            info.isSymLink() ? QStringLiteral(" (through a link to %1)").arg(shown(info.symLinkTarget())) : QString();
        out.why = QStringLiteral("is %1%2, not a file").arg(kindOf(st.st_mode), through);
    } else if (::faccessat(AT_FDCWD, name.constData(), R_OK, AT_EACCESS) != 0) {
        out.state = FileAccess::State::Unreadable;
        out.why = QStringLiteral("cannot be read by this user (mode %1%2)")
                      .arg(ModeText(out.mode), hasAccessList(path) ? QStringLiteral(" with an access list") : QString());
    } else {
        out.state = FileAccess::State::Readable;
    }
    return out;
}

} // namespace his::dbsetting
