#pragma once
#include <QString>
#include <stdexcept>

namespace his::db {

// A database failure or a refusal raised by a procedure. The saving
// transaction rolls back and the window shows what() to the user.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QString nativeCode = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_code(std::move(nativeCode)) {}
    const QString& message() const { return m_message; }
    // The engine's error code (SQLSTATE on PostgreSQL), when there is one.
    const QString& nativeCode() const { return m_code; }

private:
    QString m_message;
    QString m_code;
};

} // namespace his::db
