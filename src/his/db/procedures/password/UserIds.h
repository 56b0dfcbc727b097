#pragma once
// One rule for a user ID wherever one is typed, compared or stored: the
// login, the access-code dialog, the rights, the logs and the set-up.
//
// A typed ID is taken trimmed and in composed form (NFC). Two IDs are one
// when their keys are equal: that form case-folded in full, as Unicode
// folds case, and composed again (ñ01 and Ñ01 are one ID, abc and ABC are
// one, and so are ß01, ẞ01, ss01 and SS01, since ß upper-cased is SS; İ
// folds to i with a dot above, which is another key than i's). The program
// compares the keys itself: SQL's UPPER folds ASCII letters only on
// SQLite and follows the database's locale on PostgreSQL.
//
// A typed ID names the user stored in exactly that form if there is one,
// else the one user whose ID has its key. Where two stored IDs share a key
// (written before this rule, or by another system) and neither is typed
// exactly, the typed ID names nobody: no typed ID ever opens the wrong
// user's session.
//
// A user is found by the key through an index, never by reading every ID:
// the program stores each row's key beside it (EmployeeIdKey) with the ID
// it was made of (KeyedEmployeeId). A row another system added, or whose
// ID it changed, has no key of its own; such rows are few, found through
// an index of their own and keyed the program's way each time they are
// read. The work of finding a user is the same whether the ID typed is a
// user's, in another case, or nobody's.
#include "his/db/Connection.h"

#include <QStringList>

namespace his::db::password {

// What the set-up's decoding puts where the bytes given are not text of
// its encoding (UTF-8).
inline constexpr char32_t kUnread = U'\uFFFD';

// A character no text that names a user (an ID, a name) may hold, named for
// a message ("" when it may): one that shows nothing (a format character, a
// Hangul filler U+3164, a combining grapheme joiner U+034F …), so that two
// texts would read alike, or kUnread, which stands for what was given but
// could not be read.
QString UnseenCharacter(char32_t c);

// The ID as it is stored and compared: trimmed, composed.
QString UserIdAsStored(const QString& typed);
// The key two IDs are compared by.
QString UserIdKey(const QString& id);

// Why a new user may not have this ID ("" when it may), from the ID alone:
// empty, longer than the login's box takes, holding a character the login
// or the access-code dialog does not take (Typing.h), so that nobody could
// log in or validate a save with it, or anything but the letters and
// digits of one script (LookAlikes.h): no blank, separator, mark,
// punctuation, private-use or unassigned character, nor an unseen one
// (UnseenCharacter), which would make it read as another ID, nor a letter that reads
// as punctuation or a mark (U+02BC ʼ, U+02D0 ː, a modifier letter of no
// script; LookAlikes.h's ReadsAsPunctuation and OfNoScript); and each character in
// the one form Unicode's compatibility mapping (NFKC) leaves it, so a
// full-width １ is not taken for 1.
QString UserIdRefusal(const QString& id);

// A stored ID a new one could be taken for, and how: a case form of the
// new ID and one of the stored that look alike (CaseForms.h), the IDs as
// written where they look alike so.
struct LookAlikeId {
    QString stored;
    QString form, storedForm;
};
// The stored IDs a new ID could be taken for (Unicode's confusables, UTS
// #39: a Cyrillic А001 for A001, 1OO1 for 1001) in any case the login takes
// either (a Cyrillic АВС for abc, which ABC logs in as), by stored ID; those
// the login takes it for left out (UsersAnsweringTo). Reads every ID: for
// the set-up, not the login.
QList<LookAlikeId> UserIdsLookingLike(Connection& conn, const QString& id);

// The stored IDs a typed ID answers to: the one stored exactly in its form,
// else every one with its key (none for an empty ID).
QStringList UsersAnsweringTo(Connection& conn, const QString& typed);
// The stored ID of the one user a typed ID names; "" when it names nobody.
QString StoredUserId(Connection& conn, const QString& typed);
// The same, or a DbError: `nobody` when no user answers, or that the ID
// names several (and which) when more than one does.
QString RequireStoredUserId(Connection& conn, const QString& typed, const QString& nobody);
// What rows kept under an employee's ID (rights, logs) are looked up by:
// the stored ID the typed one names, else the typed one as stored, so the
// rows of an ID no user has any more are still found as typed.
QString UserIdToLookUp(Connection& conn, const QString& typed);

// Stores the key of every row that has none of its own: rows stored before
// keys were kept, added by another system or renamed by one. Every writer
// of users calls it after writing, and the upgrade that brought the keys.
void KeyUserIds(Connection& conn);

} // namespace his::db::password
