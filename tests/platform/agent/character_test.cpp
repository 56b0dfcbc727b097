// The assistant characters: requests are carried out in the order given,
// Stop drops what is queued, the balloon shows what is spoken, and a click
// (not a drag) reports the character's name. A character keeps clear of the
// modal windows.
#include "platform/agent/Character.h"

#include <QDialog>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace platform::agent;

namespace {

QList<Request::Kind> kinds(const Character& c)
{
    QList<Request::Kind> out;
    for (const Request& r : c.requests())
        out << r.kind;
    return out;
}

TEST(Character, CarriesOutRequestsInTheOrderGiven)
{
    Character c(QStringLiteral("merlin"), Look::Wizard);
    EXPECT_FALSE(c.isShown());
    EXPECT_FALSE(c.isBusy());

    c.Show();
    c.MoveTo(100, 550);
    c.Play(QStringLiteral("announce"));
    c.Speak(QStringLiteral("You have discharge notice."));

    // Show starts at once (the character is idle); the rest wait their turn.
    EXPECT_TRUE(c.isShown());
    EXPECT_EQ(kinds(c), (QList<Request::Kind>{Request::Show, Request::MoveTo, Request::Play, Request::Speak}));
    EXPECT_EQ(c.place(), QPoint());

    ASSERT_TRUE(c.advance());  // Show done, MoveTo starts
    EXPECT_EQ(c.place(), QPoint(100, 550));
    ASSERT_TRUE(c.advance());  // MoveTo done, Play starts
    EXPECT_EQ(c.currentAnimation(), QStringLiteral("announce"));
    EXPECT_TRUE(c.balloonText().isEmpty());
    ASSERT_TRUE(c.advance());  // Play done, Speak starts
    EXPECT_TRUE(c.currentAnimation().isEmpty());
    EXPECT_EQ(c.balloonText(), QStringLiteral("You have discharge notice."));
    ASSERT_TRUE(c.advance());
    EXPECT_TRUE(c.balloonText().isEmpty());
    EXPECT_FALSE(c.isBusy());
    EXPECT_FALSE(c.advance());
    EXPECT_TRUE(c.isShown());
}

TEST(Character, StopDropsEverythingQueuedAndAHideAfterItActsAtOnce)
{
    for (const bool all : {false, true}) {
        Character c(QStringLiteral("Bonzi"), Look::Monkey);
        c.Show();
        c.Play(QStringLiteral("Wave"));
        c.Speak(QStringLiteral("You have a pending request!"));
        ASSERT_TRUE(c.isBusy());

        if (all)
            c.StopAll();
        else
            c.Stop();
        EXPECT_FALSE(c.isBusy());
        EXPECT_TRUE(c.requests().isEmpty());
        EXPECT_TRUE(c.balloonText().isEmpty());

        c.Hide();
        EXPECT_FALSE(c.isShown()) << (all ? "StopAll" : "Stop");
        EXPECT_FALSE(c.isBusy());
    }
}

TEST(Character, HideQueuedBehindSpeechWaitsForIt)
{
    Character c(QStringLiteral("merlin"), Look::Wizard);
    c.Show();
    c.Speak(QStringLiteral("You have discharge notice."));
    c.Hide();
    EXPECT_TRUE(c.isShown());
    c.finishAll();
    EXPECT_FALSE(c.isShown());
    EXPECT_FALSE(c.isBusy());
}

TEST(Character, TheBalloonNeverStaysOnScreenWithoutTheFigure)
{
    Character c(QStringLiteral("merlin"), Look::Wizard);
    c.Show();
    c.Speak(QStringLiteral("You have discharge notice."));
    ASSERT_TRUE(c.advance());  // Show done, Speak starts
    EXPECT_TRUE(c.balloonShown());

    // The figure's window hidden another way than by its Hide request (a
    // close), then shown again in the middle of the speech.
    c.hide();
    EXPECT_FALSE(c.balloonShown());
    c.show();
    EXPECT_TRUE(c.balloonShown());

    // Minimised with the main window by the window manager, and restored.
    c.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(c.balloonShown());
    c.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(c.balloonShown());

    // A speech that starts while the figure is minimised shows no balloon
    // until the figure is back.
    c.finishAll();
    c.setWindowState(Qt::WindowMinimized);
    c.Show();
    c.Speak(QStringLiteral("You have discharge notice."));
    ASSERT_TRUE(c.advance());
    EXPECT_EQ(c.balloonText(), QStringLiteral("You have discharge notice."));
    EXPECT_FALSE(c.balloonShown());
    c.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(c.balloonShown());

    c.finishAll();
    EXPECT_FALSE(c.balloonShown());
}

TEST(Character, AtPaceZeroEveryRequestFinishesAtOnce)
{
    Character c(QStringLiteral("Bonzi"), Look::Monkey);
    c.setPace(0);
    c.Show();
    c.MoveTo(640, 125);
    c.Speak(QStringLiteral("Check your pending request list!"));
    EXPECT_FALSE(c.isBusy());
    EXPECT_TRUE(c.isShown());
    EXPECT_EQ(c.place(), QPoint(640, 125));
}

TEST(Character, ClickReportsTheNameButADragDoesNot)
{
    Agent agent;
    Character* bonzi = agent.Load(QStringLiteral("Bonzi"), Look::Monkey);
    Character* wizard = agent.Load(QStringLiteral("merlin"), Look::Wizard);
    EXPECT_EQ(agent.Load(QStringLiteral("merlin"), Look::Wizard), wizard);
    EXPECT_EQ(agent.Characters(QStringLiteral("Bonzi")), bonzi);
    EXPECT_EQ(agent.names(), (QStringList{QStringLiteral("Bonzi"), QStringLiteral("merlin")}));

    QSignalSpy clicks(&agent, &Agent::Click);
    QTest::mouseClick(wizard, Qt::LeftButton, {}, QPoint(50, 60));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.takeFirst().at(0).toString(), QStringLiteral("merlin"));

    // Press, move well past the drag distance, release: the character moves.
    const QPoint start(50, 60);
    const QPoint before = bonzi->pos();
    QMouseEvent press(QEvent::MouseButtonPress, start, bonzi->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(bonzi, &press);
    const QPoint end = start + QPoint(40, 30);
    QMouseEvent move(QEvent::MouseMove, end, bonzi->mapToGlobal(start) + QPoint(40, 30), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(bonzi, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, bonzi->mapToGlobal(start) + QPoint(40, 30), Qt::LeftButton,
                        Qt::NoButton, {});
    QCoreApplication::sendEvent(bonzi, &release);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(bonzi->pos(), before + QPoint(40, 30));
}

// Where the program sends a character and where its modal windows stand
// (all within an 800x600 screen).
TEST(Character, NeverStandsOverAModalWindowNorTakesItsClicks)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(screen.contains(QRect(0, 0, 800, 600)));
    const struct {
        const char* what;
        QPoint place;
        QList<QRect> dialogs;  // opened in this order, the last in use
        QRect movedTo;         // where the one in use is then dragged (empty: not)
    } cases[] = {
        {"a dialog over the pending-request character", {640, 125}, {{420, 60, 360, 300}}, {40, 20, 300, 250}},
        {"a dialog over the notice character", {100, 400}, {{40, 250, 500, 330}}, {300, 300, 480, 280}},
        {"a dialog over a window that is modal too", {600, 330}, {{0, 0, 520, 600}, {560, 300, 200, 200}}, {}},
        {"a dialog over the whole screen", {640, 125}, {screen}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Character figure(QStringLiteral("Bonzi"), Look::Monkey);
        figure.Show();
        figure.MoveTo(c.place.x(), c.place.y());
        figure.finishAll();
        ASSERT_EQ(figure.pos(), c.place);

        std::vector<std::unique_ptr<QDialog>> dialogs;
        for (const QRect& r : c.dialogs) {
            auto d = std::make_unique<QDialog>();
            d->setWindowModality(Qt::ApplicationModal);
            d->setGeometry(r);
            d->show();
            dialogs.push_back(std::move(d));
        }
        QDialog& inUse = *dialogs.back();
        const bool roomLeft = c.dialogs.back() != screen;
        const auto clear = [&] {
            for (const auto& d : dialogs)
                if (figure.frameGeometry().intersects(d->frameGeometry()))
                    return false;
            return true;
        };
        if (!roomLeft) {
            // Nowhere to go: every click goes through to the dialog.
            ASSERT_TRUE(QTest::qWaitFor([&] { return figure.passesClicksThrough(); }, 2000));
            ASSERT_TRUE(figure.windowHandle());
            EXPECT_TRUE(figure.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
            EXPECT_TRUE(figure.testAttribute(Qt::WA_TransparentForMouseEvents));
        } else {
            EXPECT_TRUE(QTest::qWaitFor(clear, 2000));
            EXPECT_FALSE(figure.passesClicksThrough());
            // Sent back to its place while the dialog is open, and speaking
            // there: the figure and its balloon stay clear.
            figure.MoveTo(c.place.x(), c.place.y());
            figure.finishAll();
            figure.Speak(QStringLiteral("You have a pending request!"));
            EXPECT_TRUE(clear());
            ASSERT_TRUE(figure.balloonShown());
            const QWidget* balloon = figure.findChild<QWidget*>(QStringLiteral("SpeechBalloon"));
            ASSERT_TRUE(balloon);
            for (const auto& d : dialogs)
                EXPECT_FALSE(balloon->frameGeometry().intersects(d->frameGeometry()));
            if (!c.movedTo.isEmpty()) {
                inUse.setGeometry(c.movedTo);
                EXPECT_TRUE(QTest::qWaitFor(clear, 2000));
            }
        }
        EXPECT_EQ(figure.place(), c.place);

        // The dialogs closed: the figure is back at its place and takes its
        // clicks again.
        dialogs.clear();
        EXPECT_TRUE(QTest::qWaitFor([&] { return figure.pos() == c.place && !figure.passesClicksThrough(); }, 2000));
        if (figure.windowHandle()) {
            EXPECT_FALSE(figure.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
        }
    }
}

TEST(Character, EveryAnimationDrawsWithinTheFigure)
{
    // Each look and animation paints something, and nothing outside the
    // widget: a picture with an empty mask would leave the character invisible.
    for (const Look look : {Look::Wizard, Look::Monkey}) {
        for (const QString& animation : {QString(), QStringLiteral("announce"), QStringLiteral("Wave"),
                                         QStringLiteral("MailCheckFull"), QStringLiteral("MailNext"),
                                         QStringLiteral("MailReturn"), QStringLiteral("GetAttention"),
                                         QStringLiteral("SomethingElse")}) {
            Character c(QStringLiteral("x"), look);
            c.setPace(100);
            if (!animation.isEmpty())
                c.Play(animation);
            const QRegion figure = c.figureMask();
            EXPECT_FALSE(figure.isEmpty()) << animation.toStdString();
            EXPECT_TRUE(c.rect().contains(figure.boundingRect())) << animation.toStdString();
            // The figure fills a fair part of its window.
            EXPECT_GT(figure.boundingRect().width(), c.width() / 2) << animation.toStdString();
            EXPECT_GT(figure.boundingRect().height(), c.height() / 2) << animation.toStdString();
        }
    }
}

} // namespace
