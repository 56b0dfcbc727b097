// A word of a command a message gives is read back by the shell it is typed
// into as exactly that word, and shows as it is typed: no character in it
// that a message writes by its code.
#include "platform/text/EscapedText.h"
#include "platform/text/Quoting.h"
#include "testkit/TypedIntoShell.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace platform::text;

namespace {

// The words as `shell` reads them from one line of `printf '%s\0' WORD…`,
// each ended by a NUL, and what the shell said on its error output.
std::pair<QList<QByteArray>, QString> readBack(const QString& shell, const QStringList& words)
{
    const testkit::ShellRun run = testkit::TypedInto(shell, QStringLiteral("printf '%s\\0' ") + ShellCommand(words));
    QList<QByteArray> read = run.out.split('\0');
    read.removeLast();  // after the last NUL
    return {read, QString::fromUtf8(run.err)};
}

// A word of characters that shells read otherwise, or that a message shows
// by their code, of 0 to 8 characters.
QString generatedWord(QRandomGenerator& random)
{
    static const QList<char32_t> alphabet{
        U'a', U'Z', U'0', U'-', U'=', U'.', U'/', U' ', U'\t', U'\n', U'\'', U'"', U'$', U'`', U'\\', U'!',
        U'*', U'?', U'[', U']', U'{', U'}', U'~', U'#', U'&', U';', U'|', U'<', U'>', U'(', U')', U'%',
        U'^', U'Ñ', U'é', 0x1B, 0x07, 0x7F, 0x85, 0xAD, 0x200B, 0x202E, 0x2028, 0x3164, 0xFEFF, 0x1F600};
    QString word;
    for (int n = int(random.bounded(9)); n > 0; --n) {
        const char32_t c = alphabet[random.bounded(int(alphabet.size()))];
        word += QString::fromUcs4(&c, 1);
    }
    return word;
}

} // namespace

TEST(ShellWord, EveryWordIsReadBackWholeAndShowsAsTyped)
{
    QStringList words{QStringLiteral("hospital"),
                      QStringLiteral("--host=/var/run/postgresql"),
                      QString(),
                      QStringLiteral("o'brien"),
                      QStringLiteral("it's $5!"),
                      QStringLiteral("St. Luke's \"ward\""),
                      QStringLiteral("a\\b"),
                      QStringLiteral("-x"),
                      QStringLiteral("ALTER DATABASE \"o'brien\" RENAME TO \"o'brien_latin1\""),
                      QStringLiteral("$u$\\A(?:[\\x01-\\x7f])*\\Z$u$"),
                      QStringLiteral("10\u200B01"),
                      QStringLiteral("two\nlines\n"),
                      QStringLiteral("\u202Eevil"),
                      QStringLiteral("PEÑA, JOSÉ")};
    // A new seed each run, printed with each failure; REHABMED_TEST_SEED runs one again.
    const quint32 seed = qEnvironmentVariableIsSet("REHABMED_TEST_SEED")
                             ? quint32(qEnvironmentVariableIntValue("REHABMED_TEST_SEED"))
                             : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int i = 0; i < 500; ++i)
        words << generatedWord(random);

    for (const QString& word : words) {
        const QString quoted = ShellWord(word);
        for (const char32_t c : quoted.toUcs4())
            EXPECT_TRUE(c == U'\n' || !ShownByItsCode(c))
                << "seed " << seed << ": " << quoted.toStdString() << " holds U+" << std::hex << uint(c);
    }
    for (const char* shell : {"sh", "bash"}) {
        if (QStandardPaths::findExecutable(QLatin1String(shell)).isEmpty())
            continue;
        const auto [read, said] = readBack(QLatin1String(shell), words);
        ASSERT_EQ(read.size(), words.size()) << "seed " << seed << " in " << shell << ": " << said.toStdString();
        for (qsizetype i = 0; i < words.size(); ++i)
            EXPECT_EQ(read[i], words[i].toUtf8()) << "seed " << seed << " in " << shell << ": "
                                                  << ShellWord(words[i]).toStdString();
    }
}
