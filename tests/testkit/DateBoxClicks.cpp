#include "testkit/DateBoxClicks.h"

#include <QLineEdit>
#include <QTest>

namespace testkit {

QLineEdit& EditOf(QDateTimeEdit& box) { return *box.findChild<QLineEdit*>(); }

std::vector<std::pair<int, QDateTimeEdit::Section>> PartsOf(QDateTimeEdit& box)
{
    std::vector<std::pair<int, QDateTimeEdit::Section>> parts;
    const QString text = EditOf(box).text();
    int index = 0;
    for (int i = 0; i < text.size(); ++i)
        if (text[i].isLetterOrNumber() && (i == 0 || !text[i - 1].isLetterOrNumber()))
            parts.emplace_back(i, box.sectionAt(index++));
    return parts;
}

void ClickAt(QLineEdit& edit, int at)
{
    const int y = edit.height() / 2;
    int x = 0;
    while (x < edit.width() && edit.cursorPositionAt(QPoint(x, y)) <= at)
        ++x;
    QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(x - 1, y));
}

void ClickOn(QDateTimeEdit& box, QDateTimeEdit::Section section)
{
    // Inside the part, past its first character.
    for (const auto& [at, shown] : PartsOf(box))
        if (shown == section) {
            ClickAt(EditOf(box), at + 1);
            return;
        }
}

void TypeKeys(QWidget& box, const QString& keys)
{
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(&box, Qt::Key_Backspace);
        else if (key == u'\x7f')
            QTest::keyClick(&box, Qt::Key_Delete);
        else if (key == u'\x01')
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        else if (key == u'\x16')
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClicks(&box, QString(key));
    }
}

QString KeysShown(const QString& keys)
{
    QString shown;
    for (const QChar key : keys)
        shown += key == u'\b' ? QStringLiteral("<Backspace>") : key == u'\x7f' ? QStringLiteral("<Delete>")
               : key == u'\x01'                               ? QStringLiteral("<Ctrl+A>")
               : key == u'\x16'                               ? QStringLiteral("<Ctrl+V>")
                                                               : QString(key);
    return shown;
}

} // namespace testkit
