// The splash closes itself at its first tick; the About window's credits
// scroll up and start again from the bottom once wholly out of sight.
#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "platform/ui/twips.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(Splash, ClosesAtItsFirstTickAfterEightTenthsOfASecond)
{
    app::frmSplash splash;
    EXPECT_EQ(splash.Timer1->interval(), 800);
    splash.Timer1->start();
    splash.Timer1_Timer();
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
    EXPECT_TRUE(splash.testAttribute(Qt::WA_WState_Hidden) || !splash.isVisible());
}

TEST(About, CreditsScrollUpAndStartAgainFromTheBottom)
{
    app::frmAbout about;
    QLabel* panel = about.picCredits;
    const int step = std::max(1, platform::ui::twipsToPixels(25));
    const int bottom = about.fraCredits->height() - std::max(1, platform::ui::twipsToPixels(1));

    const int start = panel->y();
    about.Timer1_Timer();
    EXPECT_EQ(panel->y(), start - step);

    // Scroll until the panel is about to leave the frame's top edge.
    int ticks = 0;
    while (panel->y() - step + panel->height() >= 0 && ticks < 100000) {
        about.Timer1_Timer();
        ++ticks;
    }
    ASSERT_LT(ticks, 100000);
    EXPECT_GE(panel->y() + panel->height(), 0);
    about.Timer1_Timer();  // wholly above the top: back to the bottom
    EXPECT_EQ(panel->y(), bottom);
    about.Timer1_Timer();
    EXPECT_EQ(panel->y(), bottom - step);
}

} // namespace
