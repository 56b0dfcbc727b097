// A window's timer: switched on without an interval it never ticks; given
// one, it ticks for as long as it is switched on.
#include "platform/ui/FormTimer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using platform::ui::FormTimer;

TEST(FormTimer, WithoutAnIntervalASwitchedOnTimerNeverTicks)
{
    FormTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &FormTimer::timeout, [&] { ++ticks; });
    timer.start();
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_FALSE(timer.isActive());
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 0);

    // An interval given while it is on starts it; off, or back to no
    // interval, stops it.
    timer.setInterval(60000);
    EXPECT_TRUE(timer.isActive());
    timer.setInterval(0);
    EXPECT_FALSE(timer.isActive());
    EXPECT_TRUE(timer.isEnabled());
    timer.setInterval(60000);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    EXPECT_FALSE(timer.isEnabled());
    // Switched off, an interval alone does not start it.
    timer.setInterval(500);
    EXPECT_FALSE(timer.isActive());
}
