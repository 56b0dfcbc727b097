// The PDF writer: texts placed where the layout measured them, pictures and
// boxes painted, a file that a reader opens without complaint, and a
// document only Qt's text engine can set still written whole.
#include "report_support.h"

#include "platform/report/PdfFont.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/Render.h"
#include "platform/report/TextMeasure.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::report::Align;
using platform::report::Document;
using platform::report::FontStyle;
using platform::report::PageItem;
using platform::report::TextMeasure;

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

FontStyle font(qreal size, bool bold = false, bool italic = false, const QString& family = QStringLiteral("DejaVu Sans"))
{
    FontStyle f;
    f.family = family;
    f.size = size;
    f.bold = bold;
    f.italic = italic;
    return f;
}

PageItem text(const QString& s, const QRectF& mm, Align align, const FontStyle& f = font(9))
{
    PageItem item;
    item.kind = PageItem::Text;
    item.text = s;
    item.rect = mm;
    item.align = align;
    item.font = f;
    return item;
}

Document onePage(std::vector<PageItem> items)
{
    Document doc;
    doc.title = QStringLiteral("Test");
    doc.page.size = QSizeF(210, 297);
    doc.pages.push_back({std::move(items)});
    return doc;
}

QString written(const Document& doc, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    platform::report::PdfExporter::write(doc, path);
    return path;
}

} // namespace

TEST(PdfWriter, ATextTakesTheWidthTheLayoutMeasured)
{
    // Kerned pairs (AV, Ta, WA), letters fonts join (fi, ffi), digits,
    // accented and Greek and Cyrillic letters, in each style the reports use.
    const QStringList texts = {QStringLiteral("AVATAR TAVERN WAVE"), QStringLiteral("Ta Te To Ty Yo"),
                               QStringLiteral("office affluent figures"), QStringLiteral("VILLANUEVA, MARICEL FERNANDEZ"),
                               QStringLiteral("999,999,999,999.99"), QStringLiteral("Peñafrancia Ñiño Élan"),
                               QStringLiteral("Ωμέγα Жук \u20B1 1,000"), QString::fromUtf8("\u200ELEFT\u200F TO RIGHT\u061C")};
    const std::vector<FontStyle> fonts = {font(8.5), font(9, true), font(10, false, true), font(12, true, true),
                                          font(7.5, false, false, QStringLiteral("DejaVu Serif"))};
    platform::report::pdf::Fonts set;
    platform::report::pdf::GlyphRun run;
    for (const FontStyle& f : fonts) {
        platform::report::pdf::TextStyle* style = set.style(f);
        ASSERT_NE(style, nullptr) << f.family.toStdString() << " " << f.size;
        for (const QString& t : texts) {
            ASSERT_TRUE(style->covers(t)) << t.toStdString();
            style->place(t, run);
            EXPECT_NEAR(run.width, TextMeasure::width(t, f) * kPtPerMm, 0.01)
                << t.toStdString() << " in " << f.family.toStdString() << " " << f.size << (f.bold ? " bold" : "")
                << (f.italic ? " italic" : "");
        }
    }
}

TEST(PdfWriter, AReaderFindsEachTextWhereThePageHasIt)
{
    const FontStyle bold = font(9, true);
    const std::vector<PageItem> items = {
        text(QStringLiteral("LEFT"), {20, 30, 40, 5}, Align::Left),
        text(QStringLiteral("1,083,119.90"), {60, 30, 40, 5}, Align::Right, bold),
        text(QStringLiteral("WAVE"), {100, 30, 50, 5}, Align::Center, font(14)),
        text(QStringLiteral("TAVERN\nAVATAR"), {150, 30, 40, 12}, Align::Right),
    };
    QTemporaryDir dir;
    const auto words = reporttest::pdfWords(written(onePage(items), dir));
    ASSERT_EQ(words.size(), 5u);
    struct Expect {
        const char* word;
        double left;   // mm
        FontStyle font;
        double top;    // mm, of the word's line
    };
    const double twoLines = TextMeasure::lineHeight(font(9));
    for (const Expect& e : {Expect{"LEFT", 20, font(9), 30}, Expect{"1,083,119.90", 100 - TextMeasure::width(QStringLiteral("1,083,119.90"), bold), bold, 30},
                            Expect{"WAVE", 125 - TextMeasure::width(QStringLiteral("WAVE"), font(14)) / 2, font(14), 30},
                            Expect{"TAVERN", 190 - TextMeasure::width(QStringLiteral("TAVERN"), font(9)), font(9), 30},
                            Expect{"AVATAR", 190 - TextMeasure::width(QStringLiteral("AVATAR"), font(9)), font(9), 30 + twoLines}}) {
        const auto w = std::find_if(words.begin(), words.end(), [&](const auto& x) { return x.text == QLatin1String(e.word); });
        ASSERT_NE(w, words.end()) << e.word;
        const double width = TextMeasure::width(QString::fromLatin1(e.word), e.font);
        EXPECT_NEAR(w->box.left(), e.left * kPtPerMm, 0.05) << e.word;
        EXPECT_NEAR(w->box.right(), (e.left + width) * kPtPerMm, 0.05) << e.word;
        const double line = TextMeasure::lineHeight(e.font);
        EXPECT_NEAR(w->box.center().y(), (e.top + line / 2) * kPtPerMm, line / 2 * kPtPerMm) << e.word << ": on its line";
    }
}

TEST(PdfWriter, PicturesBoxesAndOverWideTextsShowAsPainted)
{
    // A picture whose left half is see-through, a filled and framed box, and
    // a name too wide for its box, which is narrowed into it, never cut.
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(QColor(200, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixelColor(x, y, Qt::transparent);
    PageItem box;
    box.kind = PageItem::Box;
    box.rect = {20, 20, 30, 10};
    box.fill = QColor(0, 0, 160);
    box.pen = 1;
    PageItem shown;
    shown.kind = PageItem::Picture;
    shown.rect = {60, 20, 20, 20};
    shown.picture = 0;
    const QString name = QStringLiteral("VILLANUEVA, MARICEL FERNANDEZ");
    ASSERT_GT(TextMeasure::width(name, font(12)), 50);
    Document doc = onePage({box, shown, text(name, {20, 50, 40, 6}, Align::Right, font(12))});
    doc.pictures.push_back(picture);
    QTemporaryDir dir;
    const QString path = written(doc, dir);
    const QImage page = reporttest::pdfPageImage(path, 1, 72);
    ASSERT_FALSE(page.isNull());
    auto at = [&](double xmm, double ymm) { return page.pixelColor(qRound(xmm * kPtPerMm), qRound(ymm * kPtPerMm)); };
    EXPECT_EQ(at(35, 25), QColor(0, 0, 160)) << "the box's fill";
    EXPECT_EQ(at(75, 30), QColor(200, 0, 0)) << "the picture's opaque half";
    EXPECT_EQ(at(65, 30), QColor(Qt::white)) << "the page through the picture's clear half";
    auto ink = [&](double left, double right) {
        int dark = 0;
        for (double x = left; x < right; x += 0.25)
            for (double y = 50; y < 56; y += 0.25)
                dark += qGray(at(x, y).rgb()) < 128;
        return dark;
    };
    EXPECT_GT(ink(20, 25), 10) << "the name's start within its box";
    EXPECT_GT(ink(55, 59.5), 10) << "the name's end within its box";
    EXPECT_EQ(ink(0, 19.5) + ink(60.5, 120), 0) << "nothing beyond the box's sides";
    const auto words = reporttest::pdfWords(path);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_NEAR(words.front().box.left(), 20 * kPtPerMm, 0.1);
    EXPECT_NEAR(words.back().box.right(), 60 * kPtPerMm, 0.1);
}

TEST(PdfWriter, ADocumentOnlyQtsTextEngineSetsIsStillWrittenWhole)
{
    // Hebrew is set right to left: the pages go through Qt's PDF engine.
    Document doc = onePage({text(QStringLiteral("SANTIAGO"), {20, 20, 60, 5}, Align::Left)});
    doc.pages.push_back({{text(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"), {20, 20, 60, 5}, Align::Left)}});
    QTemporaryDir dir;
    const QString path = written(doc, dir);
    const QString all = reporttest::pdfText(path);
    EXPECT_TRUE(all.contains(QStringLiteral("SANTIAGO"))) << all.toStdString();
    EXPECT_EQ(all.count(u'\f'), 2) << "two pages";
}

TEST(PdfWriter, PastedCharactersStayInTheWritersOwnTextFoundAsTyped)
{
    // Characters that come with pasted or typed text, in words a font would
    // join into ligatures, laid out by a report: the writer sets them itself
    // (a tab as a blank to its stop, a separator as the line break it is, an
    // accent typed after its letter as the one accented letter, the
    // invisible characters as nothing), and a reader finds the words as
    // typed.
    struct Case {
        const char* name;
        QString typed;
        const char* found; // what a reader finds, words apart by white space
    };
    const Case cases[] = {
        {"tab", QStringLiteral("figures\toffice"), "figures\\s+office"},
        {"soft hyphen", QString::fromUtf8("af\u00ADfluent of\u00ADfice"), "affluent office"},
        {"zero-width space", QString::fromUtf8("traf\u200Bfic flow"), "traffic flow"},
        {"direction marks", QString::fromUtf8("\u200EStaff\u200F office\u061C"), "Staff office"},
        {"combining tilde", QString::fromUtf8("Pen\u0303afrancia office"), "Pe\u00F1afrancia office"},
        {"line separator", QString::fromUtf8("Staff\u2028figures"), "Staff\\s+figures"},
        {"paragraph separator", QString::fromUtf8("Staff\u2029office"), "Staff\\s+office"},
    };
    auto report = reporttest::reportFrom(R"(
        "query": "SELECT 1",
        "bands": {"detail": {"height": 6, "elements": [
            {"type": "field", "column": "Typed", "width": 120},
            {"type": "field", "column": "Typed", "y": 8, "width": 120, "canGrow": true},
            {"type": "text", "text": "office", "y": 20, "width": 60}]}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = report->layOut(reporttest::rows({QStringLiteral("Typed")}, {{c.typed}}));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(platform::report::pdf::writeDocument(doc, buffer, {})) << "left to Qt's PDF engine";
        QTemporaryDir dir;
        const QString all = reporttest::pdfText(written(doc, dir));
        EXPECT_EQ(all.count(QRegularExpression(QString::fromUtf8(c.found))), 2) << c.found << " in " << all.toStdString();
        for (const QChar ch : all)
            EXPECT_FALSE(ch.unicode() >= 0xFB00 && ch.unicode() <= 0xFB06) << "a ligature in " << all.toStdString();
    }
}

TEST(PdfWriter, QtsPdfEngineJoinsNoLettersEither)
{
    // Hebrew is set right to left: the pages go through Qt's engine, whose
    // Latin text then holds no ligature either.
    const Document doc = onePage({text(QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD"), {20, 20, 60, 6}, Align::Left),
                                  text(QStringLiteral("figures office affluent flow"), {20, 30, 120, 6}, Align::Left),
                                  text(QStringLiteral("Staff traffic"), {20, 40, 120, 6}, Align::Left, font(9, true))});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_FALSE(platform::report::pdf::writeDocument(doc, buffer, {})) << "the case needs Qt's engine";
    QTemporaryDir dir;
    const QString all = reporttest::pdfText(written(doc, dir));
    EXPECT_TRUE(all.contains(QStringLiteral("figures office affluent flow"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Staff traffic"))) << all.toStdString();
}
