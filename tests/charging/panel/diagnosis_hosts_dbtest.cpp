// The PT diagnosis frame as a user meets it in the windows that host it, the
// cash assessment and the chart window: a code typed and stored with OK,
// "..." with a code typed, an unknown code, and what a charge save leaves
// in the frame.
#include "panel_support.h"
#include "cash/frmAssessment.h"
#include "charging/chart/frmFinal.h"
#include "charging/panel/ChargeGridRow.h"
#include "his/db/PatientKeys.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/codes/CodePickerDialog.h"
#include "shared/report/ReportService.h"
#include "testkit/CashPatientPick.h"

#include <QCheckBox>
#include <QRadioButton>

#include <functional>

namespace {

using platform::ui::MsgBoxResult;
using shared::Values;
namespace cases = his::db::demo::cases;

// One host: how the user reaches its patient, and how a charge is saved there.
struct Host {
    // Labels each failure through SCOPED_TRACE, so a message names the host as well as the case.
    const char* name;
    // The patient the host opens on: its stored diagnosis is reset to low back pain before each
    // case and read back after it.
    const char* idNum;
    // Opens the window on the patient, loaded as the user finds it.
    std::function<QWidget*()> open;
    // Saves one charge of the patient (its answers scripted).
    std::function<void(QWidget&)> save;
    // Whether the window leaves its patient after a save.
    bool leavesPatient;
};

// The panel's test hospital, the diagnosis switch on, and the chief
// therapist logged in with an open login record, as both windows log.
class DiagnosisHosts : public panel_test::PanelDb {
protected:
    // The order matters: the employee code is set in Values before SP_PT_UserLogin reads it, and
    // both come after the base fixture's SetUp.
    void SetUp() override
    {
        panel_test::PanelDb::SetUp();
        auto& v = Values();
        v.strDeptCode = QStringLiteral("PT");
        v.blnIsAllowDiagnosis = true;
        v.blnAllowWalkInEntry = true;
        v.strCurrentEmployeeCode = QString::fromLatin1(cases::ChiefTherapist);
        his::db::clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("TEST"), v.strCurrentEmployeeCode,
                                                QStringLiteral("LogIn:"), QDateTime::currentDateTime(), QString());
    }
    // Teardown runs in reverse: the window goes first, then the report is released, then the base
    // fixture is torn down.
    void TearDown() override
    {
        window.reset();
        shared::ReleaseReport();
        panel_test::PanelDb::TearDown();
    }

    // The code is looked up by its catalogue description; the test treats an empty result as the
    // diagnosis being absent and stops there.
    QString codeOf(const char* diagnosis)
    {
        return conn()
            .scalar(QStringLiteral("SELECT Code FROM clinical_area.tbcoPTDiagnosis WHERE Diagnosis = ?"),
                    {QString::fromLatin1(diagnosis)})
            .toString();
    }
    // When the patient has no diagnosis row, this gives "(no row)", so a missing row fails the
    // string comparison with readable text.
    QString stored(const char* idNum)
    {
        const auto d = his::db::patient_data::PTDiagnosisOf(conn(), QString::fromLatin1(idNum));
        return d ? d->Code : QStringLiteral("(no row)");
    }
    // The frame as it reads: code, description, tick, free text.
    QStringList frame() const
    {
        // Four entries in frame order; the tick reads as "ticked" or "clear", so whole frames
        // compare as one QStringList.
        return {windowBox("txtPTDiagnosisID")->text(), windowBox("txtPTDiagnosis")->text(),
                window->findChild<QCheckBox*>(QStringLiteral("chkDiagnosisOthers"))->isChecked() ? QStringLiteral("ticked")
                                                                                               : QStringLiteral("clear"),
                windowBox("txtDiagnosisOthers")->text()};
    }
    // A missing box is recorded as a non-fatal failure that names the box, and the pointer is
    // still returned.
    QLineEdit* windowBox(const char* name) const
    {
        auto* found = window->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // There is no check here, so a missing button gives nullptr to the caller.
    QPushButton* windowButton(const char* name) const
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Two hosts. Their lambdas capture this, so they use the fixture's current script, and the
    // chart save's windowBox calls read the window that open returned.
    std::vector<Host> hosts()
    {
        return {
            {"cash assessment", cases::WalkIn,
             [this]() -> QWidget* {
                 auto* w = new cash::frmAssessment;
                 w->show();
                 // The cash patient picker must be answered before cmdSearch_Click, because the
                 // search shows it as a modal dialog.
                 w->findChild<QRadioButton*>(QStringLiteral("optType(2)"))->setChecked(true);
                 script->answerModal(testkit::PickCashPatient(QString::fromLatin1(cases::WalkIn)));
                 w->cmdSearch_Click();
                 return w;
             },
             [this](QWidget& window) {
                 auto& w = static_cast<cash::frmAssessment&>(window);
                 // One charge row goes in grid row 1, and the queued OK answers the message the
                 // save shows.
                 w.panel().grid().SetGridRow(1, hotPack());
                 script->answer(MsgBoxResult::OK);
                 w.cmdSave_Click();
             },
             true},
            {"chart window", cases::OpenWardA,
             [this]() -> QWidget* {
                 charging::chart::PatientChartContext context;
                 context.IdNum = QString::fromLatin1(cases::OpenWardA);
                 context.HospNum = hospNumOf(context.IdNum);
                 context.PatientType = QStringLiteral("I");
                 auto* w = new charging::chart::frmFinal(context);
                 // Form_Load and then Timer1_Timer are called directly, in that order, so the
                 // window already holds its patient when the test checks the frame.
                 w->Form_Load();
                 w->Timer1_Timer();
                 return w;
             },
             [this](QWidget& window) {
                 auto& w = static_cast<charging::chart::frmFinal&>(window);
                 w.panel->grid().SetGridRow(1, hotPack());
                 // The chart save needs a requesting doctor ID and name in its boxes, and then
                 // EnableSaveButtons, before Command1_Click.
                 windowBox("txtDoctorID")->setText(QStringLiteral("295"));
                 windowBox("txtDoctor")->setText(QStringLiteral("DR. D'ANGELO"));
                 w.EnableSaveButtons();
                 script->answer(MsgBoxResult::OK);
                 w.Command1_Click();
             },
             false},
        };
    }
    // Quantity 1 at 150, with price equal to amount.
    static charging::panel::ChargeGridRow hotPack()
    {
        charging::panel::ChargeGridRow r;
        r.Department = QStringLiteral("PT");
        r.Code = QStringLiteral("1001");
        r.Particular = QStringLiteral("HOT PACK");
        r.Quantity = his::db::Quantity::fromWhole(1);
        r.Amount = his::db::Money::fromWhole(150);
        r.Price = r.Amount;
        return r;
    }

    // The window under test. reset destroys the one before it.
    std::unique_ptr<QWidget> window;
};

// Each of the five cases runs in both hosts, ten runs in all. Every run starts from a freshly
// opened window on a patient whose stored code is back pain.
TEST_F(DiagnosisHosts, TypedCodesSearchesUnknownCodesAndSavesInEachHost)
{
    const QString backPain = codeOf("LOW BACK PAIN");
    const QString stroke = codeOf("CEREBROVASCULAR DISEASE");
    ASSERT_FALSE(backPain.isEmpty());
    ASSERT_FALSE(stroke.isEmpty());
    // These are laid out in frame() order: code, description, tick, free text.
    const QStringList backPainShown{backPain, QStringLiteral("LOW BACK PAIN"), QStringLiteral("clear"), QString()};
    const QStringList strokeShown{stroke, QStringLiteral("CEREBROVASCULAR DISEASE"), QStringLiteral("clear"), QString()};
    const QStringList emptied{QString(), QString(), QStringLiteral("clear"), QString()};

    struct Case {
        const char* what;
        // What the user does in the frame or the window; the messages
        // shown, the frame, and the patient's stored code afterwards.
        std::function<void(const Host&)> act;
        // The texts script records, in the order they were shown.
        QStringList messages;
        std::function<QStringList(const Host&)> shown;
        // The patient's code read back with stored() after act.
        QString storedCode;
    };
    const QString saved = QStringLiteral("PT Diagnosis Successfully Saved!");
    const Case table[] = {
        {"a catalogue code typed over the one shown, then OK",
         [&](const Host&) {
             windowBox("txtPTDiagnosisID")->setText(stroke);
             script->answer(MsgBoxResult::OK);
             windowButton("cmdDiagnosis")->click();
         },
         {saved}, [&](const Host&) { return strokeShown; }, stroke},
        {"a catalogue code typed into the emptied frame, then OK",
         [&](const Host&) {
             windowBox("txtPTDiagnosis")->clear();
             // A leading space before the code must still resolve to the stroke entry.
             windowBox("txtPTDiagnosisID")->setText(QLatin1Char(' ') + stroke);
             script->answer(MsgBoxResult::OK);
             windowButton("cmdDiagnosis")->click();
         },
         {saved}, [&](const Host&) { return strokeShown; }, stroke},
        {"\"...\" with a catalogue code typed: its row comes first and Select takes it",
         [&](const Host&) {
             windowBox("txtPTDiagnosisID")->setText(stroke);
             // The picker's first data row, column 1, must hold the typed code; Select then fills
             // the frame. The stored code stays back pain, because "..." writes nothing and only
             // OK stores.
             script->answerModal([&](QDialog& d) {
                 auto& list = dynamic_cast<shared::CodePickerDialog&>(d);
                 EXPECT_EQ(list.grdDispWindow->TextMatrix(1, 1), stroke);
                 list.cmdSelect->click();
                 return list.result();
             });
             windowButton("cmdPTDiagnosis")->click();
         },
         {}, [&](const Host&) { return strokeShown; }, backPain},
        {"an unknown code: OK refuses it naming the code, \"...\" finds nothing",
         [&](const Host&) {
             windowBox("txtPTDiagnosisID")->setText(QStringLiteral("99"));
             // Two OK answers are queued, one for the refusal from OK and one for "Item does not
             // exists." from "...".
             script->answer(MsgBoxResult::OK).answer(MsgBoxResult::OK);
             windowButton("cmdDiagnosis")->click();
             windowButton("cmdPTDiagnosis")->click();
         },
         {QStringLiteral("PT Diagnosis code \"99\" is unknown: it is not in the PT Diagnosis build file. Nothing was "
                         "saved."),
          QStringLiteral("Item does not exists.")},
         [&](const Host&) {
             // The typed "99" stays in the code box, but the description still shows the earlier
             // back pain.
             return QStringList{QStringLiteral("99"), QStringLiteral("LOW BACK PAIN"), QStringLiteral("clear"), QString()};
         },
         backPain},
        {"a charge saved",
         [&](const Host& host) { host.save(*window); },
         {QStringLiteral("Transactions Successfully Saved!")},
         // The cash assessment is made ready for the next patient; the chart
         // window stays with its patient and the diagnosis it holds.
         [&](const Host& host) { return host.leavesPatient ? emptied : backPainShown; }, backPain},
    };
    // Hosts are the outer loop, so all five cases run in one host before the other host starts.
    for (const Host& host : hosts()) {
        for (const Case& c : table) {
            SCOPED_TRACE(std::string(host.name) + ": " + c.what);
            // The diagnosis is reset straight in the patient's table, clearing the free text too,
            // so an earlier case's save cannot change the starting frame.
            conn().exec(QStringLiteral("UPDATE ") + his::db::PatientTableOf(QString::fromLatin1(host.idNum))
                            + QStringLiteral(" SET PTDiagnosisID = ?, PTDiagnosisOthers = NULL WHERE IdNum = ?"),
                        {backPain, QString::fromLatin1(host.idNum)});
            // The previous window is destroyed before the new one opens.
            window.reset(host.open());
            ASSERT_EQ(frame(), backPainShown) << "the patient's stored diagnosis, as the window loads it";
            // Messages shown while opening are dropped, so only those from act are compared.
            script->clearShown();
            c.act(host);
            EXPECT_EQ(script->texts(), c.messages);
            EXPECT_EQ(frame(), c.shown(host));
            EXPECT_EQ(stored(host.idNum), c.storedCode);
            // Each case ends its script, so no answer it left over reaches the next.
            window.reset();
            script.reset();
            script = std::make_unique<platform::ui::DialogScript>();
        }
    }
}

} // namespace
