// Every box of a date, a time or both, in every window of the program opened
// on the test hospital as its opener opens it (and in every window its first
// steps open), once the window has loaded: it holds only what it shows (no
// thousandths, no seconds, time of day or day it does not show), on its own
// clock (the workstation's for a box with a date, UTC's for a time alone).
// What it shows, typed again as a user types it (its whole text, A or P for
// AM or PM), tells the window of no change, is refused by no message, and
// leaves every other field of the window as it was.
#include "every_window_support.h"

#include "platform/ui/DateBox.h"
#include "platform/ui/DialogScript.h"
#include "testkit/AnyMessage.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <set>

namespace {

using every_window::EveryWindow;
using platform::ui::DialogScript;

QString exactly(const QDateTime& at)
{
    return at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz AP ")) + (at.timeSpec() == Qt::UTC ? QStringLiteral("UTC") : at.timeZoneAbbreviation());
}

// What `box` holds that it does not show, or its clock if it is not the
// box's own ("" when it holds what it shows and nothing more).
QString heldNotShown(const QDateTimeEdit& box)
{
    const QString format = box.displayFormat();
    const bool dated = format.contains(u'M'), timed = format.contains(u'h', Qt::CaseInsensitive);
    const QDateTime held = box.dateTime();
    const QString faults[] = {
        held.timeSpec() != (dated ? Qt::LocalTime : Qt::UTC) ? QStringLiteral("a clock not its own") : QString(),
        held.time().msec() != 0 ? QStringLiteral("thousandths") : QString(),
        !format.contains(u's') && held.time().second() != 0 ? QStringLiteral("seconds") : QString(),
        !timed && held != held.date().startOfDay(held.timeSpec()) ? QStringLiteral("a time of day") : QString(),
        dated && !format.contains(u'd') && held.date().day() != 1 ? QStringLiteral("a day") : QString(),
        box.text() != QLocale().toString(held, format) ? QStringLiteral("another value than \"") + box.text() + u'"' : QString(),
    };
    QStringList found;
    for (const QString& f : faults)
        if (!f.isEmpty())
            found << f;
    return found.isEmpty() ? QString() : exactly(held) + QStringLiteral(", holding ") + found.join(QStringLiteral(", "));
}

// What the window's other fields hold, each by its name.
QStringList fieldsOf(QWidget& window, const QDateTimeEdit& except)
{
    QStringList fields;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w == &except || except.isAncestorOf(w) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            text = line->text();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            text = plain->toPlainText();
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            text = rich->toPlainText();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            text = combo->currentText();
        else if (auto* other = qobject_cast<QDateTimeEdit*>(w))
            text = exactly(other->dateTime());
        else
            continue;
        fields << w->objectName() + u'=' + text;
    }
    return fields;
}

// The box's text as the user types it: its whole text, A or P for AM or PM.
QString asTyped(const QString& shown)
{
    QString typed = shown;
    if (typed.endsWith(QLatin1String("AM")) || typed.endsWith(QLatin1String("PM")))
        typed.chop(1);
    return typed;
}

class DateBoxesOfEveryWindow : public EveryWindow {
protected:
    // Every box of the window: what it holds, then what it shows typed again.
    void checkWindow(QWidget& window, const QString& name)
    {
        for (QDateTimeEdit* box : window.findChildren<QDateTimeEdit*>()) {
            const QString named = name + u' ' + box->objectName();
            ++boxes;
            windows.insert(name);
            if (!box->findChild<platform::ui::DateTyping*>())
                faults << named + QStringLiteral(": not a box of this program's (no DateTyping)");
            if (const QString held = heldNotShown(*box); !held.isEmpty())
                faults << named + QStringLiteral(" holds ") + held;
            typeWhatItShows(window, *box, named);
        }
    }

    // The user enters the box by Shift+Tab, as from the field after it, and
    // types what it shows. (A box the window disables or shows on another
    // step is made ready for the typing.)
    void typeWhatItShows(QWidget& window, QDateTimeEdit& box, const QString& named)
    {
        if (!window.isVisible())
            window.show();
        for (QWidget* w = &box; w && w != &window; w = w->parentWidget()) {
            w->setEnabled(true);
            w->setVisible(true);
        }
        box.setReadOnly(false);
        window.activateWindow();
        QApplication::processEvents();
        const QDateTime held = box.dateTime();
        const QString shown = box.text();
        const QStringList fields = fieldsOf(window, box);
        DialogScript* script = DialogScript::current();
        const size_t told = script->shown().size();
        QStringList changes;
        const auto heard = QObject::connect(&box, &QDateTimeEdit::dateTimeChanged, [&](const QDateTime& to) { changes << exactly(to); });
        box.setFocus(Qt::BacktabFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(&box, asTyped(shown));
        QApplication::processEvents();
        QObject::disconnect(heard);
        const QString typed = QStringLiteral(": \"") + asTyped(shown) + QStringLiteral("\" typed, as shown, ");
        if (!changes.isEmpty())
            faults << named + typed + QStringLiteral("told the window of a change to ") + changes.join(QStringLiteral(", "));
        if (script->shown().size() > told)
            faults << named + typed + QStringLiteral("was refused: ") + script->shown().back().text;
        if (box.dateTime() != held || box.text() != shown)
            faults << named + typed + QStringLiteral("held %1, holds %2").arg(exactly(held), exactly(box.dateTime()));
        const QStringList after = fieldsOf(window, box);
        for (qsizetype i = 0; i < fields.size() && i < after.size(); ++i)
            if (fields[i] != after[i])
                faults << named + typed + QStringLiteral("changed %1 to \"%2\"").arg(fields[i], after[i].section(u'=', 1));
    }

    QStringList faults;
    int boxes = 0;
    std::set<QString> windows;
};

TEST_F(DateBoxesOfEveryWindow, HoldOnlyWhatTheyShowAndTakeItTypedAgainAsNoChange)
{
    testkit::AnyMessage quiet;  // a refusal is told as a fault below
    forEachWindow([&](QWidget& window, const QString& name) { checkWindow(window, name); },
                  [&](QDialog& dialog) { checkWindow(dialog, dialog.objectName()); });
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    EXPECT_GE(boxes, 25) << "the report prompt, the period lists, the audit trail, vital signs, the order schedule, gym, "
                            "treatment, the certificate, the notes";
    EXPECT_TRUE(windows.count(QStringLiteral("frmRemarks"))) << "Remarks Entry, whose schedule is the present moment";
}

} // namespace
