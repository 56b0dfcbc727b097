#include "every_window_support.h"

#include "app/PatientContext.h"
#include "app/WindowList.h"
#include "cash/communications/frmCashCom.h"
#include "cash/frmAssessment.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/frmPrecautions.h"
#include "charging/chart/lists/frmReprint.h"
#include "charging/chart/older/frmValidate.h"
#include "chart/clinical/results/ResultRules.h"
#include "chart/clinical/results/ResultsPage.h"
#include "chart/orders/OrdersPage.h"
#include "his/components/LoginDialog.h"
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "platform/report/PrinterSource.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/frmReceivableEntry.h"
#include "receivables/frmReceivableReprint.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace every_window {

KeyOutcomeWatch::KeyOutcomeWatch(his::db::Connection& conn, QWidget& window, const platform::ui::DialogScript& script)
    : m_conn(conn)
{
    m_conn.setStatementObserver([this, &script](const QString& sql, const QVariantList&) {
        static const QRegularExpression write(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (m_conn.inTransaction() && write.match(sql).hasMatch()
            && !sql.contains(QLatin1String("tbPT_UserLogin"), Qt::CaseInsensitive))
            m_saves.insert(script.shown().size());
    });
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::clicked, &m_spies, [this, b] { m_pressed << b->objectName(); });
}

KeyOutcomeWatch::~KeyOutcomeWatch() { m_conn.setStatementObserver({}); }

namespace {

using platform::ui::DialogScript;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

// The room a window has on a 1366 x 768 screen, less the title bar and frame.
const QSize kScreenRoom(1366 - 16, 768 - 48);

// The window the user's `step` opens modally (the script fails the test
// when it does not open one), shown at its own size and visited, then
// closed.
void visitOpenedBy(const std::function<void()>& step, const VisitOpened& visit)
{
    DialogScript::current()->answerModal([&visit](QDialog& dialog) {
        dialog.show();
        QTest::qWait(5);
        visit(dialog);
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

} // namespace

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

void EveryWindow::SetUp()
{
    testkit::DbTest::SetUp();
    shared::ResetValues();
    startProgram();
    choosePatient(QString::fromLatin1(cases::OpenWardA));
}

void EveryWindow::TearDown()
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

void EveryWindow::startProgram()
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

void EveryWindow::choosePatient(const QString& idNum)
{
    QString id = idNum;
    his::components::PatientSearch& search = *Values().objPatientSearch;
    ASSERT_TRUE(search.ValidateAdmission(id));
    const auto& a = search.Admission;
    app::PatientContext::ForAdmission(hospNumOf(idNum), idNum, a.Room.RoomClassID, a.Room.RoomID, a.AdmissionDate,
                                      a.DischargeDate)
        .MakeCurrent();
}

QWidget* EveryWindow::chartWindow()
{
    m_opener.reset(shared::WindowRegistry::instance().create(QStringLiteral("frmFinal")));
    m_opener->show();
    QTest::qWait(5);
    return m_opener.get();
}

std::map<QString, Opening> EveryWindow::openings()
{
    std::map<QString, Opening> o;
    o[QStringLiteral("frmAssessment")].designed = cash::frmAssessment::DesignedSize();
    o[QStringLiteral("frmReceivableEntry")].designed = receivables::frmReceivableEntry::DesignedSize();
    o[QStringLiteral("frmFinal")].designed = charging::chart::frmFinal::DesignedSize();
    o[QStringLiteral("frmFinal")].first = [](QWidget& w, const VisitOpened& visit) {
        auto& chart = as<charging::chart::frmFinal>(w);
        // The laboratory results of the request chosen on the lab page,
        // printed first (to a file here).
        QTemporaryDir printed;
        platform::report::PrinterOverride toFile(
            [&] { return platform::report::pdfPrinter(printed.filePath(QStringLiteral("lab.pdf"))); });
        chart.resultsPage->tabSSTab2->setCurrentIndex(chart::clinical::results::LabPage);
        chart.resultsPage->mshflexLab->setRow(1);
        visitOpenedBy([&] { chart.resultsPage->cmdLabView->click(); }, visit);
        // The laboratory's order entry.
        visitOpenedBy([&] { chart.orders->cmdMore_Click(QStringLiteral("LB")); }, visit);
        // The diagnosis-code search (F10).
        visitOpenedBy([&] { chart.Form_KeyDown(121); }, visit);
    };
    // The unit price of a priced exam, as the Post PT Charges window hands
    // it over.
    o[QStringLiteral("frmValidate")].prepare = [](QWidget& w) {
        auto& dialog = as<charging::chart::frmValidate>(w);
        dialog.txtQTY->setText(QStringLiteral("1"));
        dialog.txtUPrice->setText(QStringLiteral("350.00"));
        dialog.txtTemp->setText(QStringLiteral("350.00"));
        dialog.txtChargeAmount->setText(QStringLiteral("0.00"));
    };
    // The main window's polls are stopped: what they open has its own tests.
    o[QStringLiteral("frmPTMenu")].first = [](QWidget& w, const VisitOpened&) {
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
    // The precautions of the chosen patient, as the chart opens them, opened
    // for editing.
    o[QStringLiteral("frmPrecautions")].prepare = [](QWidget& w) {
        as<charging::chart::frmPrecautions>(w).setIdNum(QString::fromLatin1(cases::OpenWardA));
    };
    o[QStringLiteral("frmPrecautions")].first = [](QWidget& w, const VisitOpened&) { click(w, "cmdBtn(1)"); };
    // The lists of a period: the user asks for the last year.
    o[QStringLiteral("frmAssessStatus")].first = [](QWidget& w, const VisitOpened&) {
        fromAYearAgo(w, "txtStartDAte");
        click(w, "cmdSearch");
    };
    o[QStringLiteral("frmViewReferral")].first = [](QWidget& w, const VisitOpened&) {
        fromAYearAgo(w, "txtStartDAte");
        click(w, "cmdSearch");
    };
    o[QStringLiteral("frmTrails")].first = [](QWidget& w, const VisitOpened&) {
        fromAYearAgo(w, "dptStart");
        click(w, "cmdPrint");
    };
    // The lists a search fills, nothing typed: the users of the department,
    // the requests of the check-box result forms.
    for (const char* name : {"frmUserRights", "frmPTModalities", "frmPTModalities_Inquiry", "frmSoftGoods",
                             "frmSoftGoods_Inquiry", "frmGym", "frmGym_Inquiry"})
        o[QString::fromLatin1(name)].first = [](QWidget& w, const VisitOpened&) { click(w, "cmdSearch"); };
    // The certificate's patient picker, no name typed.
    o[QStringLiteral("frmMedCert")].first = [](QWidget& w, const VisitOpened& visit) {
        visitOpenedBy([&] { click(w, "cmdSearch"); }, visit);
    };
    // The cash road: the patients of a communication.
    o[QStringLiteral("frmCashCom")].first = [](QWidget& w, const VisitOpened& visit) {
        w.findChild<platform::ui::FlexGrid*>(QStringLiteral("MSHFlexCashcom"))->setRow(1);
        visitOpenedBy([&] { as<cash::frmCashCom>(w).MSHFlexCashcom_DblClick(); }, visit);
    };
    return o;
}

void EveryWindow::forEachWindow(const std::function<void(QWidget&, const QString&)>& visit,
                                const VisitOpened& visitOpened)
{
    const shared::WindowRegistry& registry = shared::WindowRegistry::instance();
    const std::map<QString, Opening> special = openings();
    for (const auto& [name, opening] : special)
        EXPECT_TRUE(registry.isAvailable(name)) << name.toStdString();

    for (const QString& name : registry.names()) {
        SCOPED_TRACE(name.toStdString());
        // What an earlier window chose (the older posting's patient list
        // chooses its own) is not this one's patient.
        choosePatient(QString::fromLatin1(cases::OpenWardA));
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
            opening.first(*window, visitOpened);
        QTest::qWait(5);
        visit(*window, name);
        window.reset();
        m_opener.reset();
    }
}

} // namespace every_window
