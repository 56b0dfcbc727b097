#pragma once
#include <QString>
#include <stdexcept>

class QSqlError;

namespace his::db {

// A database failure or a refusal raised by a procedure. The saving
// transaction rolls back and the window shows message() to the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QString nativeCode = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_code(std::move(nativeCode)) {}
    const QString& message() const { return m_message; }
    // The engine's error code (SQLSTATE on PostgreSQL), when there is one.
    const QString& nativeCode() const { return m_code; }

    // A message that gives commands to type, or holds a part that may give
    // one: its author wrote every text from outside in it as a message shows
    // it (Escaped) and every command with ShellWord, so it is shown as
    // written (ShownMessage), for escaping it again would change what the
    // commands say.
    static DbError shownAsWritten(const QString& message, QString nativeCode = {})
    {
        DbError e(message, std::move(nativeCode));
        e.m_shownAsWritten = true;
        return e;
    }
    bool isShownAsWritten() const { return m_shownAsWritten; }

    // A statement the engine refused. The message says what failed, in the
    // user's words ("Could not save to billing.tbBillCharges"), and a short
    // cause ("another workstation holds the database; try again"); the
    // statement and the engine's own text go to the log (stderr), never into
    // a message box.
    static DbError fromEngine(const QSqlError& error, const QString& sql, bool postgresql);

private:
    QString m_message;
    QString m_code;
    bool m_shownAsWritten = false;
};

// The action a statement performs, as a message names it: "Could not read
// patient_data.tbmaster", "Could not save to billing.tbBillCharges" …
QString FailedAction(const QString& sql);
// The short cause of an engine's error in plain words, from its code (SQLSTATE
// on PostgreSQL, the result code on SQLite) or else the first line of its text.
QString ShortCause(const QString& nativeCode, const QString& engineText, bool postgresql);

// Another's words (the client library's) closing a sentence of a message:
// a full stop after them unless they end one already.
QString WithFullStop(const QString& words);

// Why a connection to a PostgreSQL server could not be made, when the server
// answered or the client library refused its certificate, in plain words
// that follow "The PostgreSQL server named by …": "refused the password of
// the user (authentication failed): …", "answered with a certificate that
// does not name the host …". Read from the client library's message; empty
// when it tells of none of these (the server was not reached). When the
// server asked for a password and none was found, `passwordFileProblem`
// (PasswordFileProblem) says why the password file was passed over, where
// it was. Written as a message shows it (the password file's problem as
// PasswordFileProblem writes it, with its command): a message that holds it
// is shown as written (DbError::shownAsWritten).
QString ConnectionRefusal(const QString& clientLibraryText, const QString& passwordFileProblem = {});

// For a command-line tool, whose errors are its user's screen: a refusal
// prints its words only, without the lines the program's log keeps of what
// the engine said and of which statement (QT_LOGGING_RULES=
// "rehabmed.database.engine.warning=true" shows them again).
void EngineWordsLeftOut();

} // namespace his::db
