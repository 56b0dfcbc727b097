// The cash-request road: the communication list, the cash-patient list and
// the charge entry that posts a communication's examinations.
#include "cash_support.h"
#include "cash/communications/CashChargeSave.h"
#include "cash/communications/frmCash.h"
#include "cash/communications/frmCashCom.h"
#include "cash/communications/frmCashList.h"
#include "his/components/CodeSearch.h"
#include "his/components/PatientSearch.h"
#include "his/db/Decimal.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace cases = his::db::demo::cases;
using his::db::Money;
using his::db::Quantity;
using platform::ui::FlexGrid;
using platform::ui::MsgBoxResult;
using shared::Values;

// One charge line as code, amount and quantity, compared member by member so the ledger and the
// pending lines can be matched whole.
struct Line {
    QString code;
    Money amount;
    Quantity qty;
    bool operator==(const Line&) const = default;
};

// What the charge entry showed when it opened.
struct Shown {
    // The texts of the charge entry's boxes as read when it opened, in the order of the hospital
    // boxes.
    QString last, first, civil, age, hosp, adm, doctor, room, orNo;
    // Whether male is checked and which of the two sex buttons can be changed.
    bool male = false, maleEnabled = false, femaleEnabled = false;
    QStringList codes;
};

// Fixture that logs in a charging clerk and lends a patient search and a code search to the shared
// values, which the cash windows read.
class CashCommunications : public cash_test::CashDb {
protected:
    void SetUp() override
    {
        CashDb::SetUp();
        // The charges of a communication are posted by a user who may charge.
        Values().strCurrentEmployeeCode = QString::fromLatin1(cases::ChargeClerk);
        his::db::clinical_area::SP_PT_UserLogin(conn(), QStringLiteral("TEST"), Values().strCurrentEmployeeCode,
                                                QStringLiteral("LogIn:"), QDateTime::currentDateTime(), QString());
        QString server;
        // The patient search must connect before it is lent; a failed connection stops the test
        // here.
        ASSERT_TRUE(patients.InitConnection(conn(), server));
        codes.setConnection(&conn());
        Values().objPatientSearch = &patients;
        Values().objCodeSearch2 = &codes;
    }

    // The lowest request number among the cash communications of that admission or visit.
    QString referenceOf(const char* idNum)
    {
        return conn()
            .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbNurseCommunicationFile WHERE IdNum = ? AND IsCash = 1"),
                    {QString::fromLatin1(idNum)})
            .toString();
    }
    // Pending lines are those with an empty RecordStatus, ordered by CommID. Posting marks them,
    // so an empty result means everything was charged.
    QVector<Line> pendingLines(const QString& reference)
    {
        const auto rows = conn().query(QStringLiteral("SELECT ItemID, Amount, Quantity FROM station.tbNurseCommunicationFile "
                                                      "WHERE RequestNum = ? AND RecordStatus = '' ORDER BY CommID"),
                                       {reference});
        QVector<Line> out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out.push_back({rows.text(r, 0), Money::fromVariant(rows.value(r, 1)), Quantity::fromVariant(rows.value(r, 2))});
        return out;
    }
    // The ledger lines posted under the communication's request number as charge slip, in posting
    // order.
    platform::RowSet ledger(const QString& reference)
    {
        return conn().query(QStringLiteral("SELECT ItemID, Amount, Quantity, HospNum, IdNum, PatientType, RoomID, DoctorID, "
                                           "Source, UserID FROM billing.tbBillCharges WHERE ChargeSlip = ? ORDER BY ChargeID"),
                            {reference});
    }
    // Reduces ledger rows to Lines so they compare with the pending lines.
    static QVector<Line> lines(const platform::RowSet& rows)
    {
        QVector<Line> out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out.push_back({rows.text(r, QStringLiteral("ItemID")), Money::fromVariant(rows.value(r, QStringLiteral("Amount"))),
                           Quantity::fromVariant(rows.value(r, QStringLiteral("Quantity")))});
        return out;
    }
    static QString box(QWidget& w, const QString& name) { return w.findChild<QLineEdit*>(name)->text(); }
    static FlexGrid* grid(QWidget& w, const char* name) { return w.findChild<FlexGrid*>(QString::fromLatin1(name)); }
    // Returns the first row, from 1 past the header, whose trimmed cell in that column equals the
    // text, or -1 if none does.
    static int rowWith(FlexGrid* g, int col, const QString& text)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col).trimmed() == text)
                return r;
        return -1;
    }

    // Opens the communication list as the menu does, double-clicks the
    // communication, finds the patient under the patient type (0 In, 1 Out,
    // 2 Cash) by the name handed over, double-clicks the admission or visit
    // and, in the charge entry, runs `act` (Save by default).
    Shown followRoad(const QString& reference, int type, const QString& idNum,
                     const std::function<void(cash::frmCash&)>& act = {})
    {
        // Three modal answers are queued in the order the windows open: the communication list,
        // then the patient list, then the charge entry.
        Shown seen;
        script->answerModal([&](QDialog& d) {
            FlexGrid* g = grid(d, "MSHFlexCashcom");
            const int row = rowWith(g, 1, reference);
            EXPECT_GT(row, 0) << "communication " << reference.toStdString() << " is not listed";
            g->setRow(row);
            // The double-click opens the patient list modally, and the next queued answer handles
            // it.
            static_cast<cash::frmCashCom&>(d).MSHFlexCashcom_DblClick();
            return d.result();
        });
        script->answerModal([&](QDialog& d) {
            // The option button for the patient type is named with the type as its index.
            d.findChild<QRadioButton*>(QStringLiteral("optType(%1)").arg(type))->setChecked(true);
            auto& list = static_cast<cash::frmCashList&>(d);
            // The search must run before the grid is read, since the grid is filled from the
            // search.
            list.cmdSearch_Click();
            FlexGrid* g = grid(d, "MSHFlexCash");
            const int row = rowWith(g, 2, idNum);
            EXPECT_GT(row, 0) << idNum.toStdString() << " is not listed under " << box(d, QStringLiteral("txtCash")).toStdString();
            g->setRow(row);
            list.MSHFlexCash_DblClick();
            return d.result();
        });
        script->answerModal([&](QDialog& d) {
            seen.last = box(d, QStringLiteral("txtName(0)"));
            seen.first = box(d, QStringLiteral("txtName(1)"));
            seen.civil = box(d, QStringLiteral("txtInfo(0)"));
            seen.age = box(d, QStringLiteral("txtInfo(1)"));
            seen.hosp = box(d, QStringLiteral("txtHospital(0)"));
            seen.adm = box(d, QStringLiteral("txtHospital(1)"));
            seen.doctor = box(d, QStringLiteral("txtHospital(2)"));
            seen.room = box(d, QStringLiteral("txtHospital(3)"));
            seen.orNo = box(d, QStringLiteral("txtHospital(4)"));
            auto* male = d.findChild<QRadioButton*>(QStringLiteral("optSex(0)"));
            seen.male = male->isChecked();
            seen.maleEnabled = male->isEnabled();
            seen.femaleEnabled = d.findChild<QRadioButton*>(QStringLiteral("optSex(1)"))->isEnabled();
            FlexGrid* g = grid(d, "MSHFlexPosted");
            // Column 1 of the posted grid holds each row's code.
            for (int r = 1; r < g->Rows(); ++r)
                seen.codes << g->TextMatrix(r, 1);
            if (const QString dir = qEnvironmentVariable("REHABMED_SHOT_DIR"); !dir.isEmpty())
                d.grab().save(dir + QStringLiteral("/frmCash-") + idNum + QStringLiteral(".png"));
            auto& w = static_cast<cash::frmCash&>(d);
            // A given action replaces the default Save, so a test can change the window first.
            if (act)
                act(w);
            else
                w.cmdSave_Click();
            return d.result();
        });
        // The communication list is opened by name through the registry, as the menu does. Each
        // double-click opens the next window, and the queued answers drive all three.
        shared::WindowRegistry::instance().showModal(QStringLiteral("frmCashCom"));
        return seen;
    }

    his::components::PatientSearch patients;
    his::components::CodeSearch codes;
};

TEST_F(CashCommunications, EachPatientTypeFollowsTheRoadToItsChargesInTheLedger)
{
    // The admitted patient's room, which the in-patient road must post.
    const QString admittedRoom =
        conn().scalar(QStringLiteral("SELECT RoomID FROM patient_data.tbPatient WHERE IdNum = ?"), {QString::fromLatin1(cases::CashBasis)})
            .toString();
    // Civil status 7 is no code of the table: the box stays empty.
    conn().exec(QStringLiteral("UPDATE patient_data.tbmaster SET CivilStatusID = '7' WHERE HospNum = '0000041'"));
    // One road per patient type: in-patient, personal visit and walk-in, each with the patient
    // type and room its ledger lines must carry.
    const struct {
        const char* idNum;
        int type;
        const char* patientType;
        QString room;
    } roads[] = {
        {cases::CashBasis, 0, "I", admittedRoom},
        {cases::PersonalVisit, 1, "O", QStringLiteral("OPD")},
        {cases::WalkIn, 2, "O", QStringLiteral("OPD")},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.idNum);
        const QString reference = referenceOf(road.idNum);
        const QVector<Line> expected = pendingLines(reference);
        ASSERT_FALSE(expected.isEmpty());
        if (road.type == 2) {  // quantity and amount differ, so a swap of the two would show
            ASSERT_EQ(expected[0].qty, Quantity::fromWhole(2));
        }
        const QString hospNum =
            conn().query(QStringLiteral("SELECT HospNum FROM station.tbNurseCommunicationFile WHERE RequestNum = ?"), {reference})
                .text(0, 0);
        const auto master = conn().query(QStringLiteral("SELECT LastName, FirstName, Sex FROM patient_data.tbmaster "
                                                        "WHERE HospNum = ?"), {hospNum});

        const Shown seen = followRoad(reference, road.type, QString::fromLatin1(road.idNum));

        EXPECT_EQ(seen.last, master.text(0, 0));
        EXPECT_EQ(seen.first, master.text(0, 1));
        EXPECT_EQ(seen.male, master.text(0, 2) == QLatin1String("M"));
        // Exactly one of the two sex buttons can be changed.
        EXPECT_NE(seen.maleEnabled, seen.femaleEnabled);
        EXPECT_EQ(seen.hosp, hospNum);
        EXPECT_EQ(seen.adm, QString::fromLatin1(road.idNum));
        EXPECT_EQ(seen.room, road.room);
        EXPECT_EQ(seen.orNo, reference);
        EXPECT_TRUE(seen.doctor.contains(QStringLiteral(" ,"))) << seen.doctor.toStdString();
        EXPECT_FALSE(seen.age.isEmpty());
        // Only the walk-in's civil box is empty, since the code 7 set above has no text.
        if (road.type == 2)
            EXPECT_EQ(seen.civil, QString());
        else
            EXPECT_FALSE(seen.civil.isEmpty());

        const auto posted = ledger(reference);
        // The ledger holds exactly the pending lines, with codes, amounts and quantities carried
        // over in order.
        EXPECT_EQ(lines(posted), expected);
        for (int r = 0; r < posted.rowCount(); ++r) {
            EXPECT_EQ(posted.text(r, QStringLiteral("HospNum")), hospNum);
            EXPECT_EQ(posted.text(r, QStringLiteral("IdNum")), QString::fromLatin1(road.idNum));
            EXPECT_EQ(posted.text(r, QStringLiteral("PatientType")), QString::fromLatin1(road.patientType));
            EXPECT_EQ(posted.text(r, QStringLiteral("RoomID")), road.room);
            EXPECT_EQ(posted.text(r, QStringLiteral("DoctorID")), QString::fromLatin1(cases::DefaultPhysiatrist));
            EXPECT_EQ(posted.text(r, QStringLiteral("Source")), QStringLiteral("A"));
            EXPECT_EQ(posted.text(r, QStringLiteral("UserID")), QString::fromLatin1(cases::ChargeClerk));
        }
        // Posting marked every line, so nothing is left pending.
        EXPECT_TRUE(pendingLines(reference).isEmpty()) << "the communication is still pending";
    }
    // Each road logs opening, saving and closing the cash patient form, and the last road ends the
    // log.
    EXPECT_TRUE(logRemarks().endsWith(QStringLiteral("Open Cash Patient Form; Click Save; Exit Cash Patient Form; ")))
        << logRemarks().toStdString();
    // Every communication charged: the list opens with one blank, disabled row.
    cash::frmCashCom com;
    com.Form_Load();
    EXPECT_EQ(grid(com, "MSHFlexCashcom")->Rows(), 2);
    EXPECT_FALSE(grid(com, "MSHFlexCashcom")->isEnabled());
}

TEST_F(CashCommunications, TheDoctorSentIsTheOneTheWindowShowsNeverOneLeftByAnotherWindow)
{
    // The default physiatrist is made inactive and another doctor code is left in the shared
    // values. The window then shows no doctor, and the ledger line gets a null DoctorID, not the
    // leftover code.
    conn().exec(QStringLiteral("UPDATE build_file.tbCoDoctor SET Status = 'I' WHERE DoctorID = ?"),
                {QString::fromLatin1(cases::DefaultPhysiatrist)});
    Values().strDoctorCode = QString::fromLatin1(cases::Cardiologist);
    const QString reference = referenceOf(cases::WalkIn);
    const Shown seen = followRoad(reference, 2, QString::fromLatin1(cases::WalkIn));
    EXPECT_EQ(seen.doctor, QString());
    const auto posted = ledger(reference);
    ASSERT_EQ(posted.rowCount(), 1);
    EXPECT_TRUE(posted.isNull(0, QStringLiteral("DoctorID")));

    // A doctor chosen in the window is the one sent.
    const QString visit = referenceOf(cases::PersonalVisit);
    followRoad(visit, 1, QString::fromLatin1(cases::PersonalVisit), [&](cash::frmCash& w) {
        w.findChild<QLineEdit*>(QStringLiteral("txtHospital(2)"))->setText(QString::fromLatin1(cases::SecondPhysiatrist));
        // 13 is the Enter key code. The handler looks up the typed code and makes it the window's
        // doctor.
        int enter = 13;
        w.txtHospital_KeyPress(2, enter);
        EXPECT_EQ(w.DoctorCode(), QString::fromLatin1(cases::SecondPhysiatrist));
        w.cmdSave_Click();
    });
    EXPECT_EQ(ledger(visit).text(0, QStringLiteral("DoctorID")), QString::fromLatin1(cases::SecondPhysiatrist));
}

TEST_F(CashCommunications, AFailureAtTheSecondRowLeavesNothingPostedAndTheWindowOpen)
{
    const QString reference = referenceOf(cases::CashBasis);
    ASSERT_EQ(pendingLines(reference).size(), 2);
    // The code of the second pending line, which the first failure marks as already charged.
    const QString second = pendingLines(reference)[1].code;
    const struct {
        const char* what;
        std::function<void(cash::frmCash&)> inject;
    } failures[] = {
        {"the second line charged by another workstation meanwhile",
         [&](cash::frmCash&) {
             // Marking the second line makes the save find it charged by another workstation
             // partway through.
             conn().exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'X' "
                                        "WHERE RequestNum = ? AND ItemID = ?"), {reference, second});
         }},
        {"the second row's amount refused by the ledger",
         [&](cash::frmCash& w) { grid(w, "MSHFlexPosted")->setTextMatrix(2, 5, QStringLiteral("0.00")); }},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        // The charge entry is filled directly instead of through the road, so each failure can be
        // injected before saving.
        cash::CashPatientFill fill;
        fill.HospNum = QStringLiteral("0000013");
        fill.IdNum = QString::fromLatin1(cases::CashBasis);
        fill.Room = QStringLiteral("A101");
        fill.Reference = reference;
        fill.PatientType = QStringLiteral("I");
        cash::frmCash w;
        w.Fill(fill);
        w.show();
        f.inject(w);
        script->answer(MsgBoxResult::OK);
        w.cmdSave_Click();
        EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
        EXPECT_TRUE(script->lastText().startsWith(QStringLiteral("The charges were not saved"))) << script->lastText().toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(ledger(reference).rowCount(), 0);
        // The ledger is empty and the first line is still pending, so the first row's posting was
        // undone along with the second's failure.
        EXPECT_EQ(pendingLines(reference).first().code, QStringLiteral("1001")) << "the first line was marked";
        // Every line is made pending again so the next case starts from the same rows.
        conn().exec(QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = '' WHERE RequestNum = ?"),
                    {reference});
        w.close();
    }
    // Neither failed save logged a Save click.
    EXPECT_FALSE(logRemarks().contains(QStringLiteral("Click Save; ")));
}

TEST_F(CashCommunications, ACommunicationWithNothingToPostIsRefusedAndTheWindowStaysOpen)
{
    const QString reference = referenceOf(cases::PersonalVisit);
    // The visit's communication is posted once through the road, leaving one ledger line.
    followRoad(reference, 1, QString::fromLatin1(cases::PersonalVisit));
    ASSERT_EQ(ledger(reference).rowCount(), 1);
    // The same communication again (a second window opened before the
    // first saved would have its rows; this one finds none).
    cash::CashPatientFill fill;
    fill.HospNum = ledger(reference).text(0, QStringLiteral("HospNum"));
    fill.IdNum = QString::fromLatin1(cases::PersonalVisit);
    fill.Reference = reference;
    fill.PatientType = QStringLiteral("O");
    cash::frmCash w;
    w.Fill(fill);
    w.show();
    script->answer(MsgBoxResult::OK);
    // The window finds no pending rows, so the save is refused as blank, and the count below shows
    // the ledger unchanged.
    w.cmdSave_Click();
    EXPECT_EQ(script->lastText(), QStringLiteral("Can't Save Blank transactions !"));
    EXPECT_EQ(script->last()->title, QStringLiteral("Message"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(ledger(reference).rowCount(), 1);
    w.close();
}

TEST_F(CashCommunications, APatientThatCannotBeLoadedIsRefusedAndTheListStaysOpen)
{
    const struct {
        int type;
        const char* name;
        // The grid cell overwritten with a number that names no patient: column 2 for in- and
        // out-patients, column 1 for the cash list.
        int col;  // the cell made to name nobody
    } cases_[] = {{0, "", 2}, {1, "", 2}, {2, "", 1}};
    for (const auto& c : cases_) {
        SCOPED_TRACE(c.type);
        cash::frmCashList list(QString::fromLatin1(c.name), QStringLiteral("PTC1"));
        list.show();
        list.findChild<QRadioButton*>(QStringLiteral("optType(%1)").arg(c.type))->setChecked(true);
        list.cmdSearch_Click();
        FlexGrid* g = grid(list, "MSHFlexCash");
        ASSERT_TRUE(g->isEnabled());
        g->setRow(1);
        // The picked row now names nobody, so loading the patient must fail.
        g->setTextMatrix(1, c.col, QStringLiteral("9999999"));
        script->answer(MsgBoxResult::OK);
        list.MSHFlexCash_DblClick();
        EXPECT_EQ(script->lastText(), QStringLiteral("No Records Found!"));
        EXPECT_TRUE(list.isVisible());
        list.close();
    }
}

TEST_F(CashCommunications, TheSearchUsesTheTypedTextAsTextAfterEachKey)
{
    // The name is changed so that AB matches exactly one communication.
    conn().exec(QStringLiteral("UPDATE patient_data.tbmaster SET LastName = 'ABAD' WHERE HospNum = '0000041'"));
    cash::frmCashCom com;
    com.show();
    auto* search = com.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    FlexGrid* g = grid(com, "MSHFlexCashcom");
    // Collects the name in column 2 of each row that has a request in column 1; a blank row adds
    // nothing.
    const auto names = [&] {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, 1).isEmpty())
                out << g->TextMatrix(r, 2);
        return out;
    };
    const int all = names().size();
    ASSERT_GE(all, 3);
    // The list is searched again after each key, with no button pressed.
    QTest::keyClicks(search, QStringLiteral("AB"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("ABAD, ERLINDA MORALES")});
    EXPECT_TRUE(g->isEnabled());
    // Percent, underscore and an apostrophe are taken as text. Each matches no name, and the
    // emptied grid is disabled.
    for (const char* typed : {"%", "_", "O'"}) {
        search->clear();
        QTest::keyClicks(search, QString::fromLatin1(typed));
        EXPECT_EQ(names(), QStringList()) << typed;
        EXPECT_FALSE(g->isEnabled());
    }
    search->clear();
    // A lower-case a finds exactly one name, so the search ignores case.
    QTest::keyClicks(search, QStringLiteral("a"));
    EXPECT_EQ(names().size(), 1);
}

TEST_F(CashCommunications, RegisterRerunsTheSearchAndListsASavedCashPatient)
{
    cash::frmCashList list(QStringLiteral("PAGTALUNAN"), QStringLiteral("PTC1"));
    list.show();
    list.findChild<QRadioButton*>(QStringLiteral("optType(2)"))->setChecked(true);
    FlexGrid* g = grid(list, "MSHFlexCash");
    // A cancelled registration still reruns the search with the text the box held.
    script->answerModal(QDialog::Rejected);
    list.cmdRegister_Click();
    EXPECT_EQ(g->TextMatrix(1, 2), QString::fromLatin1(cases::WalkIn)) << "the search ran with the box as it stood";

    list.findChild<QRadioButton*>(QStringLiteral("optType(0)"))->setChecked(true);
    // This registration fills last and first names and presses the first option button.
    script->answerModal([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtInfo(0)"))->setText(QStringLiteral("ZAMORA"));
        d.findChild<QLineEdit*>(QStringLiteral("txtInfo(1)"))->setText(QStringLiteral("LUZ"));
        d.findChild<QPushButton*>(QStringLiteral("cmdOption(0)"))->click();
        return d.result();
    });
    list.cmdRegister_Click();
    // After registering, the search box holds the new last name, the cash option is checked, and
    // the new patient leads the grid with a W id.
    EXPECT_EQ(list.findChild<QLineEdit*>(QStringLiteral("txtCash"))->text(), QStringLiteral("ZAMORA"));
    EXPECT_TRUE(list.findChild<QRadioButton*>(QStringLiteral("optType(2)"))->isChecked());
    EXPECT_TRUE(g->TextMatrix(1, 3).startsWith(QStringLiteral("ZAMORA, LUZ")));
    EXPECT_TRUE(g->TextMatrix(1, 2).startsWith(u'W'));
    list.close();
}

TEST(CashCivilStatus, CodesZeroToFiveHaveTheirTextAndAnyOtherNone)
{
    const struct {
        const char* code;
        const char* text;
    } table[] = {{"0", "CHILD"}, {"1", "SINGLE"}, {"2", "MARRIED"}, {"3", "WIDOW"}, {"4", "SEPARATED"},
                 {"5", "DIVORCED"}, {"7", ""}, {"", ""}, {"-1", ""}};
    for (const auto& c : table)
        EXPECT_EQ(cash::CashCivilStatusText(QString::fromLatin1(c.code)), QString::fromLatin1(c.text)) << c.code;
}

} // namespace
