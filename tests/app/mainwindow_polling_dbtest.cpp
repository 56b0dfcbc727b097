// The main window's polling: a waiting item shows its button, which blinks
// and asks at every blink whether anything still waits, so it goes within
// one blink of the last item being handled; the
// characters announce requests and discharge notices; a failed poll is
// shown once and polling goes on. Timers are driven by calling their ticks.
#include "app/MenuPolling.h"
#include "app/ToolbarButton.h"
#include "app/WindowList.h"
#include "his/db/procedures/polling_support.h"
#include "mainwindow_support.h"
#include "platform/agent/Character.h"
#include "shared/ProgramValues.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QMdiArea>
#include <QTableView>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace mainwindow_test;
using namespace polling_fixture;
using platform::agent::Request;
using shared::Values;

namespace {

class MainWindowPolling : public MainWindowDb {
protected:
    void SetUp() override
    {
        MainWindowDb::SetUp();
        clearPolledTables(conn());
    }
};

TEST_F(MainWindowPolling, AWaitingRequestShowsAndBlinksItsButtonAndAClearedOneHidesIt)
{
    load();
    // Nothing waits: the load's own poll hides the button.
    EXPECT_FALSE(window->shown(QStringLiteral("cmdpending")));
    EXPECT_FALSE(window->Timer2->isActive());

    // A ward sends a request: the six-second poll shows the button and starts the blinking.
    addCommunication(conn(), 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"));
    window->Timer1_Timer();
    EXPECT_TRUE(window->shown(QStringLiteral("cmdpending")));
    EXPECT_TRUE(window->Timer2->isActive());

    // Each tick swaps the painted colour: the button flashes between pale
    // yellow and dark olive, its caption readable on both.
    QList<QColor> faces;
    for (int i = 0; i < 4; ++i) {
        window->Timer2_Timer();
        const ButtonLook look = lookOf(*window->cmdpending);
        faces << look.face;
        EXPECT_GE(look.captionContrast, 4.5) << look.face.name().toStdString();
        EXPECT_TRUE(window->shown(QStringLiteral("cmdpending")));
    }
    const QColor lit(255, 255, 192), rest(64, 64, 0);
    EXPECT_TRUE((faces == QList<QColor>{rest, lit, rest, lit}) || (faces == QList<QColor>{lit, rest, lit, rest}))
        << faces[0].name().toStdString() << " " << faces[1].name().toStdString();
    EXPECT_TRUE(window->Timer2->isActive());

    // The request is charged: the next poll hides the button and stops the blinking.
    setCommunicationStatus(conn(), QStringLiteral("PTC0001"), QStringLiteral("X"));
    window->Timer1_Timer();
    EXPECT_FALSE(window->shown(QStringLiteral("cmdpending")));
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_TRUE(script->texts().isEmpty());
}

TEST_F(MainWindowPolling, EachBlinkAsksWhetherAnythingWaitsAndAHandledItemGoesAtTheNextBlink)
{
    using Menu = app::frmPTMenu;
    Values().blnAllowToProcessFreeTypingRequest = true;
    const struct {
        const char* button;
        void (Menu::*poll)();
        void (Menu::*blink)();
        QTimer* Menu::*blinkTimer;
        std::function<void()> send, handle;
    } cases[] = {
        {"cmdpending", &Menu::Timer1_Timer, &Menu::Timer2_Timer, &Menu::Timer2,
         [&] { addCommunication(conn(), 1, QStringLiteral("PTC0001"), QStringLiteral("T900001")); },
         [&] { setCommunicationStatus(conn(), QStringLiteral("PTC0001"), QStringLiteral("X")); }},
        {"cmdRequest", &Menu::Timer5_Timer, &Menu::Timer6_Timer, &Menu::Timer6,
         [&] { addFreeTypedRequest(conn(), QStringLiteral("MR0002"), QStringLiteral("900001B"), QStringLiteral("P")); },
         [&] { conn().exec(QStringLiteral("UPDATE station.tbNursePTRequestLink SET Status = 'R' WHERE RequestNum = 'MR0002'")); }},
        {"cmdPackage", &Menu::Timer7_Timer, &Menu::Timer8_Timer, &Menu::Timer8,
         [&] { addPackageLine(conn(), QStringLiteral("PT0004"), QStringLiteral("X"), false); },
         [&] {
             conn().exec(QStringLiteral(
                 "UPDATE station.tbNurseLogBook SET RequestPrintDate = Requestdate WHERE RequestNum = 'PT0004'"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const QString button = QString::fromLatin1(c.button);
        load();
        c.send();
        (window.get()->*c.poll)();
        ASSERT_TRUE(window->shown(button));
        QTimer* blinkTimer = window.get()->*c.blinkTimer;
        ASSERT_TRUE(blinkTimer->isActive());

        // While the item waits, each blink asks the one cheap question.
        const quint64 statements = conn().statementsRun();
        (window.get()->*c.blink)();
        EXPECT_EQ(conn().statementsRun(), statements + 1);
        EXPECT_TRUE(window->shown(button));
        EXPECT_TRUE(blinkTimer->isActive());

        // Handled: the next blink, not the next six-second poll, hides it.
        c.handle();
        (window.get()->*c.blink)();
        EXPECT_FALSE(window->shown(button));
        EXPECT_FALSE(blinkTimer->isActive());
        EXPECT_TRUE(script->texts().isEmpty());
    }
}

TEST_F(MainWindowPolling, BonziAnnouncesPendingRequestsOnlyWhenAllowed)
{
    addCommunication(conn(), 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"));
    for (const bool allowed : {false, true}) {
        Values().blnIsAllowBonzi = allowed;
        load();
        window->Timer1_Timer();
        if (!allowed) {
            EXPECT_FALSE(window->Bonzi->isShown());
            EXPECT_TRUE(window->Bonzi->requests().isEmpty());
            continue;
        }
        const QString pending = QStringLiteral("You have a pending request!");
        const QString check = QStringLiteral("Check your pending request list!");
        const QList<Request> expected = {
            {Request::Play, QStringLiteral("Wave"), {}},         {Request::Hide, {}, {}},
            {Request::MoveTo, {}, QPoint(640, 125)},              {Request::Show, {}, {}},
            {Request::Play, QStringLiteral("MailCheckFull"), {}}, {Request::Speak, pending, {}},
            {Request::Play, QStringLiteral("MailNext"), {}},      {Request::Speak, pending, {}},
            {Request::Play, QStringLiteral("MailReturn"), {}},    {Request::Speak, check, {}},
            {Request::Play, QStringLiteral("GetAttention"), {}},  {Request::Speak, pending, {}},
            {Request::Speak, check, {}},                          {Request::Speak, pending, {}},
            {Request::Speak, check, {}},
        };
        EXPECT_EQ(window->Bonzi->requests(), expected);
        EXPECT_TRUE(window->Bonzi->IdleOn());

        // The next poll does not queue a second announcement behind the first.
        window->Timer1_Timer();
        EXPECT_EQ(window->Bonzi->requests().size(), expected.size());

        // Bonzi comes on screen as the announcement runs.
        while (!window->Bonzi->isShown() && window->Bonzi->advance()) {
        }
        EXPECT_TRUE(window->Bonzi->isShown());

        // Everything handled: Bonzi stops and goes.
        setCommunicationStatus(conn(), QStringLiteral("PTC0001"), QStringLiteral("X"));
        window->Timer1_Timer();
        EXPECT_FALSE(window->Bonzi->isShown());
        EXPECT_TRUE(window->Bonzi->requests().isEmpty());
    }
}

TEST_F(MainWindowPolling, FreeTypedRequestsShowViewRequestWhenTheHospitalTakesThem)
{
    Values().blnAllowToProcessFreeTypingRequest = true;
    addFreeTypedRequest(conn(), QStringLiteral("MR0001"), QStringLiteral("900001"), QStringLiteral("X"));
    load();
    EXPECT_TRUE(window->Timer5->isActive());
    window->Timer5_Timer();
    EXPECT_FALSE(window->shown(QStringLiteral("cmdRequest")));
    EXPECT_FALSE(window->Timer6->isActive());

    addFreeTypedRequest(conn(), QStringLiteral("MR0002"), QStringLiteral("900001B"), QStringLiteral("P"));
    window->Timer5_Timer();
    EXPECT_TRUE(window->shown(QStringLiteral("cmdRequest")));
    EXPECT_TRUE(window->Timer6->isActive());
    window->Timer6_Timer();
    const QColor first = window->cmdRequest->BackColor();
    window->Timer6_Timer();
    EXPECT_NE(window->cmdRequest->BackColor(), first);

    conn().exec(QStringLiteral("UPDATE station.tbNursePTRequestLink SET Status = 'R' WHERE RequestNum = 'MR0002'"));
    window->Timer5_Timer();
    EXPECT_FALSE(window->shown(QStringLiteral("cmdRequest")));
    EXPECT_FALSE(window->Timer6->isActive());
}

TEST_F(MainWindowPolling, UnprintedPackageLinesShowThePackageButton)
{
    // Not counted: printed, not processed, another department, not a package.
    addPackageLine(conn(), QStringLiteral("PT0001"), QStringLiteral("X"), true);
    addPackageLine(conn(), QStringLiteral("PT0002"), QString(), false);
    addPackageLine(conn(), QStringLiteral("LB0001"), QStringLiteral("X"), false, QStringLiteral("LB"));
    addPackageLine(conn(), QStringLiteral("PT0003"), QStringLiteral("X"), false, QStringLiteral("PT"), QString());
    EXPECT_FALSE(app::UnprintedPackagesWaiting(conn()));
    load();
    window->Timer7_Timer();
    EXPECT_FALSE(window->shown(QStringLiteral("cmdPackage")));
    EXPECT_FALSE(window->Timer8->isActive());

    addPackageLine(conn(), QStringLiteral("PT0004"), QStringLiteral("X"), false);
    window->Timer7_Timer();
    EXPECT_TRUE(window->shown(QStringLiteral("cmdPackage")));
    EXPECT_TRUE(window->Timer8->isActive());
    window->Timer8_Timer();
    EXPECT_TRUE(window->shown(QStringLiteral("cmdPackage")));

    conn().exec(QStringLiteral("UPDATE station.tbNurseLogBook SET RequestPrintDate = Requestdate WHERE RequestNum = 'PT0004'"));
    window->Timer7_Timer();
    EXPECT_FALSE(window->shown(QStringLiteral("cmdPackage")));
    EXPECT_FALSE(window->Timer8->isActive());
}

TEST_F(MainWindowPolling, GymAlertsCycleTheGymButtonThroughItsTwelveColours)
{
    Values().strClientName = QStringLiteral("DOV");
    load();
    EXPECT_TRUE(window->tmrGym->isActive());
    window->tmrGym_Timer();
    EXPECT_FALSE(window->shown(QStringLiteral("cmdGym")));

    const QDate today = serverToday(conn());
    addAdmission(conn(), QStringLiteral("990031"), QStringLiteral("T990031"));
    addGymSheet(conn(), QStringLiteral("PT0031"), QStringLiteral("T990031"), QStringLiteral("990031"), today.addDays(-1),
                today.addDays(3));
    // The button pulses: one tick a step, it darkens from pale pink to a
    // deep red over six steps, holds, lightens back over the next six and
    // starts again; a red at every step, the caption readable on each.
    QList<QColor> faces;
    for (int i = 0; i < 13; ++i) {
        window->tmrGym_Timer();
        EXPECT_TRUE(window->shown(QStringLiteral("cmdGym")));
        const ButtonLook look = lookOf(*window->cmdGym);
        faces << look.face;
        EXPECT_EQ(look.face.hue(), 0) << i;
        EXPECT_GE(look.captionContrast, 4.5) << i;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_LT(faces[i + 1].lightness(), faces[i].lightness()) << i;
    EXPECT_EQ(faces[6], faces[5]);
    for (int i = 6; i < 11; ++i)
        EXPECT_GT(faces[i + 1].lightness(), faces[i].lightness()) << i;
    EXPECT_EQ(faces[11], faces[0]);
    EXPECT_EQ(faces[12], faces[0]) << "a cycle of twelve ticks";
}

// A character's window found over something it must leave in sight, for a
// failure message.
QString overWhat(const QWidget& w, const QRect& r)
{
    return QStringLiteral("%1 at %2,%3 %4x%5 over %6,%7 %8x%9")
        .arg(w.objectName()).arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())
        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The patient list filling the window's area is where the characters stand,
// clear of its rows, its headings and the tool bar's buttons; a list opened
// over it that leaves no room sends them out of sight until it closes.
TEST_F(MainWindowPolling, TheCharactersStandOverThePatientListClearOfItsRowsButNotOverAWindowOpenedOverIt)
{
    Values().blnIsAllowBonzi = true;
    addCommunication(conn(), 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"));
    addAdmission(conn(), QStringLiteral("990041"), QStringLiteral("T990041"));
    addNotice(conn(), 1, QStringLiteral("990041"), QStringLiteral("T990041"), QDateTime(QDate(2026, 12, 13), QTime(9, 0)),
              false);
    load();
    window->show();
    const auto maximise = [&](const QString& name) {
        for (QMdiSubWindow* sub : window->mdiArea->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name) {
                sub->showMaximized();
                window->mdiArea->setActiveSubWindow(sub);
                return sub;
            }
        ADD_FAILURE() << name.toStdString() << " is not open";
        return static_cast<QMdiSubWindow*>(nullptr);
    };
    QMdiSubWindow* patients = maximise(QStringLiteral("frmSearch"));
    ASSERT_TRUE(patients);
    window->Timer1_Timer();
    // What the patient list and the main window show that a figure must not hide.
    const auto onScreen = [](const QWidget* w, QRect r) { return r.translated(w->mapToGlobal(QPoint())); };
    const auto shown = [&] {
        QList<QRect> rects;
        if (const auto* list = patients->widget()->findChild<QTableView*>())
            rects << onScreen(list->horizontalHeader(), list->horizontalHeader()->rect())
                  << onScreen(list->viewport(), QRect(0, 0, list->horizontalHeader()->length(),
                                                       list->verticalHeader()->length()));
        for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && !b->window()->inherits("platform::agent::Character"))
                rects << onScreen(b, b->rect());
        rects << onScreen(window->StbEr, window->StbEr->rect());
        return rects;
    };
    platform::agent::Character* characters[] = {window->merlin(), window->Bonzi};
    QString whereBlocked;
    const auto standing = [&](bool onScreen) {
        for (const auto* c : characters) {
            if (!c->isShown() || c->isVisible() != onScreen)
                return false;
            if (onScreen)
                for (const QRect& r : shown())
                    if (c->frameGeometry().intersects(r)) {
                        whereBlocked = overWhat(*c, r);
                        return false;
                    }
        }
        return true;
    };
    for (auto* c : characters)
        while (!c->isShown())
            ASSERT_TRUE(c->advance());
    EXPECT_TRUE(QTest::qWaitFor([&] { return standing(true); }, 2000)) << whereBlocked.toStdString();

    // Bonzi opens the request list over it; when it closes they stand clear
    // of the patient list's rows again.
    window->Agent2_Click(QStringLiteral("Bonzi"));
    QMdiSubWindow* list = maximise(QStringLiteral("frmListRequest"));
    ASSERT_TRUE(list);
    list->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return standing(true); }, 2000)) << whereBlocked.toStdString();
}

// What a character must leave in sight: the main window's menus, tool-bar
// buttons and status bar, and in the child window in front its buttons,
// texts, boxes, and each list's headings, filled rows and scroll bars.
QList<QRect> mustStayInSight(const app::frmPTMenu& window)
{
    const auto onScreen = [](const QWidget* w, QRect r) { return r.translated(w->mapToGlobal(QPoint())); };
    QList<QRect> rects;
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        if (b->isVisible() && b->window() == &window)
            rects << onScreen(b, b->rect());
    const QMenuBar* menus = window.menuBar();
    for (QAction* a : menus->actions())
        if (a->isVisible())
            rects << onScreen(menus, menus->actionGeometry(a));
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (const QWidget* w = menus->cornerWidget(corner); w && w->isVisible())
            rects << onScreen(w, w->rect());
    rects << onScreen(window.StbEr, window.StbEr->rect());
    const QMdiSubWindow* front = window.mdiArea->activeSubWindow();
    if (!front)
        return rects;
    for (const QWidget* w : front->widget()->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
            || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QScrollBar*>(w))
            rects << onScreen(w, w->rect());
        if (const auto* list = qobject_cast<const QTableView*>(w)) {
            for (const QHeaderView* h : {list->horizontalHeader(), list->verticalHeader()})
                if (h->isVisible())
                    rects << onScreen(h, h->rect());
            rects << onScreen(list->viewport(), QRect(0, 0, list->horizontalHeader()->length(),
                                                      list->verticalHeader()->length()))
                         .intersected(onScreen(list->viewport(), list->viewport()->rect()));
        }
    }
    rects.removeIf([](const QRect& r) { return r.isEmpty(); });
    return rects;
}

// The lists opened from the main window fill its area as the patient list
// does. Over each, with a discharge notice and a request waiting, both
// characters stay within reach and hide nothing the list shows: the figure
// stands on the list's empty space, or, where it leaves none, the words show
// alone; a click on either opens what the character opens.
TEST_F(MainWindowPolling, OverEveryListFillingTheAreaTheCharactersStayWithinReach)
{
    using Menu = app::frmPTMenu;
    Values().blnIsAllowBonzi = true;
    Values().blnAllowToProcessFreeTypingRequest = true;
    int requests = 0;
    addFreeTypedRequest(conn(), QStringLiteral("MR0001"), QStringLiteral("900001"), QStringLiteral("P"));
    addAdmission(conn(), QStringLiteral("990041"), QStringLiteral("T990041"));
    addNotice(conn(), 1, QStringLiteral("990041"), QStringLiteral("T990041"), QDateTime(QDate(2026, 12, 13), QTime(9, 0)),
              false);
    // The program's own lists in place of the stand-ins.
    shared::WindowRegistry program;
    app::RegisterWindows(program);
    const struct {
        const char* what;
        void (Menu::*open)();
        const char* list;
        int requests;  // waiting from the wards
    } cases[] = {
        {"a few requests from nursing", &Menu::cmdpending_Click, "frmListRequest", 3},
        {"requests from nursing filling the list", &Menu::cmdpending_Click, "frmListRequest", 40},
        {"the free-typed requests", &Menu::cmdRequest_Click, "frmNurseManualRequest", 40},
        {"the referrals", &Menu::cmdViewReferral_Click, "frmViewReferral", 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (; requests < c.requests; ++requests)
            addCommunication(conn(), requests + 1, QStringLiteral("PTC%1").arg(requests + 1, 4, 10, QLatin1Char('0')),
                             QStringLiteral("T9%1").arg(requests + 1, 5, 10, QLatin1Char('0')));
        const QString name = QString::fromLatin1(c.list);
        windows.registry.add(name, program.caption(name), [&program, name](QWidget* p) { return program.create(name, p); });
        newScript();
        load();
        window->show();
        for (const QString& child : {QStringLiteral("frmSearch"), name}) {
            if (child != QLatin1String("frmSearch"))
                (window.get()->*c.open)();
            for (QMdiSubWindow* sub : window->mdiArea->subWindowList())
                if (sub->widget() && sub->widget()->objectName() == child) {
                    sub->showMaximized();
                    window->mdiArea->setActiveSubWindow(sub);
                }
        }
        ASSERT_EQ(window->mdiArea->activeSubWindow()->widget()->objectName(), name);
        window->Timer1_Timer();
        QTest::qWait(50);  // the list laid out, the characters looked around

        platform::agent::Character* merlin = window->merlin();
        for (platform::agent::Character* character : {merlin, window->Bonzi}) {
            SCOPED_TRACE(character->name().toStdString());
            // The announcement runs until the character speaks, and it goes
            // on speaking while the case lasts.
            character->setPace(100000);
            while (character->balloonText().isEmpty())
                ASSERT_TRUE(character->advance());
            const QWidget* balloon = character->findChild<QWidget*>(QStringLiteral("SpeechBalloon"));
            ASSERT_TRUE(balloon);
            QString hidden;
            const auto clearOfWhatShows = [&](const QWidget* w) {
                for (const QRect& r : mustStayInSight(*window))
                    if (w->frameGeometry().intersects(r)) {
                        hidden = overWhat(*w, r);
                        return false;
                    }
                return true;
            };
            // The figure clear of what shows, its words too, or the words
            // alone clear of it: what the user clicks.
            QWidget* within = nullptr;
            const auto reachable = [&] {
                within = nullptr;
                if (character->isVisible()) {
                    if (clearOfWhatShows(character) && (!balloon->isVisible() || clearOfWhatShows(balloon)))
                        within = character;
                } else if (balloon->isVisible() && clearOfWhatShows(balloon)) {
                    within = const_cast<QWidget*>(balloon);
                }
                return within != nullptr;
            };
            const bool withinReach = QTest::qWaitFor(reachable, 2000);
            EXPECT_TRUE(withinReach) << (hidden.isEmpty() ? "out of sight, words unseen" : hidden.toStdString());
            if (!withinReach)
                continue;

            script->clearShown();
            if (character == merlin)
                script->answerModal(QDialog::Rejected);
            QTest::mouseClick(within, Qt::LeftButton, {}, within->rect().center());
            if (character == merlin) {
                EXPECT_EQ(modals(*script), QStringList{QStringLiteral("frmDischargeNotice")});
            } else {
                EXPECT_EQ(window->mdiArea->activeSubWindow()->widget()->objectName(), QStringLiteral("frmListRequest"));
                EXPECT_TRUE(modals(*script).isEmpty());
            }
        }
    }
}

TEST_F(MainWindowPolling, MerlinAnnouncesDischargeNoticesUntilTheyAreCleared)
{
    addAdmission(conn(), QStringLiteral("990041"), QStringLiteral("T990041"));
    addNotice(conn(), 1, QStringLiteral("990041"), QStringLiteral("T990041"), QDateTime(QDate(2026, 12, 13), QTime(9, 0)),
              false);
    load();  // the load counts once
    auto* merlin = window->merlin();
    ASSERT_NE(merlin, nullptr);
    const QList<Request> announcement = {
        {Request::Show, {}, {}},
        {Request::MoveTo, {}, QPoint(100, 550)},
        {Request::Play, QStringLiteral("announce"), {}},
        {Request::Speak, QStringLiteral("You have discharge notice."), {}},
    };
    EXPECT_EQ(merlin->requests(), announcement);
    EXPECT_TRUE(window->tmrMerlin->isActive());
    EXPECT_TRUE(window->tmrNotice->isActive());

    merlin->finishAll();
    window->tmrMerlin_Timer();
    EXPECT_EQ(merlin->requests(), announcement);

    clearNotices(conn());
    merlin->finishAll();
    window->tmrNotice_Timer();
    EXPECT_FALSE(merlin->isShown());
    EXPECT_FALSE(window->tmrMerlin->isActive());
    EXPECT_TRUE(window->tmrNotice->isActive());
}

TEST_F(MainWindowPolling, AFailedPollIsShownOnceAndPollingGoesOn)
{
    Values().blnAllowToProcessFreeTypingRequest = true;
    load();
    conn().exec(QStringLiteral("DROP TABLE station.tbNursePTRequestLink"));
    script->answer(platform::ui::MsgBoxResult::OK);
    for (int i = 0; i < 5; ++i)
        window->Timer5_Timer();
    ASSERT_EQ(script->texts().size(), 1);
    EXPECT_TRUE(script->texts().first().contains(QStringLiteral("free-typed requests")));
    EXPECT_TRUE(window->Timer5->isActive());

    // The other polls go on working meanwhile.
    addCommunication(conn(), 1, QStringLiteral("PTC0001"), QStringLiteral("T900001"));
    window->Timer1_Timer();
    EXPECT_TRUE(window->shown(QStringLiteral("cmdpending")));
    EXPECT_EQ(script->texts().size(), 1);
}

} // namespace
