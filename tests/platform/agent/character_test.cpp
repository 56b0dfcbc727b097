// The assistant characters: requests are carried out in the order given,
// Stop drops what is queued, the balloon shows what is spoken, and a click
// (not a drag) reports the character's name. A character never hides the
// window in use.
#include "platform/agent/Character.h"
#include "platform/agent/Surroundings.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolBar>
#include <QTest>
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

// Where a character stands, from the windows around it: its place when
// nothing is in the way, else the nearest place clear of every window and
// child window, else clear of the windows and of what the child windows show;
// out of sight where neither is left. Never over the frame's buttons.
TEST(StandingPlace, KeepsClearOfTheWindowsAndStandsOnTheEmptySpaceOfChildWindows)
{
    const QRect screen(0, 0, 800, 600);
    const QRect wanted(500, 50, 230, 200);
    const QRect dialog(450, 0, 200, 300);
    const QRect rows(0, 0, 600, 120);
    const struct {
        const char* what;
        QList<QRect> windows, children, childrenShown, frameButtons;
        std::optional<QPoint> expected;
    } cases[] = {
        {"nothing open", {}, {}, {}, {}, QPoint(500, 50)},
        {"a window away from its place", {QRect(0, 300, 400, 300)}, {}, {}, {}, QPoint(500, 50)},
        {"a dialog over its place: the nearest room, below it", {dialog}, {}, {}, {}, QPoint(500, 300 + 8)},
        {"another window in the way below: the room at the left", {dialog, QRect(400, 300, 400, 300)}, {}, {}, {},
         QPoint(450 - 8 - 230, 50)},
        {"a small dialog over a window filling the screen", {dialog, screen}, {}, {}, {}, std::nullopt},
        {"a window leaving only a strip too small", {QRect(0, 0, 800, 450)}, {}, {}, {}, std::nullopt},
        {"a tool-bar button over its place: below it", {}, {}, {}, {QRect(600, 0, 80, 60)}, QPoint(500, 60 + 8)},
        {"a child window over the whole screen, showing nothing there", {}, {screen}, {}, {}, QPoint(500, 50)},
        {"a child window under a dialog", {dialog}, {screen}, {}, {}, QPoint(500, 300 + 8)},
        {"a child window leaving room beside it", {dialog}, {QRect(0, 0, 400, 600)}, {}, {}, QPoint(500, 300 + 8)},
        {"a child window over the whole screen, its rows under the place: below them", {}, {screen}, {rows}, {},
         QPoint(500, 120 + 8)},
        {"a child window shown all over: nowhere", {}, {screen}, {screen}, {}, std::nullopt},
        {"many rows and a dialog: below both", {dialog}, {screen}, {QRect(0, 0, 800, 400)}, {}, QPoint(500, 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StandingPlace(wanted, Surroundings{screen, c.windows, c.children, c.childrenShown, c.frameButtons}),
                  c.expected);
    }
}

// A character among real windows: a main window with child windows, modal
// dialogs, a window of its own. After each window opens, moves or closes, the
// figure and its balloon meet none of the windows open, nor what a child
// window filling the main window's area shows, nor the frame's buttons; the
// figure is at its place, aside, or out of sight, and a click on its words
// alone is a click on it.
TEST(Character, NeverHidesAWindowOpenAndStepsOutOfSightWhereThereIsNoRoom)
{
    // The screen of the tests (at least 800 x 600), the main window over it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(screen.contains(QRect(0, 0, 800, 600)));
    // A window too large for the figure and its balloon beside it, and one
    // that leaves a strip below it where the balloon alone fits.
    const QRect large = screen.adjusted(100, 20, -100, -20);
    const QRect strip = screen.adjusted(0, 0, 0, -60);
    enum Where { AtPlace, Aside, OutOfSight };
    enum Kind { Modal, Child, MaximisedChild, MaximisedChildWithRows, MaximisedChildFull, FillRows, OwnWindow, Close, MoveTo };
    struct Step {
        Kind kind;
        QRect rect;    // where the window opens or moves to
        Where where;   // where the figure then stands
        bool words;    // its words show (beside it, or alone)
        bool clickWords = false;  // the user then clicks on the words
    };
    const struct {
        const char* what;
        QList<Step> steps;
    } cases[] = {
        {"a small dialog with room beside it, moved over the new place",
         {{Modal, {450, 80, 300, 250}, Aside, true},
          {MoveTo, {100, 20, 600, 260}, Aside, true},
          {Close, {}, AtPlace, true}}},
        {"a child window filling the main window's area, showing nothing there: over it",
         {{MaximisedChild, {}, AtPlace, true}, {Close, {}, AtPlace, true}}},
        {"a child window filling the area with its rows: the words alone, which take the figure's click",
         {{MaximisedChildFull, {}, OutOfSight, true, true}, {Close, {}, AtPlace, true}}},
        {"a large modal leaving the blocked tool bar free: the words alone there",
         {{Modal, screen.adjusted(0, 70, 0, 0), OutOfSight, true}, {Close, {}, AtPlace, true}}},
        {"child windows leaving room beside them",
         {{Child, {0, 0, 420, 400}, AtPlace, true}, {Child, {300, 0, 300, 300}, Aside, true},
          {Close, {}, AtPlace, true}}},
        {"a child window filling the area, its rows under the place: beside or below them",
         {{MaximisedChildWithRows, {}, Aside, true}, {Close, {}, AtPlace, true}}},
        {"a child window filling the area, a dialog over it",
         {{MaximisedChild, {}, AtPlace, true}, {Modal, {450, 80, 300, 250}, Aside, true}, {Close, {}, AtPlace, true}}},
        {"the rows of a child window filling the area grow under the figure: it looks again",
         {{MaximisedChildWithRows, {}, Aside, true}, {FillRows, {}, OutOfSight, true}, {Close, {}, AtPlace, true}}},
        {"child windows filling the area, one with rows over one without",
         {{MaximisedChild, {}, AtPlace, true}, {MaximisedChildWithRows, {}, Aside, true}, {Close, {}, AtPlace, true}}},
        {"a small question over a large modal, the question closed first",
         {{Modal, large, OutOfSight, false},
          {Modal, {300, 300, 250, 100}, OutOfSight, false},
          {Close, {}, OutOfSight, false},
          {Close, {}, AtPlace, true}}},
        {"a modal over a modal leaving room, the inner one closed first",
         {{Modal, screen.adjusted(0, 300, 0, 0), AtPlace, true},
          {Modal, screen, OutOfSight, false},
          {Close, {}, AtPlace, true},
          {Close, {}, AtPlace, true}}},
        {"a window of its own in use, a strip left below it",
         {{OwnWindow, strip, OutOfSight, true}, {Close, {}, AtPlace, true}}},
        {"a maximised modal (a report preview)", {{Modal, screen, OutOfSight, false}, {Close, {}, AtPlace, true}}},
    };
    const QPoint place(520, 125);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMainWindow main;
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        // A maximised child window's title goes into the menu bar.
        main.menuBar()->addMenu(QStringLiteral("File"));
        QToolBar* tools = main.addToolBar(QStringLiteral("Tools"));
        tools->addAction(QStringLiteral("Exit"));
        tools->setFixedHeight(60);
        main.setGeometry(screen);
        main.show();
        main.activateWindow();

        Character figure(QStringLiteral("Bonzi"), Look::Monkey, &main);
        QSignalSpy clicks(&figure, &Character::Click);
        figure.setPace(100000);  // it speaks as long as the case lasts
        figure.Show();
        figure.MoveTo(place.x(), place.y());
        figure.advance();
        figure.advance();
        figure.Speak(QStringLiteral("You have a pending request!"));
        const QList<Request> speaking = figure.requests();
        ASSERT_TRUE(QTest::qWaitFor([&] { return figure.isVisible() && figure.pos() == place; }, 2000));
        const QWidget* balloon = figure.findChild<QWidget*>(QStringLiteral("SpeechBalloon"));
        ASSERT_TRUE(balloon);

        // The windows open, in the order opened.
        struct Opened {
            std::unique_ptr<QWidget> window;  // a window of its own
            QMdiSubWindow* child = nullptr;   // or a child window of the main window
            bool filling = false;             // a child filling the area, to stand on
        };
        std::vector<Opened> opened;
        // The frame's menus and buttons.
        QList<QRect> buttons;
        for (QAction* a : main.menuBar()->actions())
            buttons << main.menuBar()->actionGeometry(a).translated(main.menuBar()->mapToGlobal(QPoint()));
        for (const QWidget* b : tools->findChildren<QAbstractButton*>())
            if (b->isVisible())
                buttons << QRect(b->mapToGlobal(QPoint()), b->size());
        const auto meetsAWindow = [&](const QWidget& w) {
            for (const QRect& b : buttons)
                if (w.frameGeometry().intersects(b))
                    return true;
            for (const Opened& o : opened) {
                if (o.filling)
                    continue;
                const QWidget* port = area->viewport();
                const QRect r = o.window ? o.window->frameGeometry()
                                         : QRect(port->mapToGlobal(o.child->pos()), o.child->size())
                                               & QRect(port->mapToGlobal(QPoint()), port->size());
                if (w.frameGeometry().intersects(r))
                    return true;
            }
            return false;
        };
        QTableWidget* rows = nullptr;  // the list of the child window in front, when it has one
        // The list's headings and filled rows, cut to what shows of it.
        const auto overTheRows = [&](const QWidget& w) {
            if (!rows || !rows->isVisible())
                return false;
            const QWidget* port = rows->viewport();
            const QRect filled = QRect(port->mapToGlobal(QPoint(0, -rows->horizontalHeader()->height())),
                                       QSize(rows->horizontalHeader()->length(),
                                             rows->horizontalHeader()->height() + rows->verticalHeader()->length()))
                                 & QRect(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
            return w.frameGeometry().intersects(filled);
        };
        int stepNumber = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(++stepNumber);
            switch (step.kind) {
            case Modal:
            case OwnWindow: {
                auto w = std::make_unique<QDialog>(&main);
                if (step.kind == Modal)
                    w->setWindowModality(Qt::ApplicationModal);
                w->setGeometry(step.rect);
                w->show();
                w->activateWindow();
                opened.push_back({std::move(w), nullptr, false});
                break;
            }
            case Child:
            case MaximisedChild:
            case MaximisedChildWithRows:
            case MaximisedChildFull: {
                auto* content = new QWidget;
                content->setObjectName(QStringLiteral("child"));
                rows = nullptr;
                if (step.kind != Child && step.kind != MaximisedChild) {
                    // Eight rows of three wide columns under the place, or
                    // rows and columns enough to fill it.
                    const bool full = step.kind == MaximisedChildFull;
                    rows = new QTableWidget(full ? 200 : 8, full ? 20 : 3, content);
                    rows->horizontalHeader()->setDefaultSectionSize(220);
                    rows->setGeometry(0, 0, 2000, 2000);
                }
                QMdiSubWindow* sub = area->addSubWindow(content);
                if (step.kind == Child) {
                    sub->setGeometry(step.rect);
                    sub->show();
                } else {
                    sub->showMaximized();
                }
                area->setActiveSubWindow(sub);
                opened.push_back({nullptr, sub, step.kind != Child});
                break;
            }
            case MoveTo:
                opened.back().window->setGeometry(step.rect);
                break;
            case FillRows:
                // Rows and columns come without any window event.
                rows->setRowCount(200);
                rows->setColumnCount(20);
                break;
            case Close:
                if (opened.back().child)
                    rows = nullptr;
                delete opened.back().child;
                opened.pop_back();
                main.activateWindow();
                break;
            }
            // The figure looks around once the windows' events are handled
            // (a figure still at its place has not looked yet).
            QTest::qWait(20);
            const auto standing = [&] {
                switch (step.where) {
                case AtPlace: return figure.isVisible() && figure.pos() == place;
                case Aside: return figure.isVisible() && figure.pos() != place && !meetsAWindow(figure);
                case OutOfSight: return !figure.isVisible();
                }
                return false;
            };
            EXPECT_TRUE(QTest::qWaitFor(standing, 2000))
                << "at " << figure.pos().x() << "," << figure.pos().y() << (figure.isVisible() ? "" : " out of sight");
            EXPECT_TRUE(figure.isShown());
            if (figure.isVisible()) {
                EXPECT_TRUE(screen.contains(figure.frameGeometry()) || step.where == AtPlace);
                EXPECT_FALSE(meetsAWindow(figure));
                EXPECT_FALSE(overTheRows(figure)) << "over the list's rows";
            }
            EXPECT_EQ(figure.balloonShown(), step.words);
            if (figure.balloonShown()) {
                EXPECT_FALSE(meetsAWindow(*balloon));
                EXPECT_FALSE(overTheRows(*balloon)) << "over the list's rows";
            }
            if (step.clickWords) {
                const qsizetype before = clicks.count();
                QTest::mouseClick(const_cast<QWidget*>(balloon), Qt::LeftButton, {}, balloon->rect().center());
                ASSERT_EQ(clicks.count(), before + 1);
                EXPECT_EQ(clicks.last().at(0).toString(), QStringLiteral("Bonzi"));
            }
            // Its words and their timing are its own: nothing was dropped or added.
            EXPECT_EQ(figure.requests(), speaking);
        }
    }
}

// Two characters out of sight at once, both speaking: each one's words alone
// stand apart from the other's, so each takes its own clicks.
TEST(Character, TheWordsAloneOfTwoCharactersStandApart)
{
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.addToolBar(QStringLiteral("Tools"))->setFixedHeight(60);
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    main.show();
    // A child window whose rows fill the area.
    auto* content = new QWidget;
    auto* rows = new QTableWidget(200, 20, content);
    rows->setGeometry(0, 0, 5000, 5000);
    area->addSubWindow(content)->showMaximized();

    Agent agent(&main);
    QSignalSpy clicks(&agent, &Agent::Click);
    QList<Character*> figures{agent.Load(QStringLiteral("merlin"), Look::Wizard),
                              agent.Load(QStringLiteral("Bonzi"), Look::Monkey)};
    for (Character* c : figures) {
        // Both sent to one place: their words would meet at one spot.
        c->setPace(100000);
        c->Show();
        c->MoveTo(300, 400);
        c->Speak(QStringLiteral("You have discharge notice."));
        while (c->balloonText().isEmpty())
            ASSERT_TRUE(c->advance());
    }
    QList<QWidget*> words;
    for (Character* c : figures)
        words << c->findChild<QWidget*>(QStringLiteral("SpeechBalloon"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return words[0]->isVisible() && words[1]->isVisible(); }, 2000));
    QTest::qWait(1500);  // each has looked around again
    EXPECT_FALSE(figures[0]->isVisible() || figures[1]->isVisible());
    ASSERT_TRUE(words[0]->isVisible() && words[1]->isVisible());
    EXPECT_FALSE(words[0]->frameGeometry().intersects(words[1]->frameGeometry()));
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(words[i], Qt::LeftButton, {}, words[i]->rect().center());
        ASSERT_EQ(clicks.count(), i + 1);
        EXPECT_EQ(clicks.last().at(0).toString(), figures[i]->name());
    }
}

// A frame left behind by a window that has gone shows nothing to read, but
// a figure keeps off it rather than fail to look at it.
TEST(StandingPlace, AFrameWhoseWindowHasGoneIsKeptClearWhole)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(800, 600);
    auto* view = new QWidget;
    QMdiSubWindow* frame = area->addSubWindow(view);
    frame->setGeometry(10, 10, 300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    delete view;
    ASSERT_EQ(frame->widget(), nullptr);
    const QRect whole(frame->mapToGlobal(QPoint()), frame->size());
    const Surroundings around = LookAround(main.geometry().center());
    EXPECT_TRUE(around.children.contains(whole));
    EXPECT_TRUE(around.childrenShown.contains(whole));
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
