#pragma once
// The program's settings file (~/.config/rehabmed/rehabmed.ini), an INI file
// that an administrator writes by hand and the program adds its own values
// to. It is read line by line as written, and read whole or refused: the
// program never drops or rewrites a line a person wrote, and writes its own
// values only into a file it read whole.
#include "his/dbsetting/ConnectionSetting.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace his::dbsetting {

class SettingsFile {
public:
    // One "key=value" line. The group is "" before the first "[group]".
    struct Entry {
        QString group;
        QString key;
        QString value;
        int line = 0;  // 1 for the first line
    };

    // Reads `path`; a missing file reads as empty (a missing folder on the
    // way included). A file this user cannot reach or read (a folder on the
    // way it may not open, a file it may not read, a link to nothing) or
    // anything but a regular file (a folder, a device, a named pipe) is
    // refused with a DbError naming it and why, without opening it; so is a
    // file longer than a settings file can be, and one that a user other
    // than this one and root may change (JudgeWhoMayChange: the file, the
    // file a link of it leads to, or a folder on the way), whether it is
    // there or not, with the command that closes it. Blank lines and lines
    // beginning with "#" or ";" are comments. A value in double quotes may
    // be followed by a remark ("; …" or "# …"); outside quotes a comma
    // separates parts, which are joined again with "," (a list of hosts is
    // one value). The file is refused with a DbError naming it and what is
    // wrong when it is not UTF-8 text, holds a line that is none of these
    // (a key without "=", a key with blanks or a colon, an unclosed quote,
    // text after a quoted value, ";" in a value outside quotes), or gives a
    // group or a key of a group twice (in any case).
    static SettingsFile read(const QString& path);

    const QString& path() const { return m_path; }
    const QList<Entry>& entries() const { return m_entries; }
    // The value of the key in the group, both in any case.
    std::optional<QString> value(const QString& group, const QString& key) const;
    bool hasGroup(const QString& group) const;

    // Adds the group with its values after the last line; every line of the
    // file stays as it was written.
    void addGroup(const QString& group, const QList<QPair<QString, QString>>& values);
    // Writes what was added: beside the file and renamed over it (through a
    // symbolic link, onto its target), so a failure leaves the file as it
    // was; a file replaced keeps its mode, a new one is this user's only
    // (and so is each folder made for it). Nothing is written when the file
    // is no longer what was read: changed, made or removed since, or no
    // longer a file. False, with the reason in `why`, when it cannot be
    // written.
    bool save(QString* why = nullptr) const;

private:
    QString m_path;
    bool m_existed = false;  // there was a file when it was read
    QByteArray m_bytes;      // the file as read
    QByteArray m_lineEnd = "\n";
    QList<Entry> m_entries;
    QStringList m_groups;    // as written, in order
    QByteArray m_added;      // the lines the program adds
};

// The database setting of the settings file: "connection" in the group
// "[database]" (either name in any case). nullopt when the file gives no
// database at all. A file that gives it in a form the program cannot take
// (the key in another group, an unknown key in the group, an empty value, a
// setting parse() refuses) is refused with a DbError naming the file and
// what is wrong: the program never passes over it to the default folder.
std::optional<ConnectionSetting> DatabaseSettingOf(const SettingsFile& file);
// The same for the file at `path`, read whole first.
std::optional<ConnectionSetting> DatabaseSettingOfFile(const QString& path);

} // namespace his::dbsetting
