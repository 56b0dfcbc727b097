// The check-box result windows on the test hospital: search, pick and save
// as the department uses them, the picked request kept through a later
// search, validation, the modalities' numbering and technician, the gym's
// dates, F12, and the gym alert list.
#include "checklist_support.h"
#include "admin/frmProgSettings.h"
#include "his/db/procedures/checklist_support.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultFlagString.h"
#include "results/frmGym.h"
#include "results/frmListAlertGym.h"
#include "results/frmPTModalities.h"
#include "results/frmSoftGoods.h"
#include "shared/validation/frmAccess.h"
#include "shared/windows/WindowRegistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include <functional>
#include <memory>

using namespace results;
using namespace checklist_fixture;
using platform::ui::DialogKind;
using platform::ui::MsgBoxIcon;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace ca = his::db::clinical_area;
namespace cases = his::db::demo::cases;

namespace {

const QString kToRecord = QString::fromLatin1(cases::ResultsToRecord);  // patient 0000007, nothing recorded yet

// Drives a result window the way a user does (type a patient key, search, double-click a request)
// and reads back what the database stored for a request.
class ChecklistForms : public results_test::ChecklistDb {
protected:
    void search(ChecklistResultForm& w, const QString& text)
    {
        // The click handler is called directly after the text is set, so a search does not depend
        // on key events being delivered.
        w.txtPatientID->setText(text);
        w.cmdSearch_Click();
    }
    // Double-clicks the listed request; false when it is not listed.
    bool pick(ChecklistResultForm& w, const QString& requestNum)
    {
        // Row 0 is the grid's header, so the scan starts at row 1; column 5 holds the request
        // number. The result is true only when the double-click left the window holding that very
        // request, not merely when it was listed.
        for (int r = 1; r < w.grdUsers->Rows(); ++r)
            if (w.grdUsers->TextMatrix(r, 5) == requestNum) {
                w.grdUsers->setRow(r);
                w.grdUsers_DblClick();
                return w.picked() && w.pickedRequest().RequestNum == requestNum;
            }
        return false;
    }
    QString listed(ChecklistResultForm& w, int row) { return w.grdUsers->TextMatrix(row, 5); }
    // The request of `exam` the demo posted for the admission.
    QString requestOf(const QString& idNum, const QString& exam)
    {
        // Ordering by request number makes the choice fixed when the admission has several
        // requests for the exam, since scalar gives the value of the first row.
        return scalar(QStringLiteral("SELECT requestnum FROM clinical_area.tbptlogbook WHERE IdNum = ? AND ptexamid = ? "
                                     "ORDER BY requestnum"),
                      {idNum, exam})
            .toString();
    }
    QString stored(const char* table, const char* column, const QString& requestNum)
    {
        // Table and column are pasted into the SQL text and only the request number is bound; the
        // tests compare a request with no row against an empty string.
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE RequestNum = ?").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
                      {requestNum})
            .toString();
    }
    // The administration password gate: `typed` and Enter.
    static platform::ui::DialogScript::ModalAnswer typesGatePassword(const QString& typed)
    {
        // Any modal other than the password gate is refused. The gate's own result after Enter is
        // returned, so whether the typed password opens it is decided by the gate.
        return [typed](QDialog& d) {
            auto* gate = qobject_cast<shared::frmAccess*>(&d);
            if (!gate)
                return int(QDialog::Rejected);
            QTest::keyClicks(gate->txtPassword, typed);
            QTest::keyClick(gate->txtPassword, Qt::Key_Return);
            return gate->result();
        };
    }
    static std::vector<bool> ticks(const ChecklistResultForm& w)
    {
        std::vector<bool> out;
        for (const QCheckBox* b : w.chkPT)
            out.push_back(b->isChecked());
        return out;
    }
};

} // namespace

TEST_F(ChecklistForms, ASaveLandsOnThePickedRequestWhateverALaterSearchLists)
{
    // The extra request PT9101 belongs to another admission, so the second search below lists a
    // different request in row 1 while the window still holds the first pick.
    addRequest(conn(), QStringLiteral("PT9101"), QString::fromLatin1(cases::OpenWardC), QStringLiteral("0000003"),
               kSoftGoodsExam);
    const QString picked = requestOf(kToRecord, kSoftGoodsExam);
    frmSoftGoods w;
    w.Form_Load();
    // Until a request is picked, the result frame and Save stay disabled.
    EXPECT_FALSE(w.fraResult->isEnabled());
    EXPECT_FALSE(w.cmdSave->isEnabled());

    search(w, kToRecord);
    EXPECT_FALSE(w.fmeUsers->isHidden());
    ASSERT_TRUE(pick(w, picked));
    // The pick hides the request list, enables editing and fills the hospital, admission and
    // request keys, which stay read-only.
    EXPECT_TRUE(w.fmeUsers->isHidden());
    EXPECT_TRUE(w.fraResult->isEnabled());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_EQ(w.txtPatientID->text(), QStringLiteral("0000007"));
    EXPECT_EQ(w.txtHospnum->text(), QStringLiteral("0000007"));
    EXPECT_EQ(w.txtIdnum->text(), kToRecord);
    EXPECT_EQ(w.txtRequestnum->text(), picked);
    EXPECT_TRUE(w.txtHospnum->isReadOnly() && w.txtIdnum->isReadOnly());
    w.chkPT[5]->setChecked(true);
    w.chkPT[40]->setChecked(true);

    // Another patient's request is listed now; the save still stores the pick.
    search(w, QString::fromLatin1(cases::OpenWardC));
    ASSERT_EQ(listed(w, 1), QStringLiteral("PT9101"));
    // The OK for the confirmation box is queued before the save, because that box is modal and is
    // answered from the script when it opens.
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();

    ASSERT_EQ(script->texts(), QStringList{QStringLiteral("Data Successfully Saved!")});
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Information);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    std::vector<bool> expected(111, false);
    // Ticking boxes 5 and 40 of 111 must store exactly that encoding for the picked request, with
    // the keys of its patient.
    expected[5] = expected[40] = true;
    EXPECT_EQ(stored("clinical_area.tbPT_SoftGoods", "SoftGoods", picked), ResultFlagString::encode(expected));
    EXPECT_EQ(stored("clinical_area.tbPT_SoftGoods", "HospNum", picked), QStringLiteral("0000007"));
    EXPECT_EQ(stored("clinical_area.tbPT_SoftGoods", "IdNum", picked), kToRecord);
    // The soft goods save asks for no validation here, and the stored user is the fixture's
    // employee.
    EXPECT_EQ(stored("clinical_area.tbPT_SoftGoods", "UserID", picked), employee);
    // The request listed at save time got no row at all.
    EXPECT_EQ(stored("clinical_area.tbPT_SoftGoods", "RequestNum", QStringLiteral("PT9101")), QString());
}

TEST_F(ChecklistForms, APickOnAnEmptyListOrItsHeaderDoesNothing)
{
    frmSoftGoods w;
    w.Form_Load();
    // A double-click before any search, and then on row 1 or via Enter on a search that found
    // nothing, must leave nothing picked and Save disabled.
    w.grdUsers_DblClick();  // the list is not even shown
    search(w, QStringLiteral("NOSUCHPATIENT"));
    EXPECT_FALSE(w.fmeUsers->isHidden());
    w.grdUsers->setRow(1);
    w.grdUsers_DblClick();
    w.grdUsers_KeyPress(13);
    EXPECT_FALSE(w.picked());
    EXPECT_FALSE(w.cmdSave->isEnabled());

    search(w, kToRecord);
    // Row 0 is the header, so a double-click there picks nothing even with requests listed.
    w.grdUsers->setRow(0);
    w.grdUsers_DblClick();
    EXPECT_FALSE(w.picked());
    // A search that finds nothing keeps the requests listed before.
    search(w, QStringLiteral("NOSUCHPATIENT"));
    EXPECT_EQ(listed(w, 1), requestOf(kToRecord, kSoftGoodsExam));
    w.grdUsers->setRow(1);
    // The failed search kept the earlier rows, so Enter on row 1 still picks the first patient's
    // request.
    w.grdUsers_KeyPress(13);  // Enter in the list picks
    EXPECT_TRUE(w.picked());
}

TEST_F(ChecklistForms, EnterInThePatientIdSearchesAndLettersComeInCapitals)
{
    frmSoftGoods w;
    w.Form_Load();
    // Letters are raised to capitals as they are typed, and the list appears only once Enter
    // starts the search.
    QTest::keyClicks(w.txtPatientID, QStringLiteral("zz"));
    EXPECT_EQ(w.txtPatientID->text(), QStringLiteral("ZZ"));
    EXPECT_TRUE(w.fmeUsers->isHidden());
    QTest::keyClick(w.txtPatientID, Qt::Key_Return);
    EXPECT_FALSE(w.fmeUsers->isHidden());
}

TEST_F(ChecklistForms, TheInquiryShowsTheStoredSoftGoodsAndStoresTheChange)
{
    // The demo has a stored soft goods text for this request; the inquiry must load it as is, and
    // a toggled box 110 must be saved over that row, leaving exactly one row for the request.
    const QString request = requestOf(QString::fromLatin1(cases::OpenWardA), kSoftGoodsExam);
    const QString before = stored("clinical_area.tbPT_SoftGoods", "SoftGoods", request);
    ASSERT_FALSE(before.isEmpty());
    frmSoftGoods_Inquiry w;
    w.Form_Load();
    search(w, QString::fromLatin1(cases::OpenWardA));
    ASSERT_TRUE(pick(w, request));
    EXPECT_EQ(w.ResultFlags(), before);
    const bool was = w.chkPT[110]->isChecked();
    w.chkPT[110]->setChecked(!was);
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Data Successfully Saved!")});
    EXPECT_EQ(ResultFlagString::decode(stored("clinical_area.tbPT_SoftGoods", "SoftGoods", request), 111)[110], !was);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_SoftGoods WHERE RequestNum = ?"), {request}).toInt(), 1);
}

TEST_F(ChecklistForms, ACancelledValidationStoresNothingAndKeepsTheWindow)
{
    const QString request = requestOf(kToRecord, kModalitiesExam);
    frmPTModalities w;
    w.Form_Load();
    search(w, kToRecord);
    ASSERT_TRUE(pick(w, request));
    w.chkPT[3]->setChecked(true);
    // An empty user makes the access dialog reject: the save stops before any message box, only
    // that one modal is shown, no treatment is stored, and the window keeps its pick, its ticks
    // and an enabled Save.
    validates(QString());
    w.cmdSave_Click();
    EXPECT_TRUE(script->shown(DialogKind::Message).empty());
    EXPECT_EQ(script->shown(DialogKind::Modal).size(), 1u);
    EXPECT_EQ(treatmentsStored(conn(), request), 0);
    EXPECT_TRUE(w.picked());
    EXPECT_TRUE(w.chkPT[3]->isChecked());
    EXPECT_TRUE(w.cmdSave->isEnabled());
}

TEST_F(ChecklistForms, TwoTreatmentsOfAThreeTreatmentRequestAreNumberedByTheValidatedUser)
{
    const QString request = requestOf(kToRecord, kModalitiesExam);
    // The counter is seeded at 500, so the first save is numbered 500 and the second 501.
    setTreatmentCounter(conn(), 500);
    for (int k = 0; k < 2; ++k) {
        frmPTModalities w;
        w.Form_Load();
        search(w, kToRecord);
        ASSERT_TRUE(pick(w, request)) << k;
        // Each pass opens a fresh entry window, which shows all 26 boxes clear even after a
        // treatment of the request is stored.
        EXPECT_EQ(w.ResultFlags(), QStringLiteral("0|").repeated(26)) << "the entry window loads nothing";
        w.chkPT[size_t(k)]->setChecked(true);
        validates(QStringLiteral("0002"));
        script->answer(MsgBoxResult::OK);
        w.cmdSave_Click();
        EXPECT_EQ(script->lastText(), QStringLiteral("Data Successfully Saved!"));
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // Clearing the shown dialogs lets the next pass's lastText refer only to its own save.
        script->clearShown();
    }
    const auto rows = conn().query(QStringLiteral("SELECT ResultID, UserID, Modalities FROM clinical_area.tbPT_Modalities "
                                                  "WHERE RequestNum = ? ORDER BY TreatmentID"),
                                   {request});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.text(0, QStringLiteral("ResultID")), QStringLiteral("500"));
    EXPECT_EQ(rows.text(1, QStringLiteral("ResultID")), QStringLiteral("501"));
    EXPECT_EQ(rows.text(1, QStringLiteral("UserID")), QStringLiteral("0002"));
    // The second pass ticked box 1, so its text is "0|1|" followed by 24 "0|" entries, and it
    // carries the validated user.
    EXPECT_EQ(rows.text(1, QStringLiteral("Modalities")), QStringLiteral("0|1|") + QStringLiteral("0|").repeated(24));
    // With two of three treatments stored, the logbook result stays empty.
    EXPECT_EQ(logbookResult(conn(), request), QString()) << "one of three still to come";
}

TEST_F(ChecklistForms, TheEntryWindowsTakeASaveForEveryPick)
{
    // A fourth treatment of a three-treatment request is recorded, numbered on.
    const QString treatments = requestOf(kToRecord, kModalitiesExam);
    setTreatmentCounter(conn(), 500);
    // Three treatments stored directly (counter at 500, so numbers 500 to 502) mark the logbook
    // "W" before the window is opened.
    for (int k = 0; k < 3; ++k)
        ca::spPT_SaveModalities(conn(), QStringLiteral("0"), QStringLiteral("0000007"), kToRecord, treatments,
                                QStringLiteral("0|").repeated(26), QStringLiteral("0002"), QString(), std::nullopt);
    ASSERT_EQ(logbookResult(conn(), treatments), QStringLiteral("W"));
    {
        frmPTModalities w;
        w.Form_Load();
        search(w, kToRecord);
        ASSERT_TRUE(pick(w, treatments)) << "a request with all its treatments stored is still listed";
        w.chkPT[4]->setChecked(true);
        validates(QStringLiteral("0002"));
        script->answer(MsgBoxResult::OK);
        w.cmdSave_Click();
        EXPECT_EQ(script->lastText(), QStringLiteral("Data Successfully Saved!"));
    }
    // The window's save adds a fourth treatment numbered 503 and the logbook mark stays "W".
    EXPECT_EQ(treatmentsStored(conn(), treatments), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ResultID FROM clinical_area.tbPT_Modalities WHERE RequestNum = ? "
                                    "ORDER BY TreatmentID DESC"),
                     {treatments})
                  .toString(),
              QStringLiteral("503"));
    EXPECT_EQ(logbookResult(conn(), treatments), QStringLiteral("W"));

    // A request whose soft goods or gym sheet is stored is picked with what is
    // stored and saved again over it.
    const struct {
        QString exam;
        const char* table;
        const char* column;
        int boxes;
        std::function<std::unique_ptr<ChecklistResultForm>()> open;
        // Soft goods save without the access dialog, while the gym sheet asks for it, so validates
        // is queued only for the gym.
        bool validated;
    } entries[] = {
        {kSoftGoodsExam, "clinical_area.tbPT_SoftGoods", "SoftGoods", 111, [] { return std::make_unique<frmSoftGoods>(); }, false},
        {kGymExam, "clinical_area.tbPT_Gym", "Gym", 31, [] { return std::make_unique<frmGym>(); }, true},
    };
    for (const auto& e : entries) {
        const QString request = requestOf(kToRecord, e.exam);
        // Every box is ticked in the stored text, so the pick must show all of them ticked before
        // box 0 is cleared.
        const QString all = QStringLiteral("1|").repeated(e.boxes);
        if (e.validated)
            ca::spPT_SaveGym(conn(), QStringLiteral("0000007"), kToRecord, request, all, QStringLiteral("0002"),
                             QDate(2026, 12, 1), QDate(2026, 12, 9), std::nullopt);
        else
            ca::spPT_SaveSoftGoods(conn(), QStringLiteral("0000007"), kToRecord, request, all, QStringLiteral("0002"),
                                   std::nullopt);
        auto w = e.open();
        w->Form_Load();
        search(*w, kToRecord);
        ASSERT_TRUE(pick(*w, request)) << e.table;
        EXPECT_EQ(w->ResultFlags(), all) << e.table << ": the pick shows what is stored";
        w->chkPT[0]->setChecked(false);
        if (e.validated)
            validates(QStringLiteral("0002"));
        script->answer(MsgBoxResult::OK);
        w->cmdSave_Click();
        EXPECT_EQ(script->lastText(), QStringLiteral("Data Successfully Saved!")) << e.table;
        // After clearing box 0, the text is "0|" followed by the rest as "1|", and the count of
        // one row shows the save replaced the stored row rather than adding one.
        EXPECT_EQ(stored(e.table, e.column, request), QStringLiteral("0|") + QStringLiteral("1|").repeated(e.boxes - 1))
            << e.table;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RequestNum = ?").arg(QString::fromLatin1(e.table)),
                         {request})
                      .toInt(),
                  1)
            << e.table;
    }
}

TEST_F(ChecklistForms, ARequestThatLostItsLogbookEntryIsRefusedWithAMessageAndNothingHalfSaved)
{
    const QString request = requestOf(kToRecord, kModalitiesExam);
    setTreatmentCounter(conn(), 500);
    frmPTModalities w;
    w.Form_Load();
    search(w, kToRecord);
    ASSERT_TRUE(pick(w, request));
    w.chkPT[7]->setChecked(true);
    // The logbook row is deleted after the pick, so the window still holds a request that the save
    // can no longer find.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbptlogbook WHERE requestnum = ?"), {request});
    validates(QStringLiteral("0002"));
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    ASSERT_EQ(script->shown(DialogKind::Message).size(), 1u);
    // The save ends in one Critical message naming the request; no treatment is stored, the
    // counter is still 500, so no number was kept, and the window keeps its ticks without being
    // accepted.
    EXPECT_TRUE(script->lastText().contains(request)) << script->lastText().toStdString();
    EXPECT_EQ(script->last()->icon, MsgBoxIcon::Critical);
    EXPECT_EQ(treatmentsStored(conn(), request), 0);
    EXPECT_EQ(treatmentCounter(conn()), 500);
    EXPECT_TRUE(w.chkPT[7]->isChecked());
    EXPECT_EQ(w.result(), 0);
}

TEST_F(ChecklistForms, TheModalitiesInquiryShowsTheTechnicianOfTheTreatmentItLoaded)
{
    // The demo stored two of three treatments of this request, both by 0002;
    // the second is corrected by 0001 and its entry 1 left empty.
    const QString request = requestOf(QString::fromLatin1(cases::OpenWardB), kModalitiesExam);
    const auto numbers = conn().query(QStringLiteral("SELECT ResultID FROM clinical_area.tbPT_Modalities WHERE RequestNum = ? "
                                                     "ORDER BY TreatmentID"),
                                      {request});
    ASSERT_EQ(numbers.rowCount(), 2);
    // Column 0 is the ResultID; the second treatment is corrected with entry 1 empty ("1||" then
    // 24 "1|"), 26 entries in all, and stored under user 0001.
    const QString second = numbers.text(1, 0);
    ca::spPT_SaveModalities(conn(), QStringLiteral("1"), QString(), QString(), request,
                            QStringLiteral("1||") + QStringLiteral("1|").repeated(24), QStringLiteral("0001"), second,
                            ca::StoredModalities(conn(), request, second)->Modalities);

    frmPTModalities_Inquiry w;
    w.Form_Load();
    // Before any pick the technician box shows the caption "User ID".
    EXPECT_EQ(w.txtUserID->text(), QStringLiteral("User ID"));
    search(w, QString::fromLatin1(cases::OpenWardB));
    int row = 0;
    // Column 9 holds the treatment's ResultID, so the row must match both the request and the
    // second treatment.
    for (int r = 1; r < w.grdUsers->Rows(); ++r)
        if (w.grdUsers->TextMatrix(r, 5) == request && w.grdUsers->TextMatrix(r, 9) == second)
            row = r;
    ASSERT_GT(row, 0);
    // Box 1 is ticked before the pick so the check below proves that loading clears a box whose
    // stored entry is empty.
    w.chkPT[1]->setChecked(true);
    w.grdUsers->setRow(row);
    w.grdUsers_DblClick();
    ASSERT_TRUE(w.picked());
    EXPECT_TRUE(w.chkPT[0]->isChecked());
    EXPECT_FALSE(w.chkPT[1]->isChecked()) << "an empty entry clears its box";
    EXPECT_TRUE(w.chkPT[25]->isChecked());
    EXPECT_EQ(w.txtUserID->text(), QStringLiteral("0001"));
    EXPECT_FALSE(w.txtUserName->text().isEmpty());

    // Whoever validates the correction becomes the technician; no number is taken.
    const long long counter = treatmentCounter(conn());
    w.chkPT[1]->setChecked(true);
    validates(QStringLiteral("0002"));
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    const auto saved = ca::StoredModalities(conn(), request, second);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->UserID, QStringLiteral("0002"));
    // The validator 0002 replaces 0001 as the technician, and the re-ticked box 1 makes all 26
    // entries "1|" with still two treatments stored.
    EXPECT_EQ(saved->Modalities, QStringLiteral("1|").repeated(26));
    EXPECT_EQ(treatmentsStored(conn(), request), 2);
    EXPECT_EQ(treatmentCounter(conn()), counter);
}

TEST_F(ChecklistForms, GymWindowsOpenOnTheServersDateAndTheInquiryShowsTheStoredDates)
{
    // Both date boxes must open on the database server's date, so the test reads that date from
    // the connection rather than the local clock.
    const QDate today = conn().serverNow().date();
    const QString request = requestOf(kToRecord, kGymExam);
    {
        frmGym w;
        w.Form_Load();
        EXPECT_EQ(w.txtAlertDate->date(), today);
        EXPECT_EQ(w.txtDueDate->date(), today);
        EXPECT_EQ(w.txtAlertDate->displayFormat(), QStringLiteral("MM/dd/yyyy"));
        search(w, kToRecord);
        ASSERT_TRUE(pick(w, request));
        EXPECT_EQ(w.txtAlertDate->date(), today) << "the entry pick leaves the dates";
        // The box under day 13 is ticked, which the day map stores at entry 19; the text then
        // holds exactly one '1'.
        w.chkPT[size_t(frmGym::BoxOfDay(13))]->setChecked(true);
        w.txtAlertDate->setDate(QDate(2026, 12, 20));
        w.txtDueDate->setDate(QDate(2026, 12, 28));
        validates(QStringLiteral("0002"));
        script->answer(MsgBoxResult::OK);
        w.cmdSave_Click();
        ASSERT_EQ(script->lastText(), QStringLiteral("Data Successfully Saved!"));
    }
    const QString days = stored("clinical_area.tbPT_Gym", "Gym", request);
    EXPECT_EQ(ResultFlagString::decode(days, 31)[19], true);
    EXPECT_EQ(days.count(u'1'), 1);

    frmGym_Inquiry w;
    w.Form_Load();
    search(w, kToRecord);
    ASSERT_TRUE(pick(w, request));
    EXPECT_EQ(w.txtAlertDate->date(), QDate(2026, 12, 20));
    EXPECT_EQ(w.txtDueDate->date(), QDate(2026, 12, 28));
    EXPECT_TRUE(w.chkPT[19]->isChecked());
    // Column 8 of the inquiry's list shows the stored alert date written MM/dd/yyyy.
    EXPECT_EQ(w.grdUsers->TextMatrix(1, 8), QStringLiteral("12/20/2026"));
    // The box under day 20 is stored at entry 12; the validator 0001 becomes the stored user, and
    // the dates are saved again as loaded.
    w.chkPT[size_t(frmGym::BoxOfDay(20))]->setChecked(true);
    validates(QStringLiteral("0001"));
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    const auto sheet = conn().query(QStringLiteral("SELECT Gym, AlertDate, DueDate, UserID FROM clinical_area.tbPT_Gym "
                                                   "WHERE RequestNum = ?"),
                                    {request});
    EXPECT_TRUE(ResultFlagString::decode(sheet.text(0, QStringLiteral("Gym")), 31)[12]);
    EXPECT_EQ(sheet.date(0, QStringLiteral("AlertDate")), QDate(2026, 12, 20));
    EXPECT_EQ(sheet.date(0, QStringLiteral("DueDate")), QDate(2026, 12, 28));
    EXPECT_EQ(sheet.text(0, QStringLiteral("UserID")), QStringLiteral("0001"));
}

// The alert and due dates are the user's, each set on its own: a due date
// before the alert date is saved as set, and a sheet stored so is saved again
// from the inquiry with its dates as they stand.
TEST_F(ChecklistForms, AGymDueDateBeforeItsAlertDateIsSavedAsSetAndSavedAgain)
{
    const QString request = requestOf(kToRecord, kGymExam);
    // The alert date lies ten days ahead and the due date one day before it, an order the windows
    // keep as set.
    const QDate alert = conn().serverNow().date().addDays(10);
    const QDate due = alert.addDays(-1);
    const auto storedDates = [&] {
        const auto row = conn().query(QStringLiteral("SELECT AlertDate, DueDate FROM clinical_area.tbPT_Gym WHERE RequestNum = ?"),
                                      {request});
        // No row for the request gives a pair of null dates, so a missing save fails the
        // comparison.
        return row.isEmpty() ? std::pair<QDate, QDate>()
                             : std::pair(row.date(0, QStringLiteral("AlertDate")), row.date(0, QStringLiteral("DueDate")));
    };
    {
        frmGym w;
        w.Form_Load();
        search(w, kToRecord);
        ASSERT_TRUE(pick(w, request));
        w.chkPT[0]->setChecked(true);
        w.txtAlertDate->setDate(alert);
        w.txtDueDate->setDate(due);
        validates(QStringLiteral("0002"));
        script->answer(MsgBoxResult::OK);
        w.cmdSave_Click();
        EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Data Successfully Saved!")});
    }
    EXPECT_EQ(storedDates(), std::pair(alert, due));

    script->clearShown();
    frmGym_Inquiry w;
    w.Form_Load();
    search(w, kToRecord);
    ASSERT_TRUE(pick(w, request));
    EXPECT_EQ(w.txtAlertDate->date(), alert);
    EXPECT_EQ(w.txtDueDate->date(), due);
    w.chkPT[size_t(frmGym::BoxOfDay(2))]->setChecked(true);
    validates(QStringLiteral("0001"));
    script->answer(MsgBoxResult::OK);
    w.cmdSave_Click();
    EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Data Successfully Saved!")});
    EXPECT_EQ(storedDates(), std::pair(alert, due));
    // Box 0 from the first save and the box under day 2 give two ticks in the stored text.
    EXPECT_EQ(stored("clinical_area.tbPT_Gym", "Gym", request).count(u'1'), 2);
}

TEST_F(ChecklistForms, F12OpensTheAccessSettingsInTheWindowsPlaceAndStoresNothing)
{
    shared::WindowRegistry registry;
    // The settings window is replaced by a plain dialog with the same title, so the test sees it
    // opened without loading the real one.
    registry.add(QStringLiteral("frmProgSettings"), QStringLiteral("PT: Access Settings"), [](QWidget* p) {
        auto* d = new QDialog(p);
        d->setWindowTitle(QStringLiteral("PT: Access Settings"));
        return d;
    });
    frmGym w(nullptr, registry);
    w.Form_Load();
    search(w, kToRecord);
    ASSERT_TRUE(pick(w, requestOf(kToRecord, kGymExam)));
    w.chkPT[0]->setChecked(true);
    // Two modals are answered in order: the password gate with "gate" and Enter, then the settings
    // dialog accepted.
    script->answerModal(typesGatePassword(QStringLiteral("gate"))).answerModal(QDialog::Accepted);
    QTest::keyClick(w.txtPatientID, Qt::Key_F12);
    ASSERT_EQ(script->shown(DialogKind::Modal).size(), 2u);
    EXPECT_EQ(script->shown(DialogKind::Modal).front().title, QStringLiteral("ENTER PASSWORD:"));
    EXPECT_EQ(script->last()->title, QStringLiteral("PT: Access Settings"));
    // The result window gives its place to the settings window: it ends rejected and hidden, and
    // the ticked box 0 is never stored.
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(stored("clinical_area.tbPT_Gym", "Gym", requestOf(kToRecord, kGymExam)), QString());

    // While the settings window is not available, F12 does nothing.
    shared::WindowRegistry without;
    without.addUnavailable(QStringLiteral("frmProgSettings"), QStringLiteral("PT: Access Settings"));
    frmSoftGoods other(nullptr, without);
    other.Form_Load();
    // With the settings window registered as unavailable, the key-down handler shows no modal, so
    // the count stays at the two from before.
    other.txtPatientID_KeyDown(123);
    EXPECT_EQ(script->shown(DialogKind::Modal).size(), 2u);
}

TEST_F(ChecklistForms, WithoutTheAdministrationPasswordF12OpensNoCatalogueAndChangesNoRight)
{
    shared::WindowRegistry registry;
    registry.add(QStringLiteral("frmProgSettings"), QStringLiteral("PT: Access Settings"),
                 [](QWidget* p) { return new admin::frmProgSettings(p); });
    const QString catalogue = QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_UserSettings WHERE Status = 'A'");
    const int activeBefore = scalar(catalogue).toInt();
    // The one modal answer of each F12: the gate refused (closed, or a
    // password that is not the one); or, should the catalogue open instead,
    // right 3 deactivated there, which the next rights save of anyone drops.
    auto refused = [](const char* typed) -> platform::ui::DialogScript::ModalAnswer {
        return [typed](QDialog& d) {
            if (auto* gate = qobject_cast<shared::frmAccess*>(&d)) {
                if (!typed)
                    return int(QDialog::Rejected);
                QTest::keyClicks(gate->txtPassword, QString::fromLatin1(typed));
                QTest::keyClick(gate->txtPassword, Qt::Key_Return);
                return gate->result();
            }
            auto& settings = dynamic_cast<admin::frmProgSettings&>(d);
            settings.Form_Load();
            for (int r = 1; r < settings.grdAccess->Rows(); ++r)
                if (settings.grdAccess->TextMatrix(r, 1).trimmed() == QLatin1String("3"))
                    settings.grdAccess->setRow(r);
            settings.grdAccess_Click();
            settings.cmdEdit_Click();
            settings.chkStatus->setChecked(false);
            settings.cmdSave_Click();
            return int(QDialog::Accepted);
        };
    };
    const std::function<std::unique_ptr<ChecklistResultForm>()> windows[] = {
        [&] { return std::make_unique<frmSoftGoods>(nullptr, registry); },
        [&] { return std::make_unique<frmSoftGoods_Inquiry>(nullptr, registry); },
        [&] { return std::make_unique<frmPTModalities>(nullptr, registry); },
        [&] { return std::make_unique<frmPTModalities_Inquiry>(nullptr, registry); },
        [&] { return std::make_unique<frmGym>(nullptr, registry); },
        [&] { return std::make_unique<frmGym_Inquiry>(nullptr, registry); },
    };
    // Closed without a password, a wrong one, the right one in the wrong case.
    const char* const gateAnswers[] = {nullptr, "admin", "GATE"};
    // Each of the six windows is tried with each refused answer; a fresh window per try keeps
    // earlier state out.
    for (const auto& make : windows) {
        for (const char* typed : gateAnswers) {
            auto w = make();
            SCOPED_TRACE(w->objectName().toStdString() + " " + (typed ? typed : "(closed)"));
            // The window is shown so the check below can tell that F12 left it visible.
            w->show();
            script->clearShown();
            // One modal answer and one OK are queued: the gate's refusal must end in exactly one
            // "Unauthorized Access" message.
            script->answerModal(refused(typed)).answer(MsgBoxResult::OK);
            QTest::keyClick(w->txtPatientID, Qt::Key_F12);
            ASSERT_EQ(script->shown(DialogKind::Modal).size(), 1u);
            EXPECT_EQ(script->shown(DialogKind::Modal).front().title, QStringLiteral("ENTER PASSWORD:"));
            EXPECT_EQ(script->texts(), QStringList{QStringLiteral("Unauthorized Access")});
            EXPECT_TRUE(w->isVisible()) << "the result window stays";
            EXPECT_EQ(scalar(catalogue).toInt(), activeBefore);
        }
    }
}

TEST_F(ChecklistForms, TheGymAlertListShowsTheSheetsDueAndClosesAtOnceWhenNoneIs)
{
    const QDate today = conn().serverNow().date();
    // With every gym sheet deleted, nothing is due, and the list must close on its own.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_Gym"));
    {
        QMdiArea area;
        auto* list = new frmListAlertGym;
        // Delete on close plus the deferred-delete pass lets the guarded pointer become null if
        // the list closed itself; a hidden sub-window counts too.
        list->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area.addSubWindow(list);
        area.show();
        sub->show();
        QPointer<QMdiSubWindow> watch(sub);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull() || watch->isHidden()) << "nothing due: the list closes without showing";
    }

    const QString request = requestOf(kToRecord, kGymExam);
    // The first sheet's alert date was yesterday and its due date is in three days, so it is
    // listed; the second's due date was yesterday, so it is not.
    ca::spPT_SaveGym(conn(), QStringLiteral("0000007"), kToRecord, request, QStringLiteral("0|").repeated(31),
                     QStringLiteral("0002"), today.addDays(-1), today.addDays(3), std::nullopt);
    addRequest(conn(), QStringLiteral("PT9902"), QString::fromLatin1(cases::OpenWardA), QStringLiteral("0000001"), kGymExam);
    ca::spPT_SaveGym(conn(), QStringLiteral("0000001"), QString::fromLatin1(cases::OpenWardA), QStringLiteral("PT9902"),
                     QStringLiteral("0|").repeated(31), QStringLiteral("0002"), today.addDays(-9), today.addDays(-1),
                     std::nullopt);
    frmListAlertGym list;
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Alert Gym Due Date"));
    ASSERT_TRUE(list.LoadGymAlerts());
    // Two rows are the header and the one sheet still due; column 1 is the hospital number, column
    // 2 the admission and column 4 the alert date.
    ASSERT_EQ(list.grdRequest->Rows(), 2) << "the sheet past its due date is not listed";
    EXPECT_EQ(list.grdRequest->TextMatrix(1, 1), QStringLiteral("0000007"));
    EXPECT_EQ(list.grdRequest->TextMatrix(1, 2), kToRecord);
    EXPECT_EQ(list.grdRequest->TextMatrix(1, 4), today.addDays(-1).toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(list.grdRequest->TextMatrix(0, 5), QStringLiteral("Due Date"));
    // The six column widths are checked in order against the grid.
    const int widths[] = {500, 1000, 1000, 4000, 2000, 2000};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(list.grdRequest->ColWidth(c), widths[c]) << c;
}
