#include "his/dbsetting/SettingsFile.h"
#include "his/dberror/DbError.h"
#include "his/dbsetting/FileAccess.h"
#include "his/dbsetting/PrivateFolder.h"
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <acl/libacl.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace his::dbsetting {

using his::db::DbError;
using platform::text::BackslashQuoted;
using platform::text::Escaped;

namespace {

const QString kDatabaseGroup = QStringLiteral("database");
const QString kConnectionKey = QStringLiteral("connection");

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

DbError refusal(const QString& file, const QString& why)
{
    return DbError(QStringLiteral("The settings file %1 %2. The program has left the file as it is; correct it and "
                                  "start the program again. The program's database is given there as\n"
                                  "[database]\nconnection=\"sqlite:FOLDER\" or "
                                  "connection=\"postgresql://user@host:port/dbname\"")
                       .arg(QDir::toNativeSeparators(file), why));
}

// A line as a message may quote it: every value masked (a misspelt key may
// hold a password), a long one cut.
QString shownLine(const QString& line)
{
    const QString shown = MaskedSettingValues(line.trimmed());
    return shown.size() > 80 ? shown.left(77) + QStringLiteral("...") : shown;
}

// The value after "=": parts separated by commas outside quotes, each
// trimmed unless quoted, joined again with ","; inside quotes a backslash
// before a quote or a backslash keeps that character. A remark may follow
// a closing quote.
struct ValueRead {
    QString value;
    QString problem;  // empty when the value was read
};

ValueRead readValue(const QString& text)
{
    QStringList parts;
    QString part;
    bool inQuotes = false;
    bool afterQuote = false;  // the part was quoted and its quote is closed
    const auto endPart = [&] {
        parts << (afterQuote ? part : part.trimmed());
        part.clear();
        afterQuote = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'\\' && i + 1 < text.size() && (text[i + 1] == u'"' || text[i + 1] == u'\\'))
                part += text[++i];
            else if (c == u'"') {
                inQuotes = false;
                afterQuote = true;
            } else
                part += c;
        } else if (afterQuote) {
            if (c == u',')
                endPart();
            else if (c == u';' || c == u'#')
                break;  // a remark
            else if (!c.isSpace())
                return {{}, QStringLiteral("text after the closing quote")};
        } else if (c == u',') {
            endPart();
        } else if (c == u'"') {
            if (!part.trimmed().isEmpty())
                return {{}, QStringLiteral("a quote inside a value")};
            part.clear();
            inQuotes = true;
        } else if (c == u';') {
            return {{},
                    QStringLiteral("\";\" in a value outside quotes, which could be the start of a remark: put the "
                                   "value in double quotes (a remark may follow the closing quote)")};
        } else {
            part += c;
        }
    }
    if (inQuotes)
        return {{}, QStringLiteral("a quote that is not closed")};
    endPart();
    return {parts.join(u','), {}};
}

// Why the bytes are not UTF-8 text; empty when they are.
QString notText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return QStringLiteral("cannot be read: it is saved as UTF-16; save it as UTF-8 text");
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QStringLiteral("cannot be read: it is not UTF-8 text");
    for (const QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') || c.unicode() == 0x7F)
            return QStringLiteral("cannot be read: it is not a text file (it holds control characters)");
    return {};
}

QString iniValue(const QString& value)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.:/@+-]*$"));
    if (plain.match(value).hasMatch())
        return value;
    return BackslashQuoted(value, u'"');
}

// A settings file that cannot be reached or read: the file is left as it
// is, and nothing else is made or changed either.
DbError unreachable(const QString& file, const QString& why)
{
    return DbError(QStringLiteral("The settings file %1 %2. The program reads only a regular file it may read, and "
                                  "stops here: nothing was made or changed. Correct this and start the program again.")
                       .arg(QDir::toNativeSeparators(file), why));
}

// A settings file that a user other than this one (and root) may change:
// whoever changes it chooses the database the program opens, and what is
// typed there. Nothing is read from it, and nothing written into it. The
// message gives the command that closes it, and so is shown as written.
DbError openToOthers(const QString& file, const OthersMayChange& others)
{
    return DbError::shownAsWritten(
        QStringLiteral("The settings file %1 may be changed by other users: %2. The program takes only a settings file "
                       "that no other user may change, as it names the database the program opens, and stops here: "
                       "nothing was made or changed. %3 and start the program again.")
            .arg(Escaped(QDir::toNativeSeparators(file)), Escaped(others.why), others.fix));
}

// What a hand-written settings file can hold; a longer one is not read.
constexpr qint64 kLargestFile = 1 << 20;

// The file's bytes as the program reads them. A regular file only, opened
// without waiting (a named pipe put there meanwhile cannot hold the program
// up), never a device; a missing file reads as no file.
// A file, a folder on its way or a link's target that another user may
// change is not read either.
struct Reading {
    bool exists = false;
    QByteArray bytes;
    QString problem;         // why it cannot be read, in words that follow its name
    OthersMayChange others;  // what others may change, and what closes it
};

Reading readWhole(const QString& path)
{
    Reading out;
    const FileAccess access = JudgeFileAccess(path);
    if (access.state != FileAccess::State::Missing && access.state != FileAccess::State::Readable) {
        out.problem = access.why;
        return out;
    }
    // Judged missing or not: the program makes a missing file in its folder.
    out.others = JudgeWhoMayChange(path);
    if (!out.others.why.isEmpty())
        return out;
    if (access.state == FileAccess::State::Missing)
        return out;
    out.exists = true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.problem = QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        out.problem = QStringLiteral("was replaced by something other than a file as it was read");
        return out;
    }
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.problem = QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        if (n == 0)
            break;
        out.bytes.append(buffer, n);
        if (out.bytes.size() > kLargestFile) {
            out.problem = QStringLiteral("is longer than a settings file can be (%1 bytes at most)").arg(kLargestFile);
            break;
        }
    }
    ::close(fd);
    return out;
}

// Gives the file being written the access list (freed here), as a file
// written beside the one it replaces would otherwise keep the entries of its
// folder's default access list, where there is one, in place of the list of
// the file it replaces. A file system that keeps no access lists has the
// mode alone.
bool giveAccessList(int fd, acl_t acl)
{
    if (!acl)
        return errno == ENOTSUP;
    const bool given = ::acl_set_fd(fd, acl) == 0 || errno == ENOTSUP;
    ::acl_free(acl);
    return given;
}

} // namespace

SettingsFile SettingsFile::read(const QString& path)
{
    SettingsFile file;
    file.m_path = path;
    const Reading reading = readWhole(path);
    if (!reading.others.why.isEmpty())
        throw openToOthers(path, reading.others);
    if (!reading.problem.isEmpty())
        throw unreachable(path, reading.problem);
    file.m_existed = reading.exists;
    file.m_bytes = reading.bytes;
    if (const QString why = notText(file.m_bytes); !why.isEmpty())
        throw refusal(path, why);

    QByteArray text = file.m_bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    if (const qsizetype newline = text.indexOf('\n'); newline > 0 && text[newline - 1] == '\r')
        file.m_lineEnd = "\r\n";
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    static const QRegularExpression keyName(QStringLiteral("^[A-Za-z0-9_.%\\\\/-]+$"));
    QString group;
    QList<int> groupLines;
    for (int n = 1; n <= lines.size(); ++n) {
        QString line = QString::fromUtf8(lines[n - 1]);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        const auto unreadable = [&](const QString& why) {
            return refusal(path, QStringLiteral("cannot be read at line %1 (\"%2\"): %3").arg(n).arg(shownLine(line), why));
        };
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            const QString rest = close < 0 ? QString() : trimmed.mid(close + 1).trimmed();
            if (close < 0 || (!rest.isEmpty() && !rest.startsWith(u';') && !rest.startsWith(u'#')))
                throw unreadable(QStringLiteral("a group is written as [name] alone on its line"));
            group = trimmed.mid(1, close - 1).trimmed();
            if (group.isEmpty())
                throw unreadable(QStringLiteral("the group has no name"));
            for (qsizetype g = 0; g < file.m_groups.size(); ++g)
                if (same(file.m_groups[g], group))
                    throw refusal(path, QStringLiteral("gives the group [%1] twice (lines %2 and %3): keep one")
                                            .arg(group)
                                            .arg(groupLines[g])
                                            .arg(n));
            file.m_groups << group;
            groupLines << n;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            throw unreadable(QStringLiteral("a setting is written as key=value"));
        const QString key = line.left(equals).trimmed();
        if (!keyName.match(key).hasMatch())
            throw unreadable(QStringLiteral("a setting is written as key=value, the key without blanks, quotes or colons"));
        const ValueRead value = readValue(line.mid(equals + 1));
        if (!value.problem.isEmpty())
            throw unreadable(value.problem);
        const QString written = group.isEmpty() ? key : QStringLiteral("[%1] %2").arg(group, key);
        for (const Entry& e : std::as_const(file.m_entries))
            if (same(e.group, group) && same(e.key, key))
                throw refusal(path, QStringLiteral("gives \"%1\" twice (lines %2 and %3): keep one").arg(written).arg(e.line).arg(n));
        file.m_entries.append({group, key, value.value, n});
    }
    return file;
}

std::optional<QString> SettingsFile::value(const QString& group, const QString& key) const
{
    for (const Entry& e : m_entries)
        if (same(e.group, group) && same(e.key, key))
            return e.value;
    return std::nullopt;
}

bool SettingsFile::hasGroup(const QString& group) const
{
    for (const QString& g : m_groups)
        if (same(g, group))
            return true;
    return false;
}

void SettingsFile::addGroup(const QString& group, const QList<QPair<QString, QString>>& values)
{
    QByteArray lines;
    const QByteArray before = m_bytes + m_added;
    if (!before.isEmpty() && !before.endsWith('\n'))
        lines += m_lineEnd;
    if (!before.trimmed().isEmpty())
        lines += m_lineEnd;  // a blank line between groups
    lines += '[' + group.toUtf8() + ']' + m_lineEnd;
    for (const auto& [key, value] : values) {
        lines += key.toUtf8() + '=' + iniValue(value).toUtf8() + m_lineEnd;
        m_entries.append({group, key, value, 0});
    }
    m_groups << group;
    m_added += lines;
}

bool SettingsFile::save(QString* why) const
{
    const auto failed = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (m_added.isEmpty())
        return true;
    // What a person wrote meanwhile is never written over, nor anything
    // put in the file's place that is not a file.
    const Reading now = readWhole(m_path);
    if (!now.others.why.isEmpty())
        return failed(QStringLiteral("it may be changed by other users: ") + now.others.why);
    if (!now.problem.isEmpty())
        return failed(QStringLiteral("it %1").arg(now.problem));
    if (now.exists != m_existed || now.bytes != m_bytes)
        return failed(QStringLiteral("it changed after it was read"));
    // Through a symbolic link the file written is the link's target.
    const QFileInfo info(m_path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : m_path;
    const bool isNew = !m_existed;
    // A new file's missing folders are made this user's alone; a folder
    // that is there keeps its mode.
    if (isNew && !MakePrivateFolder(QFileInfo(target).absolutePath()))
        return failed(QStringLiteral("its folder could not be made"));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    // A new file is this user's alone (the list of mode 0600); one replaced
    // keeps the access list of the file it replaces (its mode alone where it
    // has none).
    if (isNew
        && !(::fchmod(file.handle(), S_IRUSR | S_IWUSR) == 0 && giveAccessList(file.handle(), ::acl_from_mode(S_IRUSR | S_IWUSR))))
        return failed(QStringLiteral("it could not be made this user's only"));
    if (!isNew && !giveAccessList(file.handle(), ::acl_get_file(QFile::encodeName(target).constData(), ACL_TYPE_ACCESS)))
        return failed(QStringLiteral("its access list could not be kept"));
    if (file.write(m_bytes + m_added) != m_bytes.size() + m_added.size() || !file.commit())
        return failed(file.errorString());
    return true;
}

std::optional<ConnectionSetting> DatabaseSettingOf(const SettingsFile& file)
{
    // The group and the key are taken whatever their case ("[Database]",
    // "Connection="), but only there; the reader has refused them twice.
    const SettingsFile::Entry* found = nullptr;
    for (const SettingsFile::Entry& e : file.entries()) {
        const bool inDatabase = same(e.group, kDatabaseGroup);
        const bool isConnection = same(e.key, kConnectionKey);
        const QString written = e.group.isEmpty() ? e.key : QStringLiteral("[%1] %2").arg(e.group, e.key);
        if (inDatabase && isConnection)
            found = &e;
        else if (inDatabase)
            throw refusal(file.path(), QStringLiteral("holds \"%1\" (line %2), which the program does not read").arg(written).arg(e.line));
        else if (isConnection || same(e.key, kDatabaseGroup))
            throw refusal(file.path(), QStringLiteral("gives \"%1\" (line %2) outside the [database] group").arg(written).arg(e.line));
    }
    if (!found) {
        if (file.hasGroup(kDatabaseGroup))
            throw refusal(file.path(), QStringLiteral("gives the group [database] without \"connection\" in it"));
        return std::nullopt;
    }
    if (found->value.trimmed().isEmpty())
        throw refusal(file.path(), QStringLiteral("gives \"[%1] %2\" (line %3) no value").arg(found->group, found->key).arg(found->line));
    return ConnectionSetting::parse(
        found->value, QStringLiteral("\"%1\" in %2").arg(found->key, QDir::toNativeSeparators(file.path())));
}

std::optional<ConnectionSetting> DatabaseSettingOfFile(const QString& path)
{
    return DatabaseSettingOf(SettingsFile::read(path));
}

} // namespace his::dbsetting
