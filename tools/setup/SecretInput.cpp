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
using his::db::setup::SecretKind;

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

// ---- The terminal, put back however a reading without echo ends. The
// signal handlers read these, so they are set before echo goes off and
// cleared only after it is back.

volatile std::sig_atomic_t g_hidden = 0;  // echo is off
termios g_asItWas{};
termios g_quiet{};

void putBack() { tcsetattr(STDIN_FILENO, TCSANOW, &g_asItWas); }

// Ctrl-C, Ctrl-\, a hang-up, a termination: the run ends, without a core
// that could hold a secret.
void ended(int signal)
{
    if (g_hidden) {
        // What was typed of the secret and not yet read goes with the run:
        // it is neither echoed once echo is back nor left for the shell.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_asItWas);
        const char lineEnd = '\n';
        (void)!write(STDERR_FILENO, &lineEnd, 1);
    }
    _exit(128 + signal);
}

void suspended(int);

void onSignal(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A reading interrupted by a suspension goes on when the run does.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// Ctrl-Z: echo comes back while the run is stopped and goes again when it
// goes on.
void suspended(int)
{
    if (g_hidden)
        putBack();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Going on.
    onSignal(SIGTSTP, suspended);
    if (g_hidden)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_quiet);
}

// Echo off for one line.
class EchoOff {
public:
    EchoOff()
    {
        tcgetattr(STDIN_FILENO, &g_asItWas);
        g_quiet = g_asItWas;
        g_quiet.c_lflag &= ~tcflag_t(ECHO);
        g_hidden = 1;
        tcsetattr(STDIN_FILENO, TCSANOW, &g_quiet);
    }
    ~EchoOff()
    {
        putBack();
        g_hidden = 0;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;
};

// ---- Lines

bool beginsWithByteOrderMark(const std::string& line) { return line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0; }

// One line of standard input, without its line end; nullopt at its end.
// A byte-order mark that begins it (a file saved so on another system, or
// two such files put together) is not the secret's.
std::optional<std::string> readLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (beginsWithByteOrderMark(line))
        line.erase(0, kByteOrderMark.size());
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The line as text, and why it cannot be the secret ("" when it can). A
// byte-order mark within it is a character like any other.
std::pair<QString, QString> checked(const std::string& line, const QString& what, SecretKind kind)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(QByteArray::fromStdString(line));
    if (utf8.hasError())
        return {QString(), QStringLiteral("The %1 is not UTF-8 text.").arg(what)};
    return {text, his::db::setup::SecretRefusal(text, what, kind)};
}

} // namespace

SecretInput::SecretInput() : m_terminal(isatty(STDIN_FILENO))
{
    if (m_terminal) {
        for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
            onSignal(signal, ended);
        onSignal(SIGTSTP, suspended);
    }
}

QString SecretInput::ask(const QString& what, SecretKind kind)
{
    return m_terminal ? askAtTerminal(what, kind) : readTwoLines(what, kind);
}

QString SecretInput::askAtTerminal(const QString& what, SecretKind kind)
{
    const auto hidden = [this](const QString& prompt) {
        // Echo goes off before the prompt shows, so that keys typed as soon
        // as it shows are not echoed.
        std::optional<std::string> line;
        {
            EchoOff quiet;
            std::fprintf(stderr, "%s: ", qPrintable(prompt));
            std::fflush(stderr);
            line = readLine();
        }
        std::fprintf(stderr, "\n");
        return line;
    };
    for (;;) {
        const auto first = hidden(QStringLiteral("New %1").arg(what));
        const auto again = first ? hidden(QStringLiteral("The %1 again").arg(what)) : std::nullopt;
        if (!first || !again)
            throw DbError(QStringLiteral("The %1 was not given.").arg(what));
        if (*first != *again) {
            std::fprintf(stderr, "The two differ; once more.\n");
            continue;
        }
        const auto [text, refusal] = checked(*first, what, kind);
        if (refusal.isEmpty())
            return text;
        std::fprintf(stderr, "%s Once more.\n", qPrintable(refusal));
    }
}

QString SecretInput::readTwoLines(const QString& what, SecretKind kind)
{
    const auto first = readLine();
    const auto again = first ? readLine() : std::nullopt;
    if (!first || !again)
        throw DbError(
            QStringLiteral("The %1 was not given twice: the input ended. Each secret is given on two lines.").arg(what));
    if (*first != *again)
        throw DbError(QStringLiteral("The two lines given for the %1 differ.").arg(what));
    const auto [text, refusal] = checked(*first, what, kind);
    if (!refusal.isEmpty())
        throw DbError(refusal);
    return text;
}

void SecretInput::finish()
{
    if (!m_terminal && std::cin.peek() != std::char_traits<char>::eof())
        throw DbError(QStringLiteral("The input holds more lines than the secrets asked for (two lines each)."));
}
