// The patient progress history window: the header of the patient last
// chosen in the patient list (by the list's in- or out-patient choice), the
// progress entries newest first, and one instance while it is open.
#include "app/WindowList.h"
#include "shared/windows/WindowRegistry.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/polling_support.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/history/frmPtHistory.h"
#include "shared/rehab/clsRehabilitation.h"
#include "testkit/TestDatabase.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>

using shared::frmPtHistory;
using shared::Values;

namespace {

// The patient list as the history window sees it: its two patient-type options.
struct PatientListStandIn {
    // The window is never handed this object; the object names set below are what tie it to the
    // patient list.
    QWidget list;
    // Both options are children of list, so they are deleted with it.
    QRadioButton* in = new QRadioButton(QStringLiteral("In Patient"), &list);
    QRadioButton* out = new QRadioButton(QStringLiteral("Out Patient"), &list);
    PatientListStandIn()
    {
        list.setObjectName(QStringLiteral("frmSearch"));
        in->setObjectName(QStringLiteral("optPatientType(0)"));
        out->setObjectName(QStringLiteral("optPatientType(1)"));
    }
};

class History : public testkit::DbTest {
protected:
    void SetUp() override
    {
        testkit::DbTest::SetUp();
        // Clears the shared values and the rehabilitation object, so a patient or patient type set
        // by an earlier test does not reach this one.
        shared::ResetValues();
        shared::ResetRehabilitation();
        // Points the program's shared connection at the test database, where every window under
        // test reads.
        Values().cnSQL = &conn();
        polling_fixture::addAdmission(conn(), QStringLiteral("990051"), QStringLiteral("T990051"));
        // The doubled quote stores D'ANGELO, so the header shows a name holding an apostrophe.
        conn().exec(QStringLiteral("INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName) VALUES ('T990061', 'D''ANGELO', 'MARIA')"));
        // An out-patient visit admitted and discharged on the same day, so both header dates read
        // 12/03/2026.
        conn().exec(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IdNum, HospNum, AdmDate, DcrDate) VALUES (?, ?, ?, ?)"),
                    {QStringLiteral("990061B"), QStringLiteral("T990061"), QDateTime(QDate(2026, 12, 3), QTime(9, 0)),
                     QDateTime(QDate(2026, 12, 3), QTime(11, 0))});
        // Inserted out of date order (2nd, 9th, 5th) so a newest-first grid proves the window
        // sorts, not the insert order.
        addProgress(900101, QStringLiteral("990051"), QDate(2026, 12, 2), QStringLiteral("FIRST VISIT"));
        addProgress(900102, QStringLiteral("990051"), QDate(2026, 12, 9), QStringLiteral("WALKS WITH CANE"));
        addProgress(900103, QStringLiteral("990051"), QDate(2026, 12, 5), QStringLiteral("IMPROVING"));
    }
    void TearDown() override
    {
        shared::ResetValues();
        shared::ResetRehabilitation();
        testkit::DbTest::TearDown();
    }
    // Each entry is dated 10:00 and saved 10:05 on its day, with the same evaluation and
    // endorsement.
    void addProgress(long long id, const QString& idNum, const QDate& day, const QString& progress)
    {
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPTProgress (ProgressID, IdNum, ProgressDate, "
                                   "InitialEvaluation, Progress, Endorsement, SavedAt) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {id, idNum, QDateTime(day, QTime(10, 0)), QStringLiteral("LOW BACK PAIN"), progress,
                     QStringLiteral("CONTINUE"), QDateTime(day, QTime(10, 5))});
    }
    // The headed columns a user sees whole in the grid, as the window is sized.
    static QStringList columnsInView(const platform::ui::FlexGrid& g)
    {
        QStringList out;
        for (int c = 0; c < g.Cols(); ++c)
            if (!g.isColumnHidden(c) && !g.TextMatrix(0, c).isEmpty()
                && g.columnViewportPosition(c) + g.columnWidth(c) <= g.viewport()->width())
                out << g.TextMatrix(0, c);
        return out;
    }
    // The five header boxes in the order the tests expect: ID, hospital number, name, admission
    // date, discharge date.
    static QStringList header(const frmPtHistory& w)
    {
        return {w.txtAdmNum->text(), w.txtHospNum->text(), w.txtPatientName->text(), w.txtAdmDate->text(),
                w.txtDcrDate->text()};
    }
};

TEST_F(History, ShowsTheChosenAdmissionAndItsProgressNewestFirst)
{
    PatientListStandIn list;
    list.in->setChecked(true);
    Values().strCurrentIdNum = QStringLiteral("990051");
    frmPtHistory w;
    w.show();  // loads

    // The title is compared as the window spells it.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Patient's Rehabilition History"));
    EXPECT_EQ(header(w), (QStringList{QStringLiteral("990051"), QStringLiteral("T990051"),
                                      QStringLiteral("TESTPATIENT, JUAN SANTOS"), QStringLiteral("12/01/2026"), QString()}));
    // Loading sets the shared patient type from the list's checked option: In Patient gives "I".
    EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("I"));

    const platform::ui::FlexGrid& g = *w.flexHistory;
    // One heading row plus the three progress entries.
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("PROGRESS DATE"));
    EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("PROGRESS NOTES"));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("12/09/2026"));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("WALKS WITH CANE"));
    EXPECT_EQ(g.TextMatrix(2, 3), QStringLiteral("IMPROVING"));
    EXPECT_EQ(g.TextMatrix(3, 3), QStringLiteral("FIRST VISIT"));
    // Every column of the entries shows whole at the window's size, the
    // notes the widest of them.
    EXPECT_EQ(columnsInView(g), (QStringList{QStringLiteral("PROGRESS DATE"), QStringLiteral("INITIAL EVALUATION"),
                                             QStringLiteral("PROGRESS NOTES"), QStringLiteral("ENDORSEMENT")}));
    // Widths fall from notes (3) to evaluation (2) to date (1).
    EXPECT_GT(g.columnWidth(3), g.columnWidth(2));
    EXPECT_GT(g.columnWidth(2), g.columnWidth(1));
    // Locked boxes; the ID box alone can be typed into.
    EXPECT_FALSE(w.txtAdmNum->isReadOnly());
    EXPECT_TRUE(w.txtHospNum->isReadOnly());
    EXPECT_TRUE(w.txtDcrDate->isReadOnly());
}

TEST_F(History, ThePatientTypeFollowsTheListsOptionTheIdTheLastClick)
{
    PatientListStandIn list;
    // The ID is set before the option; both are read only when the window loads.
    Values().strCurrentIdNum = QStringLiteral("990061B");
    list.out->setChecked(true);
    frmPtHistory w;
    w.Form_Load();
    EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("O"));
    EXPECT_EQ(header(w), (QStringList{QStringLiteral("990061B"), QStringLiteral("T990061"), QStringLiteral("D'ANGELO, MARIA"),
                                      QStringLiteral("12/03/2026"), QStringLiteral("12/03/2026")}));
    // Only the heading row: the visit has no progress entries.
    EXPECT_EQ(w.flexHistory->Rows(), 1);  // no progress entries: an empty grid

    // The list switched to in-patients after the visit was clicked: looked up
    // as an admission, which it is not.
    list.in->setChecked(true);
    // A second window, so the changed option is read by a new load.
    frmPtHistory again;
    again.Form_Load();
    EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("I"));
    // Only the ID box is filled; the visit's ID finds no admission.
    EXPECT_EQ(header(again), (QStringList{QStringLiteral("990061B"), QString(), QString(), QString(), QString()}));
}

TEST_F(History, TheHeaderIsTheRehabilitationClassesLookupWhichLeavesWalkInsOut)
{
    PatientListStandIn list;
    list.out->setChecked(true);
    Values().strCurrentIdNum = QStringLiteral("990061B");
    frmPtHistory visit;
    visit.Form_Load();
    // A reference to the shared object, so after the walk-in's load it shows that lookup, not the
    // first.
    const shared::clsRehabilitation& rehab = shared::objRehabilitation();
    EXPECT_EQ(header(visit), (QStringList{QStringLiteral("990061B"), rehab.HospNum(), rehab.PatientName(), rehab.AdmDate(),
                                          rehab.DischargeDate()}));
    EXPECT_EQ(rehab.HospNum(), QStringLiteral("T990061"));

    // A walk-in registration is no out-patient visit of the department's lists.
    Values().strCurrentIdNum = QString::fromLatin1(his::db::demo::cases::WalkIn);
    frmPtHistory walkIn;
    walkIn.Form_Load();
    EXPECT_EQ(header(walkIn), (QStringList{Values().strCurrentIdNum, QString(), QString(), QString(), QString()}));
    // The walk-in's lookup overwrote the visit's name in the shared object with nothing.
    EXPECT_EQ(rehab.PatientName(), QString());
}

TEST_F(History, WithoutAPatientTypeTheHeaderStaysEmpty)
{
    Values().strCurrentIdNum = QStringLiteral("990051");
    // A type that is neither "I" nor "O", set before load to show it is left alone when no option
    // is checked.
    Values().strCurrentPatientType = QStringLiteral("W");
    for (const bool listOpen : {false, true}) {
        // Holds the list only in the pass where it is open, and deletes it at the end of that
        // pass.
        std::unique_ptr<PatientListStandIn> list;
        if (listOpen)
            list = std::make_unique<PatientListStandIn>();  // neither option chosen
        frmPtHistory w;
        w.Form_Load();
        EXPECT_EQ(header(w), (QStringList{QStringLiteral("990051"), QString(), QString(), QString(), QString()}));
        EXPECT_EQ(Values().strCurrentPatientType, QStringLiteral("W"));
        // The entries are still read by the ID, with no patient type needed.
        EXPECT_EQ(w.flexHistory->Rows(), 4);
    }
}

TEST_F(History, OneInstanceWhileOpenAndAFreshLoadAfterClosing)
{
    PatientListStandIn list;
    list.in->setChecked(true);
    shared::WindowRegistry registry;
    // Registers the application's windows by name so showChild can open frmPtHistory.
    app::RegisterWindows(registry);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();

    Values().strCurrentIdNum = QStringLiteral("990051");
    // Opening by name returns the child window, cast back to reach its boxes.
    auto* first = qobject_cast<frmPtHistory*>(registry.showChild(QStringLiteral("frmPtHistory"), &area));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->txtHospNum->text(), QStringLiteral("T990051"));

    Values().strCurrentIdNum = QStringLiteral("990061B");
    list.out->setChecked(true);
    // The patient and type have changed, but an open window is shown again as it is.
    auto* second = qobject_cast<frmPtHistory*>(registry.showChild(QStringLiteral("frmPtHistory"), &area));
    EXPECT_EQ(second, first);
    // Still the first patient: showing the open window does not reload it.
    EXPECT_EQ(second->txtHospNum->text(), QStringLiteral("T990051"));
    EXPECT_EQ(area.subWindowList().size(), 1);

    // Watches the window so its deletion can be seen.
    QPointer<frmPtHistory> closing = first;
    first->cmdClose_Click();
    // Closing defers the deletion; without handling the deferred-delete events the pointer would
    // still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());

    auto* third = qobject_cast<frmPtHistory*>(registry.showChild(QStringLiteral("frmPtHistory"), &area));
    ASSERT_NE(third, nullptr);
    // A fresh window loads the current ID with the Out Patient option, so the visit's hospital
    // number shows.
    EXPECT_EQ(third->txtHospNum->text(), QStringLiteral("T990061"));
}

TEST_F(History, TheIdBoxTakesCapitalsAndReloadsNothing)
{
    Values().strCurrentIdNum = QStringLiteral("990051");
    frmPtHistory w;
    w.Form_Load();
    // Cleared first so the typed text replaces the loaded ID rather than adding to it.
    w.txtAdmNum->clear();
    QTest::keyClicks(w.txtAdmNum, QStringLiteral("990061b"));
    EXPECT_EQ(w.txtAdmNum->text(), QStringLiteral("990061B"));
    // Still the first patient's three entries: typing an ID loads nothing.
    EXPECT_EQ(w.flexHistory->Rows(), 4);
}

TEST_F(History, AFailedReadIsShownAndTheWindowStaysUsable)
{
    Values().strCurrentIdNum = QStringLiteral("990051");
    // Dropping the table makes the progress read fail on load.
    conn().exec(QStringLiteral("DROP TABLE clinical_area.tbPTProgress"));
    platform::ui::DialogScript script;
    // Answers OK to the one message box the failed read raises, so the test does not wait on it.
    script.answer(platform::ui::MsgBoxResult::OK);
    frmPtHistory w;
    w.Form_Load();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The progress history could not be read.")));
    // The ID box keeps the loaded ID after the failure.
    EXPECT_EQ(w.txtAdmNum->text(), QStringLiteral("990051"));
}

} // namespace
