// Every window of the program, opened on the test hospital as its opener
// opens it (the patient chosen in the patient list, the values and the
// patient its opener hands it) at the size it takes on a 1366 x 768 screen,
// shows every heading and cell of every list and grid whole, on every page of
// its tabs; so do the windows they open on the user's first steps. A list too
// narrow for its texts scrolls sideways instead.
#include "app/PatientContext.h"
#include "app/Startup.h"
#include "app/WindowList.h"
#include "app/frmPTMenu.h"
#include "cash/communications/frmCashCom.h"
#include "cash/frmAssessment.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/lists/frmReprint.h"
#include "chart/clinical/results/ResultRules.h"
#include "chart/clinical/results/ResultsPage.h"
#include "chart/orders/OrdersPage.h"
#include "his/components/LoginDialog.h"
#include "his/components/PatientSearch.h"
#include "his/db/demo/DemoCases.h"
#include "platform/report/PrinterSource.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/frmReceivableEntry.h"
#include "receivables/frmReceivableReprint.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"
#include "testkit/ShownWhole.h"
#include "testkit/TestDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

// The room a window has on a 1366 x 768 screen, less the title bar and frame.
const QSize kScreenRoom(1366 - 16, 768 - 48);

// Each page of the window's tabs in turn, those inside another's pages
// included, shown while `visit` runs.
void everyPage(QWidget& root, const std::function<void()>& visit)
{
    QList<QTabWidget*> tabs;
    for (QTabWidget* t : root.findChildren<QTabWidget*>()) {
        QWidget* p = t->parentWidget();
        while (p && p != &root && !qobject_cast<QTabWidget*>(p))
            p = p->parentWidget();
        if (p == &root)
            tabs << t;
    }
    if (tabs.isEmpty()) {
        visit();
        return;
    }
    for (QTabWidget* t : tabs)
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            QApplication::processEvents();
            everyPage(*t->widget(i), visit);
        }
}

// The texts cut in the lists and grids of the shown window, on every page,
// each after the window's name.
void measure(QWidget& window, const QString& name, QStringList& cut)
{
    everyPage(window, [&] {
        for (const QString& c : testkit::CutListTexts(window)) {
            const QString entry = name + u' ' + c;
            if (!c.endsWith(QLatin1String(": scrolls sideways")) && !cut.contains(entry))
                cut << entry;
        }
    });
}

// The window the user's `step` opens modally (the script fails the test
// when it does not open one), shown at its own size and measured, then
// closed.
void measureOpenedBy(const std::function<void()>& step, QStringList& cut)
{
    DialogScript::current()->answerModal([&cut](QDialog& dialog) {
        dialog.show();
        QTest::qWait(5);
        measure(dialog, dialog.objectName(), cut);
        dialog.hide();
        return int(QDialog::Rejected);
    });
    step();
}

template <class Window>
Window& as(QWidget& w)
{
    auto* window = qobject_cast<Window*>(&w);
    EXPECT_NE(window, nullptr) << w.objectName().toStdString();
    return *window;
}

// The user's click on the window's button of that name.
void click(QWidget& window, const char* button)
{
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// A period box set to a year ago: the lists of a period show the hospital's
// rows.
void fromAYearAgo(QWidget& window, const char* box)
{
    auto* date = window.findChild<QDateEdit*>(QString::fromLatin1(box));
    ASSERT_NE(date, nullptr) << box;
    date->setDate(QDate::currentDate().addYears(-1));
}

// How a window is opened where its opener does more than open it for the
// patient chosen in the patient list.
struct Opening {
    // Its designed size, where the window takes it within the screen.
    QSize designed;
    // The window that opens it and is its parent; none: the main window's.
    std::function<QWidget*()> opener;
    // What its opener hands it before showing it.
    std::function<void(QWidget&)> prepare;
    // The user's first steps once it is shown, which fill its lists and open
    // the windows it opens.
    std::function<void(QWidget&, QStringList& cut)> first;
};

class EveryWindow : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        shared::ResetValues();
        startProgram();
        choosePatient(QString::fromLatin1(cases::OpenWardA));
    }
    void TearDown() override
    {
        m_opener.reset();
        // Start-up connected the main window's drug lists to its components.
        app::frmPTMenu::DrugListConnector() = m_drugListConnector;
        app::frmPTMenu::DrugConnector() = m_drugConnector;
        components.reset();
        shared::ResetValues();
        app::RegisterWindows(shared::WindowRegistry::instance());
        testkit::DbTest::TearDown();
    }

    // Start-up as the program runs it, user 0001 logging in; the main window
    // is opened later, as every other window is.
    void startProgram()
    {
        auto& registry = shared::WindowRegistry::instance();
        registry.add(QStringLiteral("frmPTMenu"), QString(), [](QWidget*) { return new QWidget; });
        m_drugListConnector = app::frmPTMenu::DrugListConnector();
        m_drugConnector = app::frmPTMenu::DrugConnector();
        DialogScript script;
        script.answerModal([](QDialog& d) {
            auto& login = static_cast<his::components::LoginDialog&>(d);
            login.txtUserID->setText(QString::fromLatin1(cases::ChiefTherapist));
            login.txtPassword->setText(testkit::TestDatabase::demoOptions().loginPassword);
            login.cmdOK->click();
            return login.result();
        });
        script.answer(MsgBoxResult::OK);  // the demo's secrets are still in use
        components = std::make_unique<app::ProgramComponents>();
        ASSERT_EQ(app::Main(conn(), *components), app::StartupEnd::MainWindowOpen);
        delete components->mainWindow;
        app::RegisterWindows(registry);
    }

    // The admission chosen in the patient list: the list's patient search
    // gives its room and dates, and the list makes it the current patient.
    void choosePatient(const QString& idNum)
    {
        QString id = idNum;
        his::components::PatientSearch& search = *Values().objPatientSearch;
        ASSERT_TRUE(search.ValidateAdmission(id));
        const auto& a = search.Admission;
        app::PatientContext::ForAdmission(hospNumOf(idNum), idNum, a.Room.RoomClassID, a.Room.RoomID, a.AdmissionDate,
                                          a.DischargeDate)
            .MakeCurrent();
    }

    // The chart window of the chosen patient, shown and loaded: the opener of
    // its lists.
    QWidget* chartWindow()
    {
        m_opener.reset(shared::WindowRegistry::instance().create(QStringLiteral("frmFinal")));
        m_opener->show();
        QTest::qWait(5);
        return m_opener.get();
    }

    std::map<QString, Opening> openings();

    std::unique_ptr<app::ProgramComponents> components;
    std::unique_ptr<QWidget> m_opener;
    app::frmPTMenu::Connector m_drugListConnector;
    app::frmPTMenu::Connector m_drugConnector;
};

std::map<QString, Opening> EveryWindow::openings()
{
    std::map<QString, Opening> o;
    o[QStringLiteral("frmAssessment")].designed = cash::frmAssessment::DesignedSize();
    o[QStringLiteral("frmReceivableEntry")].designed = receivables::frmReceivableEntry::DesignedSize();
    o[QStringLiteral("frmFinal")].designed = charging::chart::frmFinal::DesignedSize();
    o[QStringLiteral("frmFinal")].first = [](QWidget& w, QStringList& cut) {
        auto& chart = as<charging::chart::frmFinal>(w);
        // The laboratory results of the request chosen on the lab page,
        // printed first (to a file here).
        QTemporaryDir printed;
        platform::report::PrinterOverride toFile(
            [&] { return platform::report::pdfPrinter(printed.filePath(QStringLiteral("lab.pdf"))); });
        chart.resultsPage->tabSSTab2->setCurrentIndex(chart::clinical::results::LabPage);
        chart.resultsPage->mshflexLab->setRow(1);
        measureOpenedBy([&] { chart.resultsPage->cmdLabView->click(); }, cut);
        // The laboratory's order entry.
        measureOpenedBy([&] { chart.orders->cmdMore_Click(QStringLiteral("LB")); }, cut);
    };
    // The main window's polls are stopped: what they open has its own tests.
    o[QStringLiteral("frmPTMenu")].first = [](QWidget& w, QStringList&) {
        for (QTimer* t : w.findChildren<QTimer*>())
            t->stop();
    };
    // The chart window's lists work on the chart's patient.
    for (const char* name : {"frmListCharges", "frmReprint"})
        o[QString::fromLatin1(name)].opener = [this] { return chartWindow(); };
    // The late charges of a billed patient, handed over by their opener.
    const QString billed = QString::fromLatin1(cases::BilledLateCharges);
    const QString billedHospNum = hospNumOf(billed);
    o[QStringLiteral("frmReprintLateCharges")].prepare = [=](QWidget& w) {
        as<charging::chart::frmReprint>(w).setHospNum(billedHospNum);
        as<charging::chart::frmReprint>(w).setIdNum(billed);
    };
    o[QStringLiteral("frmReceivableReprint")].prepare = [=](QWidget& w) {
        as<receivables::frmReceivableReprint>(w).setHospNum(billedHospNum);
        as<receivables::frmReceivableReprint>(w).setIdNum(billed);
    };
    // The lists of a period: the user asks for the last year.
    o[QStringLiteral("frmAssessStatus")].first = [](QWidget& w, QStringList&) {
        fromAYearAgo(w, "txtStartDAte");
        click(w, "cmdSearch");
    };
    o[QStringLiteral("frmViewReferral")].first = [](QWidget& w, QStringList&) {
        fromAYearAgo(w, "txtStartDAte");
        click(w, "cmdSearch");
    };
    o[QStringLiteral("frmTrails")].first = [](QWidget& w, QStringList&) {
        fromAYearAgo(w, "dptStart");
        click(w, "cmdPrint");
    };
    // The certificate's patient picker, no name typed.
    o[QStringLiteral("frmMedCert")].first = [](QWidget& w, QStringList& cut) {
        measureOpenedBy([&] { click(w, "cmdSearch"); }, cut);
    };
    // The cash road: the patients of a communication.
    o[QStringLiteral("frmCashCom")].first = [](QWidget& w, QStringList& cut) {
        w.findChild<platform::ui::FlexGrid*>(QStringLiteral("MSHFlexCashcom"))->setRow(1);
        measureOpenedBy([&] { as<cash::frmCashCom>(w).MSHFlexCashcom_DblClick(); }, cut);
    };
    return o;
}

TEST_F(EveryWindow, ShowsEveryHeadingAndCellOfItsListsWhole)
{
    const shared::WindowRegistry& registry = shared::WindowRegistry::instance();
    const std::map<QString, Opening> special = openings();
    for (const auto& [name, opening] : special)
        EXPECT_TRUE(registry.isAvailable(name)) << name.toStdString();

    QStringList cut;
    for (const QString& name : registry.names()) {
        SCOPED_TRACE(name.toStdString());
        const auto it = special.find(name);
        const Opening opening = it != special.end() ? it->second : Opening{};
        DialogScript script;
        script.answerModalAlways(QStringLiteral("frmSplash"), QDialog::Accepted);
        std::unique_ptr<QWidget> window(registry.create(name, opening.opener ? opening.opener() : nullptr));
        ASSERT_NE(window, nullptr) << "every window of the program opens";
        if (opening.designed.isValid()) {
            const QSize size = opening.designed.boundedTo(kScreenRoom);
            if (window->minimumSize() == window->maximumSize())
                window->setFixedSize(size.expandedTo(window->minimumSizeHint()));
            else
                window->resize(size);
        }
        if (opening.prepare)
            opening.prepare(*window);
        window->show();
        if (opening.first)
            opening.first(*window, cut);
        QTest::qWait(5);
        measure(*window, name, cut);
        window.reset();
        m_opener.reset();
    }
    EXPECT_EQ(cut.join(u'\n').toStdString(), "");
}

} // namespace
