/*
 * A text reaches a line edit or a multi-line box in one of two ways. Pasting gives the box focus,
 * selects all, places the text on the clipboard, sends a Ctrl+V press and release, then empties
 * the clipboard. Otherwise the whole content is replaced through the accessibility interface. A
 * sample text of awkward characters, and a text's UTF-8 bytes as uppercase hexadecimal, are also
 * built here.
 */
#include "testkit/BoxTexts.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>

namespace testkit {

const char* NameOf(Giving how)
{
    return how == Giving::Pasted ? "pasted" : "set over the accessibility interface";
}

void Give(QWidget& box, Giving how, const QString& text)
{
    if (how == Giving::Pasted) {
        // Focus and select-all make the paste replace the box's whole content.
        box.setFocus(Qt::OtherFocusReason);
        if (auto* line = qobject_cast<QLineEdit*>(&box))
            line->selectAll();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(&box))
            plain->selectAll();
        QApplication::clipboard()->setText(text);
        // Ctrl+V as the X11 keyboard gives it, with its control character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
        QApplication::sendEvent(&box, &release);
        // The clipboard is emptied so the text cannot reach a later paste.
        QApplication::clipboard()->clear();
        return;
    }
    // A box that offers no editable text interface is left unchanged.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    if (iface && iface->editableTextInterface() && iface->textInterface())
        iface->editableTextInterface()->replaceText(0, iface->textInterface()->characterCount(), text);
}

QString EveryKindOfCharacter()
{
    return QStringLiteral("A") + QChar(0xA0) + u'B' + QChar(0x2028) + u'C' + QChar(0x2029) + QStringLiteral("D\rE\tF\nG\r\nH")
           + QChar(0xFFFE) + QStringLiteral("I") + QChar(0x1B) + QString::fromUtf16(u"JE\u0301K");
}

// For example, "é" gives "C3A9".
QString Utf8Hex(const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); }

} // namespace testkit
