// The PT diagnosis frame: filled from the patient's record, stored on the
// admission or the out-patient visit, and the therapist combo.
#include "panel_support.h"
#include "charging/panel/PTDiagnosisFrame.h"
#include "charging/panel/TherapistFrame.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "shared/ProgramValues.h"
#include "testkit/HeldChange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace charging::panel;
using namespace panel_test;
namespace cases = his::db::demo::cases;

namespace {

// The fixture's helpers read the diagnosis columns straight from the database and take real codes
// from the catalogue, so no test depends on which codes the demo data holds.
class Diagnosis : public PanelDb {
protected:
    // The columns are kept as QVariants so that a NULL date or id can be told apart from an empty
    // string through isNull().
    struct Stored {
        QVariant id, others, date;
    };
    // The table name is spliced into the SQL text while IdNum is bound. Exactly one row is
    // expected. With no row the EXPECT fails, but the function still returns a Stored of three
    // null QVariants rather than reading a row that is not there.
    Stored stored(const QString& table, const QString& idNum)
    {
        const platform::RowSet rs = conn().query(
            QStringLiteral("SELECT PTDiagnosisID, PTDiagnosisOthers, PTDiagnosisDate FROM ") + table +
                QStringLiteral(" WHERE IdNum = ?"),
            {idNum});
        EXPECT_EQ(rs.rowCount(), 1);
        return rs.isEmpty() ? Stored{} : Stored{rs.value(0, 0), rs.value(0, 1), rs.value(0, 2)};
    }
    // The smallest catalogue code other than '00', compared as text. '00' is left out because the
    // OTHERS tick shows that code.
    QString firstCode()
    {
        return conn()
            .query(QStringLiteral("SELECT MIN(Code) FROM clinical_area.tbcoPTDiagnosis WHERE Code <> '00'"))
            .text(0, 0);
    }
    // The next code after firstCode() in the same text order. Each call runs firstCode()'s query
    // again, so a call costs two queries.
    QString secondCode()
    {
        return conn()
            .query(QStringLiteral("SELECT MIN(Code) FROM clinical_area.tbcoPTDiagnosis WHERE Code > ?"), {firstCode()})
            .text(0, 0);
    }
    // Looks up the description the frame should show beside a code, so the expected text comes
    // from the catalogue and is not written into the test.
    QString descriptionOf(const QString& code)
    {
        return conn()
            .query(QStringLiteral("SELECT Diagnosis FROM clinical_area.tbcoPTDiagnosis WHERE Code = ?"), {code})
            .text(0, 0);
    }
    // The boxes as the search's pick leaves them.
    void showPicked(const QString& code)
    {
        // The code box is filled directly rather than through the search, so no lookup dialog
        // opens.
        box("txtPTDiagnosisID")->setText(code);
        box("txtPTDiagnosis")->setText(descriptionOf(code));
    }
};

TEST_F(Diagnosis, ChartStoresACodeOnTheAdmissionWithTheDate)
{
    // cases::NoDiagnosis is a demo admission with no diagnosis stored, so whatever the checks
    // below read back was written by this one click.
    const QString id = QString::fromLatin1(cases::NoDiagnosis);
    open(ChargeHostKind::Final, id, QStringLiteral("0000019"));
    const QString code = firstCode();
    showPicked(code);
    // The single queued OK answers the success box; any other message would have no answer waiting
    // for it.
    answerOk();
    EXPECT_TRUE(panel().diagnosis().cmdDiagnosis_Click());
    EXPECT_EQ(script->lastText(), QStringLiteral("PT Diagnosis Successfully Saved!"));
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    const Stored s = stored(QStringLiteral("patient_data.tbPatient"), id);
    EXPECT_EQ(s.id.toString(), code);
    // A coded diagnosis leaves PTDiagnosisOthers empty, and the Final host also writes a date,
    // unlike the Receivable and Assessment hosts below.
    EXPECT_EQ(s.others.toString(), QString());
    EXPECT_FALSE(s.date.isNull());
    // This checks the stored diagnosis a second time, through the procedure layer rather than
    // through the raw columns read by stored().
    EXPECT_TRUE(his::db::patient_data::HasStoredPTDiagnosis(conn(), id));
}

// A frame its window has not filled for this patient (the fill left out or
// failed) shows no diagnosis: one stored meanwhile is asked about, and No
// keeps it and shows it.
TEST_F(Diagnosis, AFrameThatReadNoDiagnosisAsksBeforeReplacingOneStored)
{
    const QString id = QString::fromLatin1(cases::NoDiagnosis);
    open(ChargeHostKind::Final, id, QStringLiteral("0000019"));
    // The code is written into tbPatient after the frame has opened. The frame therefore still
    // shows no diagnosis while the database now holds one.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = ? WHERE IdNum = ?"), {secondCode(), id});
    showPicked(firstCode());
    // Answering No to the overwrite question makes the click give up and return false.
    script->answer(platform::ui::MsgBoxResult::No);
    EXPECT_FALSE(panel().diagnosis().cmdDiagnosis_Click());
    ASSERT_FALSE(script->texts().isEmpty());
    // The question must be the first text shown. The stream output prints it whenever the match
    // fails.
    EXPECT_TRUE(script->texts().front().contains(QStringLiteral("changed at another workstation")))
        << script->texts().front().toStdString();
    // No leaves the other workstation's code in the database, and the frame then loads that code
    // into its code box.
    EXPECT_EQ(stored(QStringLiteral("patient_data.tbPatient"), id).id.toString(), secondCode());
    EXPECT_EQ(box("txtPTDiagnosisID")->text(), secondCode());
}

TEST_F(Diagnosis, ReceivableStoresOthersOnTheVisitWithoutTheDate)
{
    const QString visit = QString::fromLatin1(cases::PersonalVisit);  // ends in "B"
    open(ChargeHostKind::ReceivableEntry, visit, QStringLiteral("0000027"));
    // The date is cleared first, so the isNull check after the save proves that this host's save
    // wrote no date.
    conn().exec(QStringLiteral("UPDATE patient_data.tbOutPatient SET PTDiagnosisDate = NULL WHERE IdNum = ?"), {visit});
    panel().diagnosis().FillPTDiagnosis(visit);  // as the window does when it loads
    // Ticking OTHERS fills in code '00' and the text "OTHERS", and it disables the search button,
    // as the next three checks show.
    host->control<QCheckBox>("chkDiagnosisOthers")->setChecked(true);
    EXPECT_EQ(box("txtPTDiagnosisID")->text(), QStringLiteral("00"));
    EXPECT_EQ(box("txtPTDiagnosis")->text(), QStringLiteral("OTHERS"));
    EXPECT_FALSE(button("cmdPTDiagnosis")->isEnabled());
    box("txtDiagnosisOthers")->setText(QStringLiteral("POST-COVID DECONDITIONING, PATIENT'S REQUEST"));
    // This OK answers the success box of the save that follows.
    answerOk();
    EXPECT_TRUE(panel().diagnosis().cmdDiagnosis_Click());
    const Stored s = stored(QStringLiteral("patient_data.tbOutPatient"), visit);
    EXPECT_EQ(s.id.toString(), QStringLiteral("00"));
    EXPECT_EQ(s.others.toString(), QStringLiteral("POST-COVID DECONDITIONING, PATIENT'S REQUEST"));
    // The Receivable host stores the code and the free text on tbOutPatient, keyed by the visit,
    // and leaves PTDiagnosisDate NULL.
    EXPECT_TRUE(s.date.isNull());

    // Clearing the tick empties the three boxes.
    host->control<QCheckBox>("chkDiagnosisOthers")->setChecked(false);
    EXPECT_EQ(box("txtPTDiagnosisID")->text(), QString());
    EXPECT_EQ(box("txtPTDiagnosis")->text(), QString());
    EXPECT_EQ(box("txtDiagnosisOthers")->text(), QString());

    // Read back as the hosts fill the frame.
    panel().diagnosis().FillPTDiagnosis(visit);
    EXPECT_TRUE(host->control<QCheckBox>("chkDiagnosisOthers")->isChecked());
    EXPECT_EQ(box("txtPTDiagnosisID")->text(), QStringLiteral("00"));
    EXPECT_EQ(box("txtPTDiagnosis")->text(), QStringLiteral("OTHERS"));
    EXPECT_EQ(box("txtDiagnosisOthers")->text(), QStringLiteral("POST-COVID DECONDITIONING, PATIENT'S REQUEST"));
}

// The Assessment host's success box carries the title "Messag", which is not the Final host's
// "Message". The check pins that exact text, and this host stores no date.
TEST_F(Diagnosis, AssessmentTitleAndNoDate)
{
    const QString id = QString::fromLatin1(cases::NoDiagnosis);
    open(ChargeHostKind::Assessment, id, QStringLiteral("0000019"));
    showPicked(firstCode());
    answerOk();
    EXPECT_TRUE(panel().diagnosis().cmdDiagnosis_Click());
    EXPECT_EQ(script->last()->title, QStringLiteral("Messag"));
    EXPECT_TRUE(stored(QStringLiteral("patient_data.tbPatient"), id).date.isNull());
}

TEST_F(Diagnosis, RefusalsStoreNothingAndNeverReportSuccess)
{
    const QString id = QString::fromLatin1(cases::NoDiagnosis);
    open(ChargeHostKind::Final, id, QStringLiteral("0000019"));
    // Three OKs are queued, one for each refusal message: no code, OTHERS without its text, and
    // the missing patient.
    answerOk(3);
    // No code.
    EXPECT_FALSE(panel().diagnosis().cmdDiagnosis_Click());
    // OTHERS without its text.
    host->control<QCheckBox>("chkDiagnosisOthers")->setChecked(true);
    EXPECT_FALSE(panel().diagnosis().cmdDiagnosis_Click());
    // Neither of the first two refusals wrote anything, so the id column is still NULL.
    EXPECT_TRUE(stored(QStringLiteral("patient_data.tbPatient"), id).id.isNull());
    // No such patient: nothing was updated.
    host->control<QCheckBox>("chkDiagnosisOthers")->setChecked(false);
    showPicked(firstCode());
    // The context is pointed at an IdNum that no row has. The update then matches nothing, and the
    // click must return false without a success box.
    host->context.IdNum = QStringLiteral("999999");
    EXPECT_FALSE(panel().diagnosis().cmdDiagnosis_Click());
    EXPECT_FALSE(script->texts().contains(QStringLiteral("PT Diagnosis Successfully Saved!")));
    // Exactly three messages were shown, so a success box on any attempt would make four and fail
    // this check.
    EXPECT_EQ(script->texts().size(), 3);
}

// The code is read inside the save it guards: one taken out of the build
// file at another workstation while the OK waits for it is refused, and
// nothing is stored.
TEST_F(Diagnosis, ACodeTakenOutOfTheBuildFileWhileTheOkWaitsIsRefused)
{
    const QString id = QString::fromLatin1(cases::NoDiagnosis);
    open(ChargeHostKind::Final, id, QStringLiteral("0000019"));
    const QString code = firstCode();
    showPicked(code);
    answerOk();
    // HeldChange is given the settings text from db() and a lambda that deletes the picked code
    // through a separate Connection. The click then runs with that deletion pending from another
    // connection.
    testkit::HeldChange removed(db().settingText(), [code](his::db::Connection& other) {
        other.exec(QStringLiteral("DELETE FROM clinical_area.tbcoPTDiagnosis WHERE Code = ?"), {code});
    });
    EXPECT_FALSE(panel().diagnosis().cmdDiagnosis_Click());
    EXPECT_EQ(removed.committed(), QString());
    // The refusal quoting the code is the only message shown, and the OK queued earlier answers
    // it.
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("PT Diagnosis code \"%1\" is unknown: it is not in the PT "
                                                          "Diagnosis build file. Nothing was saved.")
                                               .arg(code)});
    EXPECT_TRUE(stored(QStringLiteral("patient_data.tbPatient"), id).id.isNull());
}

TEST_F(Diagnosis, OkStoresACatalogueCodeTypedAndRefusesOthers)
{
    // The patient holds the first diagnosis, shown in the frame; then a code
    // is typed into the code box, in each host.
    const QString id = QString::fromLatin1(cases::NoDiagnosis);
    // Each road sets the host to open, the text typed over the shown code, and the code the
    // refusal must quote in double quotes.
    const struct {
        const char* what;
        ChargeHostKind host;
        QString typed;
        QString refusedCode;  // the code the refusal names; "" when it is stored
    } roads[] = {
        {"a code in no catalogue", ChargeHostKind::Final, QStringLiteral("ZZ"), QStringLiteral("ZZ")},
        {"a code in no catalogue, with blanks", ChargeHostKind::ReceivableEntry, QStringLiteral(" 99 "),
         QStringLiteral("99")},
        {"OTHERS' code typed without its tick", ChargeHostKind::ReceivableEntry, QStringLiteral("00"),
         QStringLiteral("00")},
        {"another catalogue code over the one shown", ChargeHostKind::ReceivableEntry, secondCode(), {}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        // Each road starts from the same state: firstCode() stored and no free text, whatever the
        // previous road left behind.
        conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = ?, PTDiagnosisOthers = NULL "
                                   "WHERE IdNum = ?"),
                    {firstCode(), id});
        open(road.host, id, QStringLiteral("0000019"));
        panel().diagnosis().FillPTDiagnosis(id);
        ASSERT_EQ(box("txtPTDiagnosis")->text(), descriptionOf(firstCode()));
        box("txtPTDiagnosisID")->setText(road.typed);
        // Earlier messages are cleared so that the size check below counts only this click's
        // message.
        script->clearShown();
        answerOk();
        const bool took = panel().diagnosis().cmdDiagnosis_Click();
        // Every road shows exactly one message: the success box or the refusal.
        ASSERT_EQ(script->texts().size(), 1);
        if (road.refusedCode.isEmpty()) {
            EXPECT_TRUE(took);
            EXPECT_EQ(script->lastText(), QStringLiteral("PT Diagnosis Successfully Saved!"));
            EXPECT_EQ(stored(QStringLiteral("patient_data.tbPatient"), id).id.toString(), road.typed);
            // On success the description box follows the newly stored code.
            EXPECT_EQ(box("txtPTDiagnosis")->text(), descriptionOf(road.typed));
        } else {
            EXPECT_FALSE(took);
            EXPECT_TRUE(script->lastText().contains(QStringLiteral("\"%1\"").arg(road.refusedCode)))
                << script->lastText().toStdString();
            // A refusal leaves both the database and the shown description at firstCode().
            EXPECT_EQ(stored(QStringLiteral("patient_data.tbPatient"), id).id.toString(), firstCode());
            EXPECT_EQ(box("txtPTDiagnosis")->text(), descriptionOf(firstCode()));
        }
    }
}

TEST_F(Diagnosis, FillsACodedDiagnosisAndClearsTheTick)
{
    const QString id = QString::fromLatin1(cases::OpenWardC);
    open(ChargeHostKind::Final, id, QStringLiteral("0000003"));
    const QString code = firstCode();
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = ? WHERE IdNum = ?"), {code, id});
    // The tick is set before the fill, so the check below proves that loading a coded diagnosis
    // clears it.
    host->control<QCheckBox>("chkDiagnosisOthers")->setChecked(true);
    panel().diagnosis().FillPTDiagnosis(id);
    EXPECT_FALSE(host->control<QCheckBox>("chkDiagnosisOthers")->isChecked());
    EXPECT_EQ(box("txtPTDiagnosisID")->text(), code);
    EXPECT_EQ(box("txtPTDiagnosis")->text(),
              conn().query(QStringLiteral("SELECT Diagnosis FROM clinical_area.tbcoPTDiagnosis WHERE Code = ?"), {code}).text(0, 0));
}

TEST_F(Diagnosis, SearchWithNoMatchSaysSo)
{
    open(ChargeHostKind::Final, QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    // "ZZZ" matches no catalogue code, so the search shows its message and opens no modal list.
    box("txtPTDiagnosisID")->setText(QStringLiteral("ZZZ"));
    answerOk();
    panel().diagnosis().cmdPTDiagnosis_Click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Item does not exists."));
    EXPECT_TRUE(script->shown(platform::ui::DialogKind::Modal).empty());
}

TEST_F(Diagnosis, TherapistListAndItsLock)
{
    open(ChargeHostKind::Final, QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"));
    panel().therapist().LoadTechnicians();
    // The combo must hold one entry per row of tbcoPTTechnician, no more and no fewer.
    const int therapists = conn().query(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbcoPTTechnician")).value(0, 0).toInt();
    ASSERT_EQ(host->control<QComboBox>("cboTechnician")->count(), therapists);
    QStringList items;
    for (int i = 0; i < therapists; ++i)
        items << host->control<QComboBox>("cboTechnician")->itemText(i);
    EXPECT_TRUE(items.contains(QStringLiteral("KRISTINE FLORES, PTRP")));  // no middle name
    EXPECT_TRUE(items.contains(QStringLiteral("MARK ANTHONY LIM CASTILLO")));  // no title, no dangling comma

    // The arrow keys only move through the list and do not lock it.
    panel().therapist().cboTechnician_KeyDown(Qt::Key_Down);
    panel().therapist().cboTechnician_KeyDown(Qt::Key_Up);
    EXPECT_FALSE(panel().therapist().TechnicianLocked());
    // A letter key locks the combo, which TechnicianLocked() reports.
    panel().therapist().cboTechnician_KeyDown(Qt::Key_A);
    EXPECT_TRUE(panel().therapist().TechnicianLocked());
}

} // namespace
