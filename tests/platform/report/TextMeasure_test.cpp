// Breaking a printed text into lines: a word longer than its line (a run
// without a blank: a pasted link, a row of separators) is cut where the line
// is full, between whole characters.
#include "platform/report/TextMeasure.h"

#include <gtest/gtest.h>
#include <array>
#include <random>

using platform::report::FontStyle;
using platform::report::TextMeasure;

namespace {

// The length of the whole character that starts at `i`: a pair of
// surrogates, or a letter with the marks that follow it.
qsizetype characterAt(const QString& text, qsizetype i)
{
    qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    while (i + n < text.size() && text[i + n].isMark())
        ++n;
    return n;
}

} // namespace

// Generated runs of letters wide and narrow, separators, accented letters
// with no composed form, pictographs outside the first plane and ideographs,
// in boxes and fonts of the report files: the lines put back together are the
// run; each line fits its box; each line but the last is as long as fits (its
// next character would not); no line starts inside a character.
TEST(TextMeasure, AWordLongerThanItsLineIsCutWhereTheLineIsFullBetweenWholeCharacters)
{
    const QStringList pieces = {QStringLiteral("a"), QStringLiteral("W"), QStringLiteral("i"), QStringLiteral("/"), QStringLiteral("-"),
                                QStringLiteral("="), QStringLiteral("7"), QStringLiteral("\u00e9"), QStringLiteral("q\u0301\u0323"),
                                QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("\u4e2d"), QStringLiteral("https://pacs.example/?id=")};
    FontStyle sans;
    sans.family = QStringLiteral("DejaVu Sans");
    sans.size = 8;
    FontStyle serif;
    serif.family = QStringLiteral("DejaVu Serif");
    serif.size = 10.5;
    serif.bold = true;
    std::mt19937 random(20261214);
    for (int c = 0; c < 160; ++c) {
        QString run;
        const int length = int(random() % 700) + 1;
        const bool same = c % 4 == 0;  // a row of one character
        const QString first = pieces[qsizetype(random() % pieces.size())];
        while (run.size() < length)
            run += same ? first : pieces[qsizetype(random() % pieces.size())];
        const FontStyle& font = c % 2 ? serif : sans;
        const qreal width = std::array<qreal, 4>{12, 33.3, 80, 175.9}[size_t(c % 4)];
        SCOPED_TRACE(QStringLiteral("run %1 of %2 units, %3 mm").arg(c).arg(run.size()).arg(width).toStdString());
        const QStringList lines = TextMeasure::wrap(run, font, width).lines;
        ASSERT_EQ(lines.join(QString()).toStdString(), run.toStdString()) << "the lines are the run";
        qsizetype at = 0;
        for (qsizetype l = 0; l < lines.size(); ++l) {
            const QString& line = lines[l];
            ASSERT_FALSE(line.isEmpty());
            EXPECT_FALSE(line[0].isLowSurrogate() || line[0].isMark()) << "line " << l + 1 << " starts inside a character";
            EXPECT_LE(TextMeasure::width(line, font), width + 0.001) << "line " << l + 1 << " is wider than its box";
            at += line.size();
            if (l + 1 < lines.size()) {
                const QString longer = line + run.mid(at, characterAt(run, at));
                EXPECT_GT(TextMeasure::width(longer, font), width) << "line " << l + 1 << " ends before the line is full";
            }
        }
    }
}
