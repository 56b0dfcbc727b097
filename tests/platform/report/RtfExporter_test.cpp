// The Rich Text export: text a word processor opens, each printed line a
// table row whose texts stand in cells where they print, so that a text
// that wraps stays in its cell and every value stays under its heading.
#include "report_support.h"

#include "platform/report/ReportError.h"
#include "platform/report/RtfExporter.h"
#include "testkit/RichTextPages.h"
#include "testkit/RichTextReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using platform::report::ReportError;
using platform::report::RtfExporter;
using testkit::RichTextDocument;

namespace {

platform::report::Document twoPages()
{
    auto r = reporttest::reportFrom(R"(
        "title": "Census {draft}",
        "page": {"size": "Custom", "width": 100, "height": 60, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "query": "SELECT 1",
        "bands": {"detail": {"height": 10, "elements": [
            {"type": "field", "column": "Name", "width": 40, "font": {"bold": true}},
            {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 50, "width": 30, "align": "right"}]}})");
    return r->layOut(reporttest::rows({QStringLiteral("Name"), QStringLiteral("Amount")},
                                      {{QStringLiteral("PEÑA {JR}"), 1200}, {QStringLiteral("C:\\LIM"), 5}, {QStringLiteral("ONG"), 7},
                                       {QStringLiteral("SY"), 9}, {QStringLiteral("TAN"), 11}}));
}

// An income listing whose particulars wrap: the headings in the page
// header, the amounts on their right edges below them.
platform::report::Document income()
{
    auto r = reporttest::reportFrom(R"(
        "title": "Income Report Detailed",
        "page": {"size": "Letter", "orientation": "landscape", "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 8, "elements": [
                {"type": "text", "text": "PARTICULARS", "width": 45, "font": {"bold": true}},
                {"type": "text", "text": "QTY", "x": 50, "width": 15, "align": "right", "font": {"bold": true}},
                {"type": "text", "text": "IN-PATIENT", "x": 70, "width": 30, "align": "right", "font": {"bold": true}},
                {"type": "text", "text": "OUT-PATIENT", "x": 105, "width": 30, "align": "right", "font": {"bold": true}},
                {"type": "text", "text": "TOTAL", "x": 140, "width": 30, "align": "right", "font": {"bold": true}}]},
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "Item", "width": 45, "canGrow": true},
                {"type": "field", "column": "Qty", "format": "#,##0", "x": 50, "width": 15, "align": "right"},
                {"type": "field", "column": "InAmount", "format": "#,##0.00", "x": 70, "width": 30, "align": "right"},
                {"type": "field", "column": "OutAmount", "format": "#,##0.00", "x": 105, "width": 30, "align": "right"},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 140, "width": 30, "align": "right"}]}})");
    return r->layOut(reporttest::rows(
        {QStringLiteral("Item"), QStringLiteral("Qty"), QStringLiteral("InAmount"), QStringLiteral("OutAmount"), QStringLiteral("Amount")},
        {{QStringLiteral("PROFESSIONAL FEE - DR. LEONORA MAGSAYSAY"), 14, QStringLiteral("5100.00"), QStringLiteral("0.00"), QStringLiteral("5100.00")},
         {QStringLiteral("HOT PACK"), 3, QStringLiteral("300.00"), QStringLiteral("150.00"), QStringLiteral("450.00")}}));
}

} // namespace

TEST(RtfExporter, WritesTextThatOpensAsRichText)
{
    const auto doc = twoPages();
    ASSERT_EQ(doc.pageCount(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("census.rtf"));
    RtfExporter::write(doc, path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).toStdString();
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));

    const RichTextDocument read = RichTextDocument::parse(rtf);
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.title, QStringLiteral("Census {draft}"));
    EXPECT_EQ(read.pages, 2);
    ASSERT_EQ(read.rows.size(), 5u);
    const auto first = read.rows[0].texts();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->text, QStringLiteral("PEÑA {JR}")) << "Ñ as Unicode, braces escaped";
    EXPECT_TRUE(first[0]->bold);
    EXPECT_EQ(first[1]->text, QStringLiteral("1,200.00"));
    EXPECT_EQ(first[1]->align, 'r');
    EXPECT_EQ(first[1]->right, 4535) << "the amount's right edge at 80 mm";
    EXPECT_EQ(read.rows[1].line(), QStringLiteral("C:\\LIM 5.00"));
    // The lines keep their pages.
    EXPECT_EQ(read.rowWith(QStringLiteral("ONG"))->page, 0);
    EXPECT_EQ(read.rowWith(QStringLiteral("TAN"))->page, 1);
}

TEST(RtfExporter, AWrappedTextStaysInItsCellAndEveryValueUnderItsHeading)
{
    const auto doc = income();
    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());
    const testkit::RichTextRow* headings = read.rowWith(QStringLiteral("OUT-PATIENT"));
    ASSERT_NE(headings, nullptr);

    struct Line {
        const char* particulars;
        QStringList values; // QTY, IN-PATIENT, OUT-PATIENT, TOTAL
    };
    const Line lines[] = {
        {"PROFESSIONAL FEE", {"14", "5,100.00", "0.00", "5,100.00"}},
        {"HOT PACK", {"3", "300.00", "150.00", "450.00"}},
    };
    const QStringList columns{"QTY", "IN-PATIENT", "OUT-PATIENT", "TOTAL"};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.particulars);
        const testkit::RichTextRow* row = read.rowWith(QString::fromLatin1(l.particulars));
        ASSERT_NE(row, nullptr);
        const auto texts = row->texts();
        ASSERT_EQ(texts.size(), 5u) << row->line().toStdString();
        EXPECT_EQ(RichTextDocument::headingOver(*headings, *texts[0])->text, QStringLiteral("PARTICULARS"));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(texts[size_t(i) + 1]->text, l.values[i]);
            const testkit::RichTextCell* over = RichTextDocument::headingOver(*headings, *texts[size_t(i) + 1]);
            ASSERT_NE(over, nullptr) << l.values[i].toStdString();
            EXPECT_EQ(over->text, columns[i]) << l.values[i].toStdString();
        }
    }
    // The long name wrapped within its own cell, its lines never parted
    // over two pages (a word processor would start the next page with them,
    // at its margin, away from their first line).
    const testkit::RichTextRow* fee = read.rowWith(QStringLiteral("PROFESSIONAL FEE"));
    const auto wrapped = fee->texts()[0];
    EXPECT_TRUE(wrapped->text.contains(u'\n')) << wrapped->text.toStdString();
    EXPECT_EQ(wrapped->text.simplified(), QStringLiteral("PROFESSIONAL FEE - DR. LEONORA MAGSAYSAY"));
    EXPECT_TRUE(fee->keptTogether);
}

TEST(RtfExporter, AFailedExportSaysWhatFailed)
{
    QTemporaryDir dir;
    try {
        RtfExporter::write(twoPages(), dir.filePath(QStringLiteral("gone/census.rtf")));
        FAIL() << "wrote into a missing folder";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write the Rich Text file \""))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("does not exist")));
    }
}

namespace {

platform::report::PageItem textAt(const QString& s, const QRectF& mm, platform::report::Align align, qreal size = 8.5)
{
    platform::report::PageItem item;
    item.text = s;
    item.rect = mm;
    item.align = align;
    item.font.family = QStringLiteral("DejaVu Sans");
    item.font.size = size;
    return item;
}

int twipsOf(qreal mm) { return qRound(mm * 1440 / 25.4); }

} // namespace

TEST(RtfExporter, EveryCellKeepsItsBoxAndEveryRowEndsAtTheRightMargin)
{
    // A logbook's lines on a page 120 mm wide with margins of 10: the name,
    // the quantity (right-aligned, 45..60 from the margin), the note
    // (65..85) that is often empty, and a centred line of its own.
    using platform::report::Align;
    platform::report::Document doc;
    doc.page.size = QSizeF(120, 100);
    doc.page.margins = QMarginsF(10, 10, 10, 10);
    struct Line {
        const char* name;
        const char* qty;
        const char* note;
    };
    const Line lines[] = {{"ONG, ANA", "3", "DONE"}, {"SY, BEN", "12", ""}, {"TAN, CY", "1", "   "}};
    platform::report::Page page;
    qreal y = 10;
    for (const Line& l : lines) {
        page.items.push_back(textAt(QString::fromLatin1(l.name), {10, y, 40, 5}, Align::Left));
        page.items.push_back(textAt(QString::fromLatin1(l.qty), {55, y, 15, 5}, Align::Right));
        page.items.push_back(textAt(QString::fromLatin1(l.note), {75, y, 20, 5}, Align::Left));
        y += 5;
    }
    page.items.push_back(textAt(QStringLiteral("For the period"), {30, y, 60, 5}, Align::Center));
    doc.pages.push_back(std::move(page));

    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());
    ASSERT_EQ(read.rows.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i].name);
        const auto& cells = read.rows[i].cells;
        const auto at = [&](int left, int right) {
            return std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return c.left == left && c.right == right; });
        };
        const auto qty = at(twipsOf(45), twipsOf(60));
        ASSERT_NE(qty, cells.end()) << "the quantity's box";
        EXPECT_EQ(qty->text, QString::fromLatin1(lines[i].qty));
        const auto note = at(twipsOf(65), twipsOf(85));
        ASSERT_NE(note, cells.end()) << "the note's box, empty or not";
        EXPECT_EQ(note->text.trimmed(), QString::fromLatin1(lines[i].note).trimmed());
        EXPECT_EQ(cells.back().right, twipsOf(100)) << "the row ends at the right margin";
    }
    const auto& centred = read.rows[3].cells;
    const auto title = std::find_if(centred.begin(), centred.end(), [](const auto& c) { return !c.text.isEmpty(); });
    ASSERT_NE(title, centred.end());
    EXPECT_NEAR(title->anchor(), twipsOf(50), 1) << "centred where it prints";
    EXPECT_EQ(centred.back().right, twipsOf(100));
}

TEST(RtfExporter, AFontIsNeverLargerThanTheLayoutMadeIt)
{
    // Sizes the layout gives a text it made smaller to fit (tenths of a
    // point), and sizes on the half point.
    using platform::report::Align;
    const qreal sizes[] = {8.3, 8.4, 8.8, 9.9, 6.1, 8.5, 9, 14};
    platform::report::Document doc;
    doc.page.size = QSizeF(200, 200);
    platform::report::Page page;
    qreal y = 10;
    for (const qreal size : sizes) {
        page.items.push_back(textAt(QStringLiteral("3,928,580.00 at %1").arg(size), {10, y, 80, 8}, Align::Right, size));
        page.items.push_back(textAt(QString(), {100, y, 30, 8}, Align::Left, size));
        y += 10;
    }
    doc.pages.push_back(std::move(page));
    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());
    ASSERT_EQ(read.rows.size(), std::size(sizes));
    for (size_t i = 0; i < std::size(sizes); ++i) {
        SCOPED_TRACE(sizes[i]);
        for (const testkit::RichTextCell& c : read.rows[i].cells) {
            EXPECT_LE(c.halfPoints, sizes[i] * 2) << c.text.toStdString();
            EXPECT_GT(c.halfPoints, sizes[i] * 2 - 1) << c.text.toStdString();
        }
    }
}

// A treatment sheet's grid: each value printed in a box of its own keeps the
// box as its cell, drawn with the box's pen, its text set in as printed;
// every day of the grid keeps its cell, ticked or not, though the columns'
// places add up with rounding. A box around a block of texts (the sheet's
// patient lines) frames none of them.
TEST(RtfExporter, AValueInABoxOfItsOwnIsACellFramedAsTheBox)
{
    auto r = reporttest::reportFrom(R"(
        "page": {"size": "Custom", "width": 110, "height": 60, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "font": {"family": "DejaVu Sans", "size": 8},
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 16, "elements": [
                {"type": "box", "width": 80, "height": 10, "pen": 0.5},
                {"type": "text", "text": "Patient: FERDINAND HIZON", "x": 1, "y": 0.5, "width": 60, "height": 4},
                {"type": "text", "text": "Month: February 2025", "x": 1, "y": 5, "width": 60, "height": 4},
                {"type": "box", "y": 11, "width": 54.0, "height": 4.8, "pen": 0.5},
                {"type": "text", "text": "ITEM", "x": 1.5, "y": 11.6, "width": 52.0, "height": 3.8},
                {"type": "box", "x": 54.0, "y": 11, "width": 6.45, "height": 4.8, "pen": 0.5},
                {"type": "text", "text": "1", "x": 54.0, "y": 11.6, "width": 6.45, "height": 3.8, "align": "center"},
                {"type": "box", "x": 60.45, "y": 11, "width": 6.45, "height": 4.8, "pen": 0.5},
                {"type": "text", "text": "2", "x": 60.45, "y": 11.6, "width": 6.45, "height": 3.8, "align": "center"},
                {"type": "box", "x": 66.9, "y": 11, "width": 6.45, "height": 4.8, "pen": 0.5},
                {"type": "text", "text": "3", "x": 66.9, "y": 11.6, "width": 6.45, "height": 3.8, "align": "center"},
                {"type": "box", "x": 73.35, "y": 11, "width": 6.45, "height": 4.8, "pen": 0.5},
                {"type": "text", "text": "4", "x": 73.35, "y": 11.6, "width": 6.45, "height": 3.8, "align": "center"}]},
            "detail": {"height": 4.8, "elements": [
                {"type": "box", "width": 54.0, "height": 4.8, "pen": 0.3},
                {"type": "field", "column": "Item", "x": 1.5, "y": 0.5, "width": 52.0, "height": 3.8},
                {"type": "box", "x": 54.0, "width": 6.45, "height": 4.8, "pen": 0.3},
                {"type": "field", "column": "D1", "x": 54.0, "y": 0.5, "width": 6.45, "height": 3.8, "align": "center"},
                {"type": "box", "x": 60.45, "width": 6.45, "height": 4.8, "pen": 0.3},
                {"type": "field", "column": "D2", "x": 60.45, "y": 0.5, "width": 6.45, "height": 3.8, "align": "center"},
                {"type": "box", "x": 66.9, "width": 6.45, "height": 4.8, "pen": 0.3},
                {"type": "field", "column": "D3", "x": 66.9, "y": 0.5, "width": 6.45, "height": 3.8, "align": "center"},
                {"type": "box", "x": 73.35, "width": 6.45, "height": 4.8, "pen": 0.3},
                {"type": "field", "column": "D4", "x": 73.35, "y": 0.5, "width": 6.45, "height": 3.8, "align": "center"}]}})");
    const QString tick = QStringLiteral("\u2713");
    const auto doc = r->layOut(reporttest::rows({QStringLiteral("Item"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4")},
                                                {{QStringLiteral("Accumeasure"), tick, QString(), QString(), tick},
                                                 {QStringLiteral("Ankle Weights"), QString(), tick, QString(), QString()}}));
    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());

    for (const char* block : {"Patient: FERDINAND HIZON", "Month: February 2025"}) {
        const testkit::RichTextRow* row = read.rowWith(QString::fromLatin1(block));
        ASSERT_NE(row, nullptr) << block;
        for (const testkit::RichTextCell* c : row->texts())
            EXPECT_NE(c->borders, QStringLiteral("tlbr")) << block << ": the box around the block frames no text of it";
        EXPECT_EQ(row->cells.front().borders, QStringLiteral("l")) << block << ": the box's side runs along the block";
    }
    // The grid's heading and its lines: the item's box (0..54 mm) and the
    // four days' (6.45 mm each), every side drawn.
    const qreal days[] = {54.0, 60.45, 66.9, 73.35, 79.8};
    struct Line {
        const char* item;
        int pen; // twips
        QStringList days;
    };
    const Line lines[] = {{"ITEM", 10, {"1", "2", "3", "4"}}, {"Accumeasure", 6, {tick, "", "", tick}}, {"Ankle Weights", 6, {"", tick, "", ""}}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.item);
        const testkit::RichTextRow* row = read.rowWith(QString::fromLatin1(l.item));
        ASSERT_NE(row, nullptr);
        const auto cellAt = [&](qreal left, qreal right) -> const testkit::RichTextCell* {
            for (const testkit::RichTextCell& c : row->cells)
                if (c.left == twipsOf(left) && c.right == twipsOf(right))
                    return &c;
            return nullptr;
        };
        const testkit::RichTextCell* item = cellAt(0, 54);
        ASSERT_NE(item, nullptr) << "the item's cell is its box";
        EXPECT_EQ(item->text, QString::fromLatin1(l.item));
        EXPECT_EQ(item->borders, QStringLiteral("tlbr"));
        EXPECT_EQ(item->borderWidth, l.pen) << "the box's pen";
        EXPECT_EQ(item->indentLeft, twipsOf(1.5)) << "set in from the box's side as printed";
        for (int d = 0; d < 4; ++d) {
            const testkit::RichTextCell* day = cellAt(days[d], days[d + 1]);
            ASSERT_NE(day, nullptr) << "day " << d + 1 << ", ticked or not";
            EXPECT_EQ(day->text, l.days[d]) << "day " << d + 1;
            EXPECT_EQ(day->borders, QStringLiteral("tlbr")) << "day " << d + 1;
        }
    }
}

TEST(RtfExporter, RulesBoxesAndFillsAreDrawnAsThePageDrawsThem)
{
    // A slip's parts that are drawn, not written: the shaded heading band,
    // the boxed patient panel, the double rule above the total, and the
    // signature lines with the names under them.
    auto r = reporttest::reportFrom(R"(
        "page": {"size": "Custom", "width": 120, "height": 150, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "font": {"family": "DejaVu Sans", "size": 8},
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 32, "elements": [
                {"type": "text", "text": "CHARGE SLIP", "width": 100, "height": 5, "align": "center"},
                {"type": "box", "y": 7, "width": 100, "height": 12, "pen": 0.5},
                {"type": "text", "text": "Patient: DELA CRUZ, MARIA", "x": 2, "y": 8, "width": 60, "height": 4.5},
                {"type": "text", "text": "Request: 12345", "x": 2, "y": 13, "width": 60, "height": 4.5},
                {"type": "box", "y": 22, "width": 100, "height": 8, "pen": 0.6, "fill": "#e8edf3"},
                {"type": "text", "text": "PARTICULARS", "x": 2, "y": 23.5, "width": 60, "height": 5},
                {"type": "text", "text": "AMOUNT", "x": 70, "y": 23.5, "width": 28, "height": 5, "align": "right"}]},
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "Item", "x": 2, "width": 60},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 70, "width": 28, "align": "right"}]},
            "reportFooter": {"height": 40, "elements": [
                {"type": "line", "x": 60, "y": 1, "width": 40, "pen": 0.8},
                {"type": "line", "x": 60, "y": 1.8, "width": 40, "pen": 0.8},
                {"type": "text", "text": "TOTAL", "x": 2, "y": 3, "width": 30, "height": 5},
                {"type": "total", "column": "Amount", "format": "#,##0.00", "x": 70, "y": 3, "width": 28, "height": 5, "align": "right"},
                {"type": "text", "text": "Prepared by:", "y": 12, "width": 30, "height": 5},
                {"type": "line", "y": 25, "width": 40, "pen": 0.5},
                {"type": "text", "text": "Signature over printed name", "y": 25.5, "width": 40, "height": 4, "align": "center"},
                {"type": "line", "x": 60, "y": 25, "width": 40, "pen": 0.5},
                {"type": "text", "text": "Head, Rehabilitation Medicine", "x": 60, "y": 25.5, "width": 40, "height": 4, "align": "center"}]}})");
    const auto doc = r->layOut(reporttest::rows({QStringLiteral("Item"), QStringLiteral("Amount")},
                                                {{QStringLiteral("HOT PACK"), QStringLiteral("300.00")},
                                                 {QStringLiteral("ULTRASOUND"), QStringLiteral("450.00")}}));
    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());

    const auto indexOf = [&](const char* text) {
        for (size_t i = 0; i < read.rows.size(); ++i)
            if (read.rows[i].line().contains(QString::fromLatin1(text)))
                return int(i);
        ADD_FAILURE() << "no row holds " << text;
        return -1;
    };
    // The stretches (mm from the left margin, rounded) along which a row
    // draws a side of its cells.
    const auto drawn = [&](int row, QChar side) {
        QStringList out;
        int from = -1;
        int to = -1;
        for (const testkit::RichTextCell& c : read.rows[size_t(row)].cells) {
            if (!c.borders.contains(side))
                continue;
            if (from >= 0 && c.left == to) {
                to = c.right;
                continue;
            }
            if (from >= 0)
                out << QStringLiteral("%1-%2").arg(qRound(from * 25.4 / 1440)).arg(qRound(to * 25.4 / 1440));
            from = c.left;
            to = c.right;
        }
        if (from >= 0)
            out << QStringLiteral("%1-%2").arg(qRound(from * 25.4 / 1440)).arg(qRound(to * 25.4 / 1440));
        return out.join(u' ');
    };
    const auto isRule = [&](int row) { return row >= 0 && read.rows[size_t(row)].texts().empty(); };

    // The signature lines: a row of their own above the names, drawing both.
    const int names = indexOf("Signature over printed name");
    ASSERT_TRUE(isRule(names - 1));
    EXPECT_EQ(drawn(names - 1, u'b'), QStringLiteral("0-40 60-100"));
    EXPECT_LT(read.rows[size_t(names - 1)].height, 0) << "exactly as tall as the space above the lines";

    // The double rule above the total: two rules over the amounts. The
    // total's row is exactly as tall as from the rule to its text's foot.
    const int total = indexOf("TOTAL");
    ASSERT_TRUE(isRule(total - 1) && isRule(total - 2));
    EXPECT_NEAR(-read.rows[size_t(total)].height, twipsOf(8 - 1.8), 1);
    EXPECT_EQ(drawn(total - 1, u'b'), QStringLiteral("60-100"));
    EXPECT_EQ(drawn(total - 2, u'b'), QStringLiteral("60-100"));

    // The patient panel: its top and bottom sides as rules, its upright
    // sides along both of its lines.
    const int patient = indexOf("Patient: DELA CRUZ");
    const int request = indexOf("Request: 12345");
    ASSERT_EQ(request, patient + 1);
    EXPECT_TRUE(isRule(patient - 1));
    EXPECT_EQ(drawn(patient - 1, u'b'), QStringLiteral("0-100"));
    for (const int row : {patient, request}) {
        EXPECT_EQ(drawn(row, u'l'), QStringLiteral("0-2")) << "the panel's left side";
        EXPECT_EQ(read.rows[size_t(row)].cells.back().right, twipsOf(100));
        EXPECT_TRUE(read.rows[size_t(row)].cells.back().borders.contains(u'r')) << "the panel's right side";
    }
    EXPECT_TRUE(isRule(request + 1));
    EXPECT_EQ(drawn(request + 1, u'b'), QStringLiteral("0-100"));

    // The heading band: shaded across its width, framed.
    const int headings = indexOf("PARTICULARS");
    for (const testkit::RichTextCell& c : read.rows[size_t(headings)].cells)
        EXPECT_GT(c.shade, 0) << "cell " << c.left << "-" << c.right;
    EXPECT_EQ(drawn(headings - 1, u'b'), QStringLiteral("0-100"));
    EXPECT_EQ(drawn(headings + 1, u'b'), QStringLiteral("0-100"));

    // The lines of the slip are drawn nowhere else: the texts' own rows
    // draw no level side.
    for (const int row : {names, total, headings, indexOf("HOT PACK")}) {
        EXPECT_EQ(drawn(row, u't'), QString()) << row;
        EXPECT_EQ(drawn(row, u'b'), QString()) << row;
    }
}

// A heading band that reaches past both margins (its headings end at the
// right margin, its box 1.5 mm beyond either side) and a panel of two lines
// beside it: every row reaches as far as the band, so that each draws the
// band's and the panel's sides where the page draws them, along every row
// they cross, and their tops and bottoms over their whole width.
TEST(RtfExporter, ABoxThatReachesPastTheMarginsKeepsItsSides)
{
    auto r = reporttest::reportFrom(R"(
        "page": {"size": "Custom", "width": 120, "height": 100, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "font": {"family": "DejaVu Sans", "size": 8},
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 24, "elements": [
                {"type": "box", "x": -1.5, "width": 103, "height": 8, "pen": 0.6, "fill": "#e8edf3"},
                {"type": "text", "text": "PARTICULARS", "x": 3, "y": 1.5, "width": 60, "height": 5},
                {"type": "text", "text": "AMOUNT", "x": 70, "y": 1.5, "width": 30, "height": 5, "align": "right"},
                {"type": "box", "x": 40, "y": 11, "width": 61.5, "height": 11, "pen": 0.4},
                {"type": "text", "text": "Patient: DELA CRUZ", "x": 42, "y": 11.5, "width": 50, "height": 5},
                {"type": "text", "text": "Request: 12345", "x": 42, "y": 16.5, "width": 50, "height": 5}]},
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "Item", "x": 3, "width": 60},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 70, "width": 30, "align": "right"}]}})");
    const auto doc = r->layOut(reporttest::rows({QStringLiteral("Item"), QStringLiteral("Amount")},
                                                {{QStringLiteral("HOT PACK"), QStringLiteral("300.00")}}));
    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());
    // Cells stand from the document's margin; the report's is 10 mm from the
    // paper's edge.
    const int shift = read.marginLeft - twipsOf(10);
    for (const testkit::RichTextRow& row : read.rows) {
        EXPECT_EQ(row.cells.front().left + shift, twipsOf(-1.5)) << "every row starts where the band does: " << row.line().toStdString();
        EXPECT_EQ(row.cells.back().right + shift, twipsOf(101.5)) << "and ends where it does: " << row.line().toStdString();
    }
    const auto rowOf = [&](const char* text) {
        for (size_t i = 0; i < read.rows.size(); ++i)
            if (read.rows[i].line().contains(QString::fromLatin1(text)))
                return int(i);
        ADD_FAILURE() << "no row holds " << text;
        return 0;
    };
    // The sides drawn along a row, as "left-right" stretches in mm.
    const auto sides = [&](int row, QChar side) {
        QStringList out;
        for (const testkit::RichTextCell& c : read.rows[size_t(row)].cells)
            if (c.borders.contains(side))
                out << QStringLiteral("%1-%2").arg(qRound((c.left + shift) * 25.4 / 1440)).arg(qRound((c.right + shift) * 25.4 / 1440));
        return out.join(u' ');
    };
    const int headings = rowOf("PARTICULARS");
    EXPECT_TRUE(read.rows[size_t(headings)].cells.front().borders.contains(u'l')) << "the band's left side";
    EXPECT_TRUE(read.rows[size_t(headings)].cells.back().borders.contains(u'r')) << "the band's right side";
    EXPECT_TRUE(read.rows[size_t(headings - 1)].texts().empty());
    EXPECT_TRUE(read.rows[size_t(headings - 1)].cells.back().borders.contains(u'b')) << "its top, to its right end";
    EXPECT_TRUE(read.rows[size_t(headings + 1)].cells.back().borders.contains(u'b')) << "its bottom, to its right end";
    EXPECT_TRUE(read.rows[size_t(headings + 1)].cells.back().borders.contains(u'r')) << "its right side down to its bottom";
    for (const char* line : {"Patient: DELA CRUZ", "Request: 12345"}) {
        const int row = rowOf(line);
        EXPECT_TRUE(sides(row, u'l').startsWith(QStringLiteral("40-"))) << line << ": " << sides(row, u'l').toStdString();
        EXPECT_TRUE(read.rows[size_t(row)].cells.back().borders.contains(u'r')) << line << ": the panel's right side";
    }
}

// A word processor lays the rows on pages of its own: they hold what the
// printed pages do when every row is exactly as tall as its printed line
// and every text's lines are spaced as printed. A row only "at least" that
// tall grows where the word processor's lines are taller or a name wraps
// once more, and its page runs over onto one more.
TEST(RtfExporter, EveryRowIsAsTallAsItsPrintedLineAndEveryTextStartsWhereItPrints)
{
    const auto doc = income();
    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());
    const QStringList faults = testkit::richTextPlacementFaults(doc, read);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // The wrapped name's row: exactly its two lines, the line of one text
    // exactly its box.
    const testkit::RichTextRow* fee = read.rowWith(QStringLiteral("PROFESSIONAL FEE"));
    ASSERT_NE(fee, nullptr);
    const testkit::RichTextCell* name = fee->texts()[0];
    EXPECT_LT(fee->height, 0);
    EXPECT_EQ(-fee->height, name->spaceBefore - 2 * name->lineSpacing);
}

// A heading of two rows beside headings of one ("PROCEDURE" beside
// "PATIENTS" over "IN" and "OUT", in a shaded band): the text of one row
// stands in a cell merged over both, centred on the band as printed, and
// every cell of both rows is shaded; the band is as tall as printed. An
// empty value under it (a remark not given) takes no cell of its own.
TEST(RtfExporter, AHeadingBesideAHeadingOfTwoRowsIsOneMergedCellCentredAsPrinted)
{
    auto r = reporttest::reportFrom(R"(
        "page": {"size": "Custom", "width": 120, "height": 80, "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
        "font": {"family": "DejaVu Sans", "size": 8.5},
        "query": "SELECT 1",
        "bands": {
            "pageHeader": {"height": 10, "elements": [
                {"type": "box", "width": 100, "height": 8, "pen": 0.6, "fill": "#e8edf3"},
                {"type": "text", "text": "PROCEDURE", "x": 2, "y": 1.5, "width": 35, "height": 5, "font": {"bold": true}},
                {"type": "field", "column": "Remark", "x": 2, "y": 1.5, "width": 35, "height": 6, "font": {"bold": true}},
                {"type": "text", "text": "PATIENTS", "align": "center", "x": 40, "y": 0.2, "width": 30, "height": 4.4, "font": {"bold": true}},
                {"type": "text", "text": "AMOUNT", "align": "right", "x": 72, "y": 1.5, "width": 26, "height": 5, "font": {"bold": true}},
                {"type": "text", "text": "IN", "align": "right", "x": 40, "y": 4.3, "width": 14, "height": 3.4, "font": {"size": 7}},
                {"type": "text", "text": "OUT", "align": "right", "x": 56, "y": 4.3, "width": 14, "height": 3.4, "font": {"size": 7}}]},
            "detail": {"height": 5, "elements": [
                {"type": "field", "column": "Item", "x": 2, "width": 35},
                {"type": "field", "column": "Amount", "format": "#,##0.00", "x": 72, "width": 26, "align": "right"}]}})");
    const auto doc = r->layOut(reporttest::rows({QStringLiteral("Item"), QStringLiteral("Amount"), QStringLiteral("Remark")},
                                                {{QStringLiteral("HOT PACK"), QStringLiteral("300.00"), QString()}}));
    const RichTextDocument read = RichTextDocument::parse(RtfExporter::toRtf(doc));
    ASSERT_EQ(read.error, QString());
    const QStringList faults = testkit::richTextPlacementFaults(doc, read);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    size_t first = 0;
    while (first < read.rows.size() && !read.rows[first].line().contains(QStringLiteral("PATIENTS")))
        ++first;
    ASSERT_LT(first + 1, read.rows.size());
    const testkit::RichTextRow& upper = read.rows[first];
    const testkit::RichTextRow& lower = read.rows[first + 1];
    EXPECT_EQ(lower.line(), QStringLiteral("IN OUT"));
    for (const char* heading : {"PROCEDURE", "AMOUNT"}) {
        SCOPED_TRACE(heading);
        const auto cell = std::find_if(upper.cells.begin(), upper.cells.end(), [&](const auto& c) { return c.text == QLatin1String(heading); });
        ASSERT_NE(cell, upper.cells.end()) << upper.line().toStdString();
        EXPECT_EQ(cell->merge, 'f');
        const auto continued = std::find_if(lower.cells.begin(), lower.cells.end(), [&](const auto& c) {
            return c.left == cell->left && c.right == cell->right;
        });
        ASSERT_NE(continued, lower.cells.end()) << "the cell goes on in the row below";
        EXPECT_EQ(continued->merge, 'm');
        EXPECT_EQ(continued->text, QString());
    }
    for (const testkit::RichTextRow* row : {&upper, &lower})
        for (const testkit::RichTextCell& c : row->cells)
            EXPECT_GT(c.shade, 0) << row->line().toStdString() << ": cell " << c.left << "-" << c.right;
    // The band's bottom side is drawn where the page draws it, 18 mm from
    // the paper's top: the two rows of the heading are as tall as printed.
    int bottom = read.marginTop;
    for (size_t i = 0; i < read.rows.size(); ++i) {
        bottom += std::abs(read.rows[i].height);
        if (i > first && read.rows[i].cells.back().borders.contains(u'b'))
            break;
    }
    EXPECT_NEAR(bottom, twipsOf(18), 1);
}

// A text keeps its family (a certificate in a serif face) and its blanks:
// a run of blanks is never written in one piece, which a word processor
// sets wider than the blanks it holds, so that the line wraps where the
// page's did not.
TEST(RtfExporter, EveryTextKeepsItsFamilyAndItsBlanks)
{
    using platform::report::Align;
    platform::report::Document doc;
    doc.page.size = QSizeF(150, 100);
    platform::report::Page page;
    struct Text {
        const char* text;
        const char* family;
    };
    const Text texts[] = {{"SANTIAGO, ROBERTO   Hosp. # 0000001  Adm./Visit 100001", "DejaVu Sans"},
                          {"This is to certify that  the patient", "DejaVu Serif"},
                          {"PT  PHYSICAL THERAPY", "DejaVu Sans"}};
    qreal y = 10;
    for (const Text& t : texts) {
        page.items.push_back(textAt(QString::fromLatin1(t.text), {10, y, 120, 5}, Align::Left));
        page.items.back().font.family = QString::fromLatin1(t.family);
        y += 6;
    }
    doc.pages.push_back(std::move(page));
    const QByteArray rtf = RtfExporter::toRtf(doc);
    EXPECT_FALSE(rtf.contains("  ")) << rtf.toStdString();
    const RichTextDocument read = RichTextDocument::parse(rtf);
    ASSERT_EQ(read.error, QString());
    ASSERT_EQ(read.rows.size(), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i].text);
        const auto cells = read.rows[i].texts();
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0]->text.toStdString(), texts[i].text);
        EXPECT_EQ(cells[0]->family.toStdString(), texts[i].family);
    }
}
