// The widest of many texts, found without shaping each: always the width
// that measuring every text gives.
#include "platform/ui/WidestText.h"

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using platform::ui::WidestText;

namespace {

TEST(WidestText, IsTheWidestOfTheTextsAsEachMeasures)
{
    // Names, codes and amounts in the desktop's fonts, plain and bold, with
    // the kerned pairs that make a shaped text wider or narrower than its
    // characters, and texts the estimate cannot read.
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.'-/()#ÑñÉé");
    const QStringList tricky{QStringLiteral("AVAWAYATAVTYLTLY"), QStringLiteral("WAVE, YVETTE TAYLOR"),
                             QStringLiteral("ΩΩΩΩΩΩ"), QStringLiteral("PEÑA\tDELA CRUZ"), QStringLiteral("1,111,111.11")};
    QRandomGenerator random(49);
    for (const char* family : {"Sans Serif", "Arial", "Tahoma", "Courier New", "Times New Roman"}) {
        for (const int points : {8, 9, 12}) {
            for (const bool bold : {false, true}) {
                QFont font(QString::fromLatin1(family), points);
                font.setBold(bold);
                SCOPED_TRACE(font.toString().toStdString());
                const QFontMetrics metrics(font);
                WidestText widest(font);
                int expected = 0;
                const auto add = [&](const QString& text) {
                    widest.add(text);
                    expected = std::max(expected, metrics.horizontalAdvance(text));
                };
                // Texts of any length, and many of one length whose widths
                // come close, where a shaped advance decides the widest.
                for (int i = 0; i < 3000; ++i) {
                    QString text;
                    for (int n = i % 2 ? 30 : 1 + random.bounded(45); n > 0; --n)
                        text += alphabet[random.bounded(alphabet.size())];
                    add(text);
                }
                for (const QString& text : tricky)
                    add(text.repeated(1 + random.bounded(3)));
                EXPECT_EQ(widest.pixels(), expected);
            }
        }
    }
}

TEST(WidestText, ManyTextsOfOneWidthGiveTheirWidthOrAFewPixelsMore)
{
    // A column of dates: too many of one width to shape each.
    const QFontMetrics metrics(QApplication::font());
    WidestText widest(QApplication::font());
    int expected = 0;
    for (int day = 0; day < 20000; ++day) {
        const QString date = QDate(1940, 1, 1).addDays(day).toString(QStringLiteral("MM/dd/yyyy"));
        widest.add(date);
        expected = std::max(expected, metrics.horizontalAdvance(date));
    }
    const int found = widest.pixels();
    EXPECT_GE(found, expected);
    EXPECT_LE(found, expected + 2 + expected / 50 + 1);
}

TEST(WidestText, ATextOutsideLatin1OrWithAControlCharacterIsMeasured)
{
    const QFontMetrics metrics(QApplication::font());
    for (const QString& text : {QStringLiteral("ΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩ"), QStringLiteral("WW\tWW\tWW\tWW\tWW\tWW\tWW")}) {
        WidestText widest(QApplication::font());
        widest.add(QStringLiteral("WWWW"));
        widest.add(text);
        EXPECT_EQ(widest.pixels(), metrics.horizontalAdvance(text)) << text.toStdString();
    }
}

TEST(WidestText, ManyTextsOutsideLatin1AreTheWidestAsMeasured)
{
    // Past the few hundred texts shaped for one answer, names with an
    // apostrophe, letters of other scripts and marks typed apart are still
    // the width that measuring each gives.
    const QStringList kinds{QStringLiteral("O\u2019BRIEN, PATIENT %1"), QStringLiteral("\u041F\u0415\u0422\u0420\u041E\u0412, %1"),
                            QStringLiteral("\u5C71\u7530 \u592A\u90CE %1"), QStringLiteral("\u0645\u062D\u0645\u062F %1"),
                            QStringLiteral("PEN\u0303A, JOSE\u0301 %1")};
    const QFontMetrics metrics(QApplication::font());
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        WidestText widest(QApplication::font());
        int expected = 0;
        for (int n = 1; n <= 600; ++n) {
            const QString text = kind.arg(n);
            widest.add(text);
            expected = std::max(expected, metrics.horizontalAdvance(text));
        }
        const int found = widest.pixels();
        EXPECT_GE(found, expected);
        EXPECT_LE(found, expected + 2 + expected / 50 + 1);
    }
}

TEST(WidestText, NoTextIsNoWidth)
{
    WidestText widest(QApplication::font());
    EXPECT_EQ(widest.pixels(), 0);
    widest.add(QString());
    EXPECT_EQ(widest.pixels(), 0);
}

} // namespace
