/*
 * Each text is typed into the window's txtEntry line edit and followed by Return; the test fails
 * at once if no such child exists.
 */
#include "testkit/ChargeTyping.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace testkit {

void TypeAtChargeEditor(QWidget& window, const QStringList& texts)
{
    auto* entry = window.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    // ASSERT in a void function returns from it, so no key is sent to a null box.
    ASSERT_NE(entry, nullptr);
    for (const QString& text : texts) {
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
}

} // namespace testkit
