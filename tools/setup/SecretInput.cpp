#include "SecretInput.h"

#include <QStringDecoder>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

using his::db::DbError;

namespace {

const QString kNothingChanged = QStringLiteral("Nothing is changed.");

// The terminal's settings while echo is off, to put back however the run ends.
std::optional<termios> g_echoing;

void restoreEcho()
{
    if (g_echoing)
        tcsetattr(STDIN_FILENO, TCSANOW, &*g_echoing);
}

void interrupted(int)
{
    restoreEcho();
    std::_Exit(130);
}

// One line of standard input, without its line end; nullopt at its end.
std::optional<std::string> readLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<std::string> readHidden(const QString& prompt)
{
    std::fprintf(stderr, "%s: ", qPrintable(prompt));
    std::fflush(stderr);
    termios quiet{};
    tcgetattr(STDIN_FILENO, &quiet);
    g_echoing = quiet;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    const std::optional<std::string> line = readLine();
    restoreEcho();
    g_echoing.reset();
    std::fprintf(stderr, "\n");
    return line;
}

// A line that is not UTF-8 text is refused: it would be stored as other
// characters than those typed.
QString decoded(const std::string& line, const QString& what)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(QByteArray::fromStdString(line));
    if (utf8.hasError())
        throw DbError(QStringLiteral("The %1 is not UTF-8 text. %2").arg(what, kNothingChanged));
    return text;
}

} // namespace

SecretInput::SecretInput() : m_terminal(isatty(STDIN_FILENO))
{
    if (m_terminal) {
        std::signal(SIGINT, interrupted);
        std::signal(SIGTERM, interrupted);
    }
}

QString SecretInput::ask(const QString& what, his::db::setup::SecretKind kind)
{
    std::string secret;
    if (m_terminal) {
        for (;;) {
            const auto first = readHidden(QStringLiteral("New %1").arg(what));
            const auto again = first ? readHidden(QStringLiteral("The %1 again").arg(what)) : std::nullopt;
            if (!first || !again)
                throw DbError(QStringLiteral("The %1 was not given. %2").arg(what, kNothingChanged));
            if (*first == *again) {
                secret = *first;
                break;
            }
            std::fprintf(stderr, "The two differ; once more.\n");
        }
    } else {
        const auto first = readLine();
        const auto again = first ? readLine() : std::nullopt;
        if (!first || !again)
            throw DbError(QStringLiteral("The %1 was not given twice: the input ended. Each secret is given on two "
                                         "lines. %2")
                              .arg(what, kNothingChanged));
        if (*first != *again)
            throw DbError(QStringLiteral("The two lines given for the %1 differ. %2").arg(what, kNothingChanged));
        secret = *first;
    }
    const QString text = decoded(secret, what);
    if (const QString refusal = his::db::setup::SecretRefusal(text, what, kind); !refusal.isEmpty())
        throw DbError(refusal + u' ' + kNothingChanged);
    return text;
}

void SecretInput::finish()
{
    if (!m_terminal && std::cin.peek() != std::char_traits<char>::eof())
        throw DbError(QStringLiteral("The input holds more lines than the secrets asked for (two lines each). %1")
                          .arg(kNothingChanged));
}
