#pragma once
// Every failure of the report engine: a report file that cannot be read or
// is malformed, a parameter value of the wrong kind, a query that fails, an
// export that cannot be written. The message says what failed and where.
#include <QString>
#include <stdexcept>

namespace platform::report {

class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A report's query that the database refused, told with the report's name.
inline ReportError QueryFailed(const QString& report, const std::exception& cause)
{
    return ReportError(QStringLiteral("The query of the report \"%1\" failed: %2").arg(report, QString::fromUtf8(cause.what())));
}

// The user stopped a report while it was being prepared.
class ReportCancelled : public ReportError {
public:
    ReportCancelled() : ReportError(QStringLiteral("The report was cancelled.")) {}
};

} // namespace platform::report
