// Windows kept on their screen: a designed size bounded by the free area, and
// a window centred on its screen whatever size it has.
#include "platform/ui/ScreenPlacement.h"

#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(ScreenPlacement, AWindowTooLargeForTheScreenIsKeptInsideIt)
{
    QWidget window;
    const QRect free = window.screen()->availableGeometry();
    const QSize small(200, 100);
    EXPECT_EQ(platform::ui::SizeWithinScreen(window, small), small);
    const QSize fitted = platform::ui::SizeWithinScreen(window, free.size() + QSize(500, 500));
    EXPECT_LT(fitted.width(), free.width());
    EXPECT_LT(fitted.height(), free.height());

    for (const QSize size : {small, fitted, free.size() + QSize(100, 100)}) {
        window.resize(size);
        platform::ui::CentreOnScreen(window);
        const QRect placed(window.pos(), window.frameGeometry().size());
        EXPECT_GE(placed.left(), free.left()) << size.width();
        EXPECT_GE(placed.top(), free.top()) << size.width();
        if (size != free.size() + QSize(100, 100)) {
            EXPECT_TRUE(free.contains(placed)) << size.width();
            EXPECT_LE(std::abs(placed.center().x() - free.center().x()), 1);
        }
    }
}
