// The application's last net: an exception that leaves an event handler,
// a button's slot included, is shown through the message service, and the
// program goes on delivering events.
#include "platform/ui/DialogScript.h"
#include "platform/ui/GuardedApplication.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform::ui;

namespace {

const QString kFailure = QStringLiteral("Could not read clinical_area.tbptlogbook: another workstation holds the database");

class Failing : public QObject {
public:
    int delivered = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error(kFailure.toStdString());
        if (e->type() == QEvent::Type(QEvent::User + 1)) {
            ++delivered;
            return true;
        }
        return QObject::event(e);
    }
};

TEST(GuardedApplication, AnEscapedExceptionIsShownAndEventsGoOn)
{
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    DialogScript script;

    // A slot behind a click.
    QPushButton button(QStringLiteral("Save"));
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw std::runtime_error(kFailure.toStdString());
    });
    script.answer(MsgBoxResult::OK);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(script.texts(), QStringList{EscapedFailureMessage(kFailure)});
    EXPECT_EQ(script.last()->icon, MsgBoxIcon::Critical);
    EXPECT_TRUE(script.last()->text.contains(kFailure));

    // An event sent, and events posted through the queue: the failing one is
    // told and counts as not handled; the next is delivered.
    Failing target;
    script.answer(MsgBoxResult::OK);
    QEvent failing(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &failing));
    script.answer(MsgBoxResult::OK);
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::sendPostedEvents(&target);
    EXPECT_EQ(target.delivered, 1);
    EXPECT_EQ(script.texts().size(), 3);
    EXPECT_EQ(script.remaining(), 0);

    // A second click runs the slot again: the button still works.
    script.answer(MsgBoxResult::OK);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

} // namespace
