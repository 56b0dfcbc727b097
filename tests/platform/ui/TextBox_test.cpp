// The multi-line box every note, remark and result text is made of, as the
// user pastes into it.
#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::ui;

namespace {

// A window holding one note box, shown, the box clicked into.
struct NoteWindow {
    QDialog window;
    QPlainTextEdit* box = multiLineBox(&window, QStringLiteral("txtInterpretation"));

    NoteWindow()
    {
        (new QVBoxLayout(&window))->addWidget(box);
        window.resize(400, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    }
    ~NoteWindow() { QApplication::clipboard()->clear(); }
};

// What the clipboard may hold when the user pastes. The platform owns the
// data handed to it.
QMimeData* holding(const std::function<void(QMimeData&)>& fill)
{
    auto* data = new QMimeData;
    fill(*data);
    return data;
}

} // namespace

TEST(MultiLineBox, APasteTakesThePlainTextAloneAndNothingFromDataWithout)
{
    struct Case {
        const char* name;
        std::function<QMimeData*()> clipboard;  // nullptr: cleared
        QString pasted;                         // what the first Ctrl+V puts in
    };
    const Case cases[] = {
        // What an X11 clipboard that nobody owns gives: data of no format.
        {"empty clipboard", [] { return holding([](QMimeData&) {}); }, ""},
        {"cleared clipboard", nullptr, ""},
        {"a picture", [] { return holding([](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }); }, ""},
        {"a file's bytes", [] { return holding([](QMimeData& d) { d.setData("application/octet-stream", "\x01\x02"); }); }, ""},
        {"a page without its text", [] { return holding([](QMimeData& d) { d.setHtml("<b>HOT PACK</b>"); }); }, ""},
        {"formatted text beside its plain text",
         [] {
             return holding([](QMimeData& d) {
                 d.setData("text/markdown", "**HOT PACK** x2");
                 d.setText("**HOT PACK** x2");
             });
         },
         "**HOT PACK** x2"},
        {"lines", [] { return holding([](QMimeData& d) { d.setText("LINE ONE\nLINE\tTWO"); }); }, "LINE ONE\nLINE\tTWO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoteWindow note;
        QPlainTextEdit& box = *note.box;
        if (c.clipboard)
            QApplication::clipboard()->setMimeData(c.clipboard());
        else
            QApplication::clipboard()->clear();

        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.toPlainText().toStdString(), c.pasted.toStdString());

        // The rest of the user's walk: typed, selected, copied, pasted at the end.
        box.clear();
        QTest::keyClicks(&box, QStringLiteral("hello"));
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.toPlainText().toStdString(), "hellohello");
    }
}

TEST(MultiLineBox, DataWhoseTextIsEmptyLeavesTheSelectionInPlace)
{
    NoteWindow note;
    QPlainTextEdit& box = *note.box;
    QTest::keyClicks(&box, QStringLiteral("KEEP"));
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setMimeData(holding([](QMimeData& d) { d.setText(QString()); }));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.toPlainText().toStdString(), "KEEP");
}
