// A doctor's code that names its doctor, in every window that picks a doctor
// by code and saves it: the requesting and referring doctors of the chart
// window and of the receivable entry, the professional fee's doctor, the cash
// assessment's physiatrist, the cash patient's and the older posting's
// doctor, the modalities sheet's and the certificate's physiatrist and the
// rehab note's doctor. Each window meets each case as a user or an opener
// brings it about, on a hospital of its own; the save stores the doctor of
// the code with the name shown, or is refused in words and stores nothing.
// The doctor a record already holds, in each form the program stores one (a
// code, the code 0 with a name typed by hand, none), is taken by the save
// over that record; and a doctor taken out of the build file at another
// workstation while the save waits for it is seen by the save.
#include "../results/results_support.h"
#include "cash/communications/frmCash.h"
#include "cash/frmAssessment.h"
#include "cash/frmCashWalkIn.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/older/frmList.h"
#include "charging/chart/older/frmPostCharges.h"
#include "charging/chart/older/frmValidate.h"
#include "charging/panel/ChargeEntryPanel.h"
#include "charging/panel/ChargeGrid.h"
#include "charging/panel/DoctorPickers.h"
#include "his/components/CodeSearch.h"
#include "his/components/CurrentUser.h"
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"
#include "his/db/Decimal.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "his/db/procedures/clinical_area/UserLogin.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/BilledPatientChoice.h"
#include "receivables/frmReceivableEntry.h"
#include "results/frmMedCert.h"
#include "results/frmTreatmentByModalities.h"
#include "results/notes/RehabNote.h"
#include "results/notes/frmRehabNotes_Qorin.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"
#include "shared/report/ReportService.h"
#include "testkit/AnyMessage.h"
#include "testkit/CashPatientPick.h"
#include "testkit/HeldChange.h"
#include "testkit/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <optional>

namespace {

using charging::panel::ChargeGridRow;
using his::db::Money;
using his::db::Quantity;
using platform::ui::DialogScript;
using shared::Values;
namespace cases = his::db::demo::cases;

const QString kLeonora = QStringLiteral("DR. LEONORA MAGSAYSAY");

// What a save stored of its doctor.
struct Stored {
    QString code;
    std::optional<QString> name;  // where the window stores the name too
};

ChargeGridRow procedure()
{
    ChargeGridRow r;
    r.Department = QStringLiteral("PT");
    r.Code = QStringLiteral("1001");
    r.Particular = QStringLiteral("HOT PACK");
    r.Quantity = Quantity::parse(QStringLiteral("1"));
    r.Amount = Money::parse(QStringLiteral("450.00"));
    r.Price = r.Amount;
    return r;
}

// The user types `text` over what a box holds.
void typeOver(QLineEdit* box, const QString& text)
{
    // Focus and a full selection make the keys that follow replace the whole text instead of
    // adding to it.
    box->setFocus();
    box->selectAll();
    // An empty text types no key at all, so Delete is pressed to clear the selection; without it
    // the old text would stay in the box.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// Return ends every pick of a code; the case of a code changed "without Enter" types the new code
// but never calls this.
void enter(QLineEdit* box) { QTest::keyClick(box, Qt::Key_Return); }

// One window that picks a doctor, as a user meets it.
class Host {
public:
    // The virtual destructor lets the fixture's std::unique_ptr<Host> destroy the derived host,
    // and with it the window that host owns.
    virtual ~Host() = default;
    // The window, open on a patient with a line to save.
    virtual void open() = 0;
    // The boxes of the doctor: its code (none where the window keeps the code
    // itself) and its name.
    virtual QLineEdit* codeBox() = 0;
    // The test reads this box's text just before every save it runs, so each host has to return a
    // box here.
    virtual QLineEdit* nameBox() = 0;
    // A window without a code box that takes a doctor typed by hand: the
    // name typed into its box is posted under the code "0".
    virtual bool takesTyped() { return false; }
    // The user chooses the doctor of the code the window's way.
    virtual void pick(const QString& code) = 0;
    // An opener hands the window a doctor; false where none does.
    virtual bool hand(const QString& code, const QString& name) { return false; }
    // The save is run the window's way; for some hosts it is more than one click.
    virtual void save() = 0;
    // What the save stored; nothing when it stored nothing.
    virtual std::optional<Stored> stored() = 0;
};

// Each test gets ResultsDb's database; SetUp points the program-wide values at this test's
// connection and search objects before any window is made.
class Fixture : public results_test::ResultsDb {
protected:
    void SetUp() override
    {
        ResultsDb::SetUp();
        // Values() is program-wide; the code search and patient search set here are reached
        // through it, so they have to be in place before a host opens its window.
        auto& v = Values();
        search2 = std::make_unique<his::components::CodeSearch>(&conn());
        v.objCodeSearch2 = search2.get();
        QString server;
        // The server name is only an out value of InitConnection and is not read again; if the
        // connection fails, the ASSERT ends SetUp and the test body does not run.
        ASSERT_TRUE(patients.InitConnection(conn(), server));
        v.objPatientSearch = &patients;
        // No access code is asked and nothing goes to a printer.
        v.blnIsAllowValidate = false;
        v.blnIsAllowDiagnosis = false;
        v.blnIsDirectPrint = false;
        // A fresh message catcher is made for each test, after the access and printing switches
        // are set.
        anyMessage = std::make_unique<testkit::AnyMessage>();
    }
    void TearDown() override
    {
        // Teardown runs in reverse order of dependence: the window goes first, while the code
        // search it reaches through a raw pointer in Values still exists, and the database goes
        // last.
        host.reset();
        anyMessage.reset();
        search2.reset();
        ResultsDb::TearDown();
    }

    std::unique_ptr<his::components::CodeSearch> search2;
    his::components::PatientSearch patients;
    std::unique_ptr<testkit::AnyMessage> anyMessage;
    std::unique_ptr<Host> host;
};

// The chart, receivable and older posting contexts need the hospital number that goes with a
// case's admission id; scalar takes the first column of the first row.
QString hospNumOf(his::db::Connection& c, const QString& idNum)
{
    return c.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ?"), {idNum}).toString();
}

// COALESCE turns an empty table into 0, so a later "> 0" takes every row. For example, with
// MAX(ChargeID) at 1200, only this save's rows are above the mark. The table and key are pasted
// into the text, not bound, so only the constant names this file passes go through here.
long long lastId(his::db::Connection& c, const char* table, const char* key)
{
    return c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(QLatin1String(key), QLatin1String(table)))
        .toLongLong();
}

// ---- the chart window and the receivable entry (the panel's pickers)

class PanelHost : public Host {
public:
    // One class serves both doctors of the panel; m_referring chooses the pair of boxes, the hand
    // road and the table stored() reads.
    PanelHost(his::db::Connection& conn, bool referring) : m_conn(conn), m_referring(referring) {}

    // The panel's boxes are found by object name; box() returns null where no child has that name.
    QLineEdit* codeBox() override { return box(m_referring ? "txtReferringDocID" : "txtDoctorID"); }
    QLineEdit* nameBox() override { return box(m_referring ? "txtReferringDoc" : "txtDoctor"); }
    void pick(const QString& code) override
    {
        typeOver(codeBox(), code);
        enter(codeBox());
    }
    // Only the requesting doctor has an opener that hands one over; false for the referring doctor
    // is what makes that column "-" in the table.
    bool hand(const QString& code, const QString& name) override
    {
        if (m_referring)
            return false;
        panel().doctors().SetRequestingDoctor(code, name);  // as a ward request hands its doctor over
        return true;
    }
    // The rows above the mark taken in ready() are this save's, read in ChargeID order with the
    // first one used. The requesting doctor is that charge's DoctorID and DoctorName. The
    // referring doctor is read from the logbook row of the charge's slip, as a code only, so no
    // name is compared.
    std::optional<Stored> stored() override
    {
        const auto rows = m_conn.query(QStringLiteral("SELECT ChargeSlip, DoctorID, DoctorName FROM billing.tbBillCharges "
                                                      "WHERE ChargeID > ? ORDER BY ChargeID"),
                                       {m_lastCharge});
        if (rows.isEmpty())
            return std::nullopt;
        if (!m_referring)
            return Stored{rows.text(0, QStringLiteral("DoctorID")), rows.text(0, QStringLiteral("DoctorName"))};
        return Stored{m_conn.scalar(QStringLiteral("SELECT ReferringDocID FROM clinical_area.tbptlogbook WHERE refnum = ?"),
                                    {rows.text(0, QStringLiteral("ChargeSlip"))})
                          .toString(),
                      std::nullopt};
    }
    QLineEdit* box(const char* name) { return window().findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // The chart and the receivable entry supply the window and the panel.
    virtual QWidget& window() = 0;
    virtual charging::panel::ChargeEntryPanel& panel() = 0;

protected:
    // The line to save and, where the referring doctor is the one of the
    // cases, a requesting doctor.
    void ready()
    {
        // The procedure goes into grid row 1 as the one line the save posts.
        panel().grid().SetGridRow(1, procedure());
        if (m_referring) {
            typeOver(box("txtDoctorID"), QStringLiteral("301"));
            enter(box("txtDoctorID"));
        }
        // The mark is taken after the line and any requesting doctor are in place but before the
        // save, so stored() sees only rows the save wrote.
        m_lastCharge = lastId(m_conn, "billing.tbBillCharges", "ChargeID");
    }

    his::db::Connection& m_conn;
    bool m_referring;
    long long m_lastCharge = 0;
};

class ChartHost : public PanelHost {
public:
    using PanelHost::PanelHost;
    // The chart opens on the open ward case as an inpatient ("I").
    void open() override
    {
        charging::chart::PatientChartContext c;
        c.IdNum = QString::fromLatin1(cases::OpenWardA);
        c.HospNum = hospNumOf(m_conn, c.IdNum);
        c.PatientType = QStringLiteral("I");
        m_chart = std::make_unique<charging::chart::frmFinal>(c);
        // Form_Load and then Timer1_Timer are called directly and in that order; the save buttons
        // are enabled only after ready() has put the line in.
        m_chart->Form_Load();
        m_chart->Timer1_Timer();
        m_chart->show();
        ready();
        m_chart->EnableSaveButtons();
    }
    void save() override { m_chart->cmdSave_Click(); }
    QWidget& window() override { return *m_chart; }
    charging::panel::ChargeEntryPanel& panel() override { return *m_chart->panel; }

private:
    std::unique_ptr<charging::chart::frmFinal> m_chart;
};

class ReceivableHost : public PanelHost {
public:
    using PanelHost::PanelHost;
    // The receivable entry opens on the billed case with late charges, through the same choice of
    // billed patient its list makes, with "A" as the choice.
    void open() override
    {
        const QString billed = QString::fromLatin1(cases::BilledLateCharges);
        charging::chart::BilledPatientRow row;
        row.HospNum = hospNumOf(m_conn, billed);
        row.IdNum = billed;
        row.LastName = QStringLiteral("DELA CRUZ");
        row.FirstName = QStringLiteral("JUAN");
        row.Room = QStringLiteral("401");
        row.Age = QStringLiteral("40");
        m_entry = std::make_unique<receivables::frmReceivableEntry>();
        m_entry->setIdNum(billed);
        // std::get throws bad_variant_access if the choice yields anything other than a
        // ReceivablePatient, which fails the test. The patient is put before Form_Load runs.
        m_entry->PutPatient(
            std::get<receivables::ReceivablePatient>(receivables::ChooseBilledPatient(m_conn, row, QStringLiteral("A"))));
        m_entry->Form_Load();
        m_entry->show();
        ready();
        m_entry->EnableSaveButtons();
    }
    void save() override { m_entry->cmdSave_Click(); }
    QWidget& window() override { return *m_entry; }
    charging::panel::ChargeEntryPanel& panel() override { return m_entry->panel(); }

private:
    std::unique_ptr<receivables::frmReceivableEntry> m_entry;
};

// The chart window's professional fee: its OK adds the fee row.
class FeeHost : public Host {
public:
    // The fee's boxes live on the chart, so the fee host wraps a ChartHost for the requesting
    // doctor and reaches every box and button through it.
    explicit FeeHost(his::db::Connection& conn) : m_conn(conn), m_chart(conn, false) {}
    void open() override { m_chart.open(); }
    QLineEdit* codeBox() override { return m_chart.box("txtPFID"); }
    QLineEdit* nameBox() override { return m_chart.box("txtPF"); }
    void pick(const QString& code) override
    {
        typeOver(codeBox(), code);
        enter(codeBox());
    }
    // The fee's OK adds its row; the chart's save posts it, with the
    // requesting doctor the charges need.
    void save() override
    {
        // A fee of 500 is typed before OK, so OK has an amount to add as the fee row.
        typeOver(m_chart.box("txtProfFee"), QStringLiteral("500"));
        m_chart.window().findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
        // The mark is taken after OK, which only adds a grid row, and before the chart's save,
        // which posts it.
        m_before = lastId(m_conn, "billing.tbBillCharges", "ChargeID");
        // Code 301 fills in the requesting doctor without touching the fee's own code and name
        // boxes.
        typeOver(m_chart.box("txtDoctorID"), QStringLiteral("301"));
        enter(m_chart.box("txtDoctorID"));
        m_chart.save();
    }
    // The fee's row is the one posted with RevenueID 'MD': its ItemID is the fee doctor's code and
    // its Description is the name compared with txtPF. For example, a pick of 295 must give ItemID
    // 295 and a Description equal to the name shown.
    std::optional<Stored> stored() override
    {
        const auto rows = m_conn.query(QStringLiteral("SELECT ItemID, Description FROM billing.tbBillCharges "
                                                      "WHERE ChargeID > ? AND RevenueID = 'MD'"),
                                       {m_before});
        if (rows.isEmpty())
            return std::nullopt;
        return Stored{rows.text(0, 0), rows.text(0, 1)};
    }

private:
    his::db::Connection& m_conn;
    ChartHost m_chart;
    long long m_before = 0;
};

// ---- the cash windows

class AssessmentHost : public Host {
public:
    explicit AssessmentHost(his::db::Connection& conn) : m_conn(conn) {}
    // The assessment opens on the walk-in case, found through the search dialog, with one
    // procedure line.
    void open() override
    {
        m_w = std::make_unique<cash::frmAssessment>();
        m_w->show();
        // Radio button optType(2) is checked before the search, so the search runs with that
        // choice.
        m_w->findChild<QRadioButton*>(QStringLiteral("optType(2)"))->setChecked(true);
        // The answer to the patient dialog is queued before cmdSearch_Click, the call that shows
        // the dialog; queued after it, the modal would have no answer.
        DialogScript::current()->answerModal(testkit::PickCashPatient(QString::fromLatin1(cases::WalkIn)));
        m_w->cmdSearch_Click();
        m_w->panel().grid().SetGridRow(1, procedure());
        // The walk-in's existing assessment numbers are kept, so stored() can tell this save's
        // assessment apart from earlier ones.
        m_before = lines();
    }
    // The assessment has no code box: the doctor is typed into txtInfo(1), and takesTyped() marks
    // it as taking a doctor typed by hand.
    QLineEdit* codeBox() override { return nullptr; }
    QLineEdit* nameBox() override { return m_w->findChild<QLineEdit*>(QStringLiteral("txtInfo(1)")); }
    bool takesTyped() override { return true; }
    void pick(const QString& code) override
    {
        typeOver(nameBox(), code);
        enter(nameBox());
    }
    // The patient is put again with the same hospital number, id, name from txtInfo(0) and room
    // class, but with the handed doctor's code and name. The procedure line is then set again, so
    // the save has a line to post.
    bool hand(const QString& code, const QString& name) override
    {
        const auto& c = m_w->Context();
        m_w->PutPatient({c.HospNum, c.IdNum, m_w->findChild<QLineEdit*>(QStringLiteral("txtInfo(0)"))->text(), code, name,
                         c.RoomClass});
        m_w->panel().grid().SetGridRow(1, procedure());
        return true;
    }
    void save() override { m_w->cmdSave_Click(); }
    // The first assessment of the walk-in that is not in the list kept at open() is this save's;
    // only its DoctorID is returned, with no name to compare.
    std::optional<Stored> stored() override
    {
        const auto rows = m_conn.query(QStringLiteral("SELECT assessnum, DoctorID FROM billing.tbcashassessment WHERE IdNum = ?"),
                                       {QString::fromLatin1(cases::WalkIn)});
        for (int r = 0; r < rows.rowCount(); ++r)
            if (!m_before.contains(rows.text(r, 0)))
                return Stored{rows.text(r, 1), std::nullopt};
        return std::nullopt;
    }

private:
    // Every assessment number the walk-in holds at the moment of the call.
    QStringList lines()
    {
        QStringList out;
        const auto rows = m_conn.query(QStringLiteral("SELECT assessnum FROM billing.tbcashassessment WHERE IdNum = ?"),
                                       {QString::fromLatin1(cases::WalkIn)});
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, 0);
        return out;
    }
    his::db::Connection& m_conn;
    std::unique_ptr<cash::frmAssessment> m_w;
    QStringList m_before;
};

// A cash patient's communication, charged from the charge entry.
class CashPatientHost : public Host {
public:
    explicit CashPatientHost(his::db::Connection& conn) : m_conn(conn) {}
    // The cash patient window is filled from the personal visit case as an outpatient.
    void open() override
    {
        const QString visit = QString::fromLatin1(cases::PersonalVisit);
        m_fill.IdNum = visit;
        m_fill.HospNum =
            m_conn.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbOutPatient WHERE IdNum = ?"), {visit}).toString();
        m_fill.Room = QStringLiteral("OPD");
        // The reference is the lowest cash communication request of the visit; stored() looks for
        // the charge whose slip equals this same reference.
        m_fill.Reference = m_conn
                               .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbNurseCommunicationFile "
                                                      "WHERE IdNum = ? AND IsCash = 1"),
                                       {visit})
                               .toString();
        m_fill.PatientType = QStringLiteral("O");
        // The list's default doctor.
        m_fill.DoctorCode = QString::fromLatin1(cases::DefaultPhysiatrist);
        m_fill.DoctorName = QStringLiteral("MAGSAYSAY, LEONORA UY");
        m_w = std::make_unique<cash::frmCash>();
        m_w->Fill(m_fill);
        m_w->show();
    }
    QLineEdit* codeBox() override { return nullptr; }
    QLineEdit* nameBox() override { return m_w->findChild<QLineEdit*>(QStringLiteral("txtHospital(2)")); }
    void pick(const QString& code) override
    {
        typeOver(nameBox(), code);
        enter(nameBox());
    }
    // The handed doctor replaces the one in the kept fill, and the window is filled again with the
    // same patient and reference.
    bool hand(const QString& code, const QString& name) override
    {
        m_fill.DoctorCode = code;
        m_fill.DoctorName = name;
        m_w->Fill(m_fill);
        return true;
    }
    void save() override { m_w->cmdSave_Click(); }
    // The charge posted under the reference holds the doctor. A name is returned only when the
    // code is "0", so for a code such as 295 only the code is compared.
    std::optional<Stored> stored() override
    {
        const auto rows = m_conn.query(
            QStringLiteral("SELECT DoctorID, DoctorName FROM billing.tbBillCharges WHERE ChargeSlip = ?"), {m_fill.Reference});
        if (rows.isEmpty())
            return std::nullopt;
        // The name is kept with a doctor typed by hand.
        const QString code = rows.text(0, 0);
        return Stored{code, code == QLatin1String("0") ? std::optional<QString>(rows.text(0, 1)) : std::nullopt};
    }

private:
    his::db::Connection& m_conn;
    cash::CashPatientFill m_fill;
    std::unique_ptr<cash::frmCash> m_w;
};

// ---- the older posting window

class OlderPostingHost : public Host {
public:
    // The older posting window opens on the second open ward case with one examination line,
    // chosen the way a user would through its two dialogs.
    explicit OlderPostingHost(his::db::Connection& conn) : m_conn(conn) {}
    void open() override
    {
        charging::chart::PostChargesContext c;
        c.InPatient = true;
        c.Connection = &m_conn;
        // Both employee codes are set to "0001".
        c.EmployeeCode = QStringLiteral("0001");
        c.LogEmployeeCode = QStringLiteral("0001");
        m_w = std::make_unique<charging::chart::frmPostCharges>(c);
        m_w->show();
        // The patient, chosen in its list by hospital number.
        const QString idNum = QString::fromLatin1(cases::OpenWardC);
        const QString hospNum = hospNumOf(m_conn, idNum);
        // The answer for the patient list is queued before FindPatient shows it. It searches by
        // hospital number and selects the row whose column 2 is the case's id. The loop does not
        // stop at a match, so the last matching row is the one selected; the scan starts at row 1.
        DialogScript::current()->answerModal([idNum, hospNum](QDialog& d) {
            auto& list = static_cast<charging::chart::frmList&>(d);
            list.cboSearchBy->setEditText(QStringLiteral("Hospital Number"));
            list.txtName->setText(hospNum);
            for (int r = 1; r < list.mshflexList->Rows(); ++r)
                if (list.mshflexList->TextMatrix(r, 2) == idNum)
                    list.mshflexList->setRow(r);
            list.mshflexList_Click();
            return list.result();
        });
        m_w->FindPatient();
        // One examination, through the quantity and price dialog.
        for (int r = 1; r < m_w->mshflexExam->Rows(); ++r)
            if (m_w->mshflexExam->TextMatrix(r, 1) == QLatin1String("1001"))
                m_w->mshflexExam->setRow(r);
        // The quantity and price dialog is answered with quantity 1; the answer is queued before
        // cmdOption_Click(0), which shows that dialog.
        DialogScript::current()->answerModal([](QDialog& d) {
            auto& dialog = static_cast<charging::chart::frmValidate&>(d);
            dialog.txtQTY->setText(QStringLiteral("1"));
            dialog.cmdOption_Click();
            return dialog.result();
        });
        m_w->cmdOption_Click(0);
    }
    QLineEdit* codeBox() override { return nullptr; }
    QLineEdit* nameBox() override { return m_w->txtHospital[2]; }
    void pick(const QString& code) override
    {
        typeOver(nameBox(), code);
        enter(nameBox());
    }
    void save() override { m_w->cmdSave_Click(); }
    // An empty last charge slip means the save posted nothing; otherwise the DoctorID of that
    // slip's charge is the stored code.
    std::optional<Stored> stored() override
    {
        if (m_w->lastChargeSlip().isEmpty())
            return std::nullopt;
        return Stored{m_conn.scalar(QStringLiteral("SELECT DoctorID FROM billing.tbBillCharges WHERE ChargeSlip = ?"),
                                    {m_w->lastChargeSlip()})
                          .toString(),
                      std::nullopt};
    }

private:
    his::db::Connection& m_conn;
    std::unique_ptr<charging::chart::frmPostCharges> m_w;
};

// ---- the results

class ModalitiesHost : public Host {
public:
    explicit ModalitiesHost(his::db::Connection& conn) : m_conn(conn) {}
    // The modalities sheet is started new on the second open ward case, with today's start and
    // treatment dates and the first result ticked, so the save has a tick to store.
    void open() override
    {
        m_w = std::make_unique<results::frmTreatmentByModalities>();
        // The id is set before Form_Load.
        m_w->setIdNum(idNum());
        m_w->Form_Load();
        m_w->show();
        m_w->cmdNew_Click();
        m_w->dtStart->setDate(QDate::currentDate());
        m_w->dtTreatmentDate->setDate(QDate::currentDate());
        m_w->chkResult[0]->setChecked(true);
    }
    QLineEdit* codeBox() override { return m_w->txtDoctorID; }
    QLineEdit* nameBox() override { return m_w->txtDoctor; }
    void pick(const QString& code) override
    {
        typeOver(codeBox(), code);
        enter(codeBox());
    }
    // The physiatrist stored with the patient's earlier sheets.
    bool hand(const QString& code, const QString& name) override
    {
        m_conn.exec(QStringLiteral("UPDATE clinical_area.tbPTByModDetails SET DoctorID = ?, Doctor = ? WHERE IdNum = ?"),
                    {code, name, idNum()});
        open();
        return true;
    }
    void save() override { m_w->cmdSave_Click(); }
    // A save counts only if a treatment row for today exists; the stored doctor is then read from
    // the patient's details, both code and name.
    std::optional<Stored> stored() override
    {
        // The date's ticks and the physiatrist are saved together.
        if (m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTTreatmentByMod WHERE IdNum = ? AND "
                                         "TreatmentDate = ?"),
                          {idNum(), QDate::currentDate()})
                .toInt()
            == 0)
            return std::nullopt;
        const auto details = his::db::clinical_area::TreatmentByModDetails(m_conn, idNum());
        return Stored{details->DoctorID, details->Doctor};
    }

private:
    static QString idNum() { return QString::fromLatin1(cases::OpenWardB); }
    his::db::Connection& m_conn;
    std::unique_ptr<results::frmTreatmentByModalities> m_w;
};

class CertificateHost : public Host {
public:
    explicit CertificateHost(his::db::Connection& conn) : m_conn(conn) {}
    // The certificate counts every row of its table before the save; stored() reports a save only
    // if that count has grown.
    void open() override
    {
        m_w = std::make_unique<results::frmMedCert>();
        m_w->show();
        m_before = count();
    }
    QLineEdit* codeBox() override { return nullptr; }
    QLineEdit* nameBox() override { return m_w->txtPhysiatrist; }
    bool takesTyped() override { return true; }
    void pick(const QString& code) override
    {
        typeOver(nameBox(), code);
        enter(nameBox());
    }
    void save() override { m_w->cmdSave_Click(); }
    std::optional<Stored> stored() override
    {
        // The row is read by the window's own request number, which gives both the physiatrist's
        // code and the name compared with the one shown.
        if (count() == m_before)
            return std::nullopt;
        const auto row = m_conn.query(QStringLiteral("SELECT Physiatrist, PhysiatristName FROM clinical_area.tbPTMedCert "
                                                     "WHERE requestnum = ?"),
                                      {m_w->PatRequestNum()});
        return Stored{row.text(0, 0), row.text(0, 1)};
    }

private:
    int count() { return m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTMedCert")).toInt(); }
    his::db::Connection& m_conn;
    std::unique_ptr<results::frmMedCert> m_w;
    int m_before = 0;
};

// The note of the demo's waiting request PT5015, as the result-entry list
// opens it. The doctor its record holds is its charge's: the logbook's code
// and, for a doctor typed by hand, the name posted on the ledger.
class RehabNoteHost : public Host {
public:
    explicit RehabNoteHost(his::db::Connection& conn) : m_conn(conn) {}
    // The note is opened from the context read out of the patient search procedure.
    void open() override { show(note()); }
    QLineEdit* codeBox() override { return nullptr; }
    QLineEdit* nameBox() override { return m_w->findChild<QLineEdit*>(QStringLiteral("txtHospital(2)")); }
    void pick(const QString& code) override
    {
        typeOver(nameBox(), code);
        enter(nameBox());
    }
    // An empty code or name is written as a typed null string rather than as an empty text, so
    // "the record holds no doctor" leaves both columns null; hand("0", "DR. FREE TYPED") writes 0
    // and that name. The logbook and the charge are changed first, and then the note is opened
    // again so it reads them.
    bool hand(const QString& code, const QString& name) override
    {
        const QVariant doctor = code.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(code);
        m_conn.exec(QStringLiteral("UPDATE clinical_area.tbptlogbook SET DoctorID = ? WHERE requestnum = 'PT5015'"), {doctor});
        m_conn.exec(QStringLiteral("UPDATE billing.tbBillCharges SET DoctorID = ?, DoctorName = ? "
                                   "WHERE ChargeSlip = 'C1005P' AND RequestNum = 'PT5015'"),
                    {doctor, name.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(name)});
        open();
        return true;
    }
    void save() override { m_w->cmdSave_Click(); }
    // The note's doctor, with the name the note is shown with when it is
    // read again.
    std::optional<Stored> stored() override
    {
        // saved() is the window's own report; when it is false, nothing is read from the table.
        if (!m_w->saved())
            return std::nullopt;
        // The name comes from note() read again after the save, so the comparison is with the name
        // the note shows when it is opened later, not with the box.
        return Stored{m_conn.scalar(QStringLiteral("SELECT DoctorID FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?"),
                                    {QStringLiteral("PT5015")})
                          .toString(),
                      note().doctorName};
    }

private:
    // The context is made from row 0 of the search procedure's result, with the fixed arguments of
    // this one request.
    results::RehabNoteContext note()
    {
        return results::RehabNoteContext::fromRow(
            his::db::clinical_area::sp_Search_PTPatientInfo(m_conn, QStringLiteral("0000006"), QStringLiteral("100006"),
                                                            QStringLiteral("C1005P"), QStringLiteral("PT5015"),
                                                            QStringLiteral("1014")),
            0);
    }
    void show(const results::RehabNoteContext& n)
    {
        // Each call makes a new window, and the previous one is destroyed when m_w is replaced.
        m_w = std::make_unique<results::frmRehabNotes_Qorin>();
        m_w->setNote(n);
        m_w->show();
    }
    his::db::Connection& m_conn;
    std::unique_ptr<results::frmRehabNotes_Qorin> m_w;
};

// ---- the table

enum HostId {
    ChartRequesting,
    ChartReferring,
    ReceivableRequesting,
    ReceivableReferring,
    ChartFee,
    AssessmentPhysiatrist,
    CashPatientDoctor,
    OlderPostingDoctor,
    ModalitiesPhysiatrist,
    CertificatePhysiatrist,
    RehabNoteDoctor,
    kHosts
};
// The names go into the test names through cellName().
const char* const kHostNames[kHosts] = {
    "chart, requesting doctor",     "chart, referring doctor",  "receivable entry, requesting doctor",
    "receivable entry, referring doctor", "chart, professional fee", "cash assessment, physiatrist",
    "cash patient, doctor",         "older posting, doctor",    "modalities sheet, physiatrist",
    "medical certificate, physiatrist", "rehab note, doctor",
};
// How each window names its doctor in its refusals.
const char* const kTitles[kHosts] = {
    "requesting doctor", "referring doctor", "requesting doctor", "referring doctor", "doctor of the Professional Fee",
    "physiatrist",       "doctor",           "doctor",            "physiatrist",      "physiatrist",
    "doctor",
};

// Each id maps to its host; the two panel windows appear twice, once per doctor. Ids outside the
// enum get nullptr, which everyCell() never produces.
std::unique_ptr<Host> makeHost(int id, his::db::Connection& conn)
{
    switch (id) {
    case ChartRequesting: return std::make_unique<ChartHost>(conn, false);
    case ChartReferring: return std::make_unique<ChartHost>(conn, true);
    case ReceivableRequesting: return std::make_unique<ReceivableHost>(conn, false);
    case ReceivableReferring: return std::make_unique<ReceivableHost>(conn, true);
    case ChartFee: return std::make_unique<FeeHost>(conn);
    case AssessmentPhysiatrist: return std::make_unique<AssessmentHost>(conn);
    case CashPatientDoctor: return std::make_unique<CashPatientHost>(conn);
    case OlderPostingDoctor: return std::make_unique<OlderPostingHost>(conn);
    case ModalitiesPhysiatrist: return std::make_unique<ModalitiesHost>(conn);
    case CertificatePhysiatrist: return std::make_unique<CertificateHost>(conn);
    case RehabNoteDoctor: return std::make_unique<RehabNoteHost>(conn);
    }
    return nullptr;
}

// What a case comes to in a window: "=CODE" saved under CODE (with the name
// shown, where the window stores it); "!TEXT" refused with a message that
// begins with TEXT, nothing stored; "-" the window has no such road.
// "%s" stands for the window's title of the doctor.
// The hospital a case runs on: this workstation's connection, and another
// workstation's change held open while the save runs into it.
struct World {
    // conn is this workstation's connection; setting is the text another workstation uses to
    // connect, and held stays null unless a case makes a held change.
    his::db::Connection& conn;
    QString setting;
    std::unique_ptr<testkit::HeldChange> held;
};

// A case's expected array is indexed by HostId, with one entry for each window.
struct Case {
    const char* name;
    // The user's or the opener's steps; false where the window has no way to
    // take them.
    std::function<bool(Host&, World&)> steps;
    std::array<const char*, kHosts> expected;
};

// Every window refuses a doctor the build file no longer holds.
constexpr std::array<const char*, kHosts> kNoDoctorOf295 = {
    "!The %s's code 295 names no doctor.", "!The %s's code 295 names no doctor.", "!The %s's code 295 names no doctor.",
    "!The %s's code 295 names no doctor.", "!The %s's code 295 names no doctor.", "!The %s's code 295 names no doctor.",
    "!The %s's code 295 names no doctor.", "!The %s's code 295 names no doctor.", "!The %s's code 295 names no doctor.",
    "!The %s's code 295 names no doctor.", "!The %s's code 295 names no doctor."};

const Case kCases[] = {
    {"a code that names its doctor",
     [](Host& h, World&) {
         // Every host can pick 295, so every cell of this case expects it saved.
         h.pick(QStringLiteral("295"));
         return true;
     },
     {"=295", "=295", "=295", "=295", "=295", "=295", "=295", "=295", "=295", "=295", "=295"}},
    {"a 9 typed after it: a code that names no doctor",
     [](Host& h, World&) {
         // Only hosts with a code box can have a digit added to it; the others return false, and
         // their cells are "-".
         if (!h.codeBox())
             return false;
         h.pick(QStringLiteral("295"));
         // end(false) moves the cursor to the end without selecting, so the 9 is added to the
         // code, 295 becoming 2959. No Enter follows.
         h.codeBox()->end(false);
         QTest::keyClicks(h.codeBox(), QStringLiteral("9"));
         return true;
     },
     {"!The %s's code 2959 names no doctor.", "!The %s's code 2959 names no doctor.",
      "!The %s's code 2959 names no doctor.", "!The %s's code 2959 names no doctor.",
      "!The %s's code 2959 names no doctor.", "-", "-", "-", "!The %s's code 2959 names no doctor.", "-", "-"}},
    {"an opener hands over a code that names no doctor, with a doctor's name",
     [](Host& h, World&) { return h.hand(QStringLiteral("2959"), kLeonora); },
     {"!The %s's code 2959 names no doctor.", "-", "!The %s's code 2959 names no doctor.", "-", "-",
      "!The %s's code 2959 names no doctor.", "!The %s's code 2959 names no doctor.", "-",
      "!The %s's code 2959 names no doctor.", "-", "!The %s's code 2959 names no doctor."}},
    {"0 and a name typed by hand",
     [](Host& h, World&) {
         // Where there is a code box, 0 is entered first; the name is then typed without Enter in
         // every window.
         if (h.codeBox()) {
             typeOver(h.codeBox(), QStringLiteral("0"));
             enter(h.codeBox());
         }
         typeOver(h.nameBox(), QStringLiteral("DR. JUAN O'HARA"));
         return true;
     },
     {"=0", "=0", "=0", "=0", "!The %s's code 0 names no doctor.", "=0", "!The %s shown, \"DR. JUAN O'HARA\",",
      "!The %s shown, \"DR. JUAN O'HARA\",", "=0", "=0", "!The %s shown, \"DR. JUAN O'HARA\","}},
    {"0 and no name",
     [](Host& h, World&) {
         // With a code box, the name that entering 0 leaves is cleared. Without a code box, only a
         // window that takes a typed doctor has a road here.
         if (h.codeBox()) {
             typeOver(h.codeBox(), QStringLiteral("0"));
             enter(h.codeBox());
             typeOver(h.nameBox(), QString());  // the box the code opened, emptied
             return true;
         }
         if (!h.takesTyped())
             return false;
         typeOver(h.nameBox(), QString());
         return true;
     },
     {"!Enter requesting doctor before saving.", "!The %s's code is 0, a doctor typed by hand, but no name was typed.",
      "!Enter requesting doctor before saving.", "!The %s's code is 0, a doctor typed by hand, but no name was typed.",
      "!Select the doctor of the Professional Fee.", "!Can't Save Incomplete Data!", "-", "-",
      "!The %s's code is 0, a doctor typed by hand, but no name was typed.", "!Please enter requesting doctor", "-"}},
    {"the code emptied after a pick",
     [](Host& h, World&) {
         // The code is cleared after 295 was picked, while the name 295 brought stays in its box.
         if (!h.codeBox())
             return false;
         h.pick(QStringLiteral("295"));
         typeOver(h.codeBox(), QString());
         return true;
     },
     {"!Enter requesting doctor before saving.", "=", "!Enter requesting doctor before saving.", "=",
      "!Select the doctor of the Professional Fee.", "-", "-", "-", "=", "-", "-"}},
    {"the code changed to another doctor's after a pick, without Enter",
     [](Host& h, World&) {
         // 301 replaces 295 without Enter, so the name box still shows 295's doctor while the code
         // says 301.
         if (!h.codeBox())
             return false;
         h.pick(QStringLiteral("295"));
         typeOver(h.codeBox(), QStringLiteral("301"));
         return true;
     },
     {"=301", "=301", "!The %s shown, \"DR. LEONORA MAGSAYSAY\", is not the doctor of the code 301", "=301",
      "!The %s shown, \"MAGSAYSAY ,LEONORA UY\", is not the doctor of the code 301", "-", "-", "-", "=301", "-", "-"}},
    {"the doctor taken out of the build file after the pick",
     [](Host& h, World& w) {
         // The delete runs on this workstation's connection after the pick and before the save.
         h.pick(QStringLiteral("295"));
         w.conn.exec(QStringLiteral("DELETE FROM build_file.tbCoDoctor WHERE DoctorID = '295'"));
         return true;
     },
     kNoDoctorOf295},
    {"the doctor taken out of the build file at another workstation while the save waits",
     [](Host& h, World& w) {
         // The held change deletes the doctor on another connection made from the setting, and is
         // held open while the save runs into it; the test then checks what committed() reports.
         h.pick(QStringLiteral("295"));
         w.held = std::make_unique<testkit::HeldChange>(w.setting, [](his::db::Connection& other) {
             other.exec(QStringLiteral("DELETE FROM build_file.tbCoDoctor WHERE DoctorID = '295'"));
         });
         return true;
     },
     kNoDoctorOf295},

    // The doctor a record already holds, as the program stored it, handed
    // to the window that saves over the record.
    {"the record holds a doctor's code",
     [](Host& h, World&) { return h.hand(QStringLiteral("295"), kLeonora); },
     {"=295", "-", "=295", "-", "-", "=295", "=295", "-", "=295", "-", "=295"}},
    {"the record holds the code 0 with a name typed by hand",
     [](Host& h, World&) { return h.hand(QStringLiteral("0"), QStringLiteral("DR. FREE TYPED")); },
     {"=0", "-", "=0", "-", "-", "=0", "=0", "-", "=0", "-", "=0"}},
    {"the record holds no doctor",
     [](Host& h, World&) { return h.hand(QString(), QString()); },
     {"!Enter requesting doctor before saving.", "-", "!Enter requesting doctor before saving.", "-", "-",
      "!Can't Save Incomplete Data!", "=", "-", "=", "-", "="}},
};

// The cell is the pair of a host index and a case index; kase is spelled so because case is a
// keyword.
struct Cell {
    int host;
    int kase;
};

class DoctorCodes : public Fixture, public ::testing::WithParamInterface<Cell> {};

TEST_P(DoctorCodes, TheSaveStoresTheDoctorOfTheCodeWithTheNameShownOrRefusesInWords)
{
    // %s becomes the window's title. For example, the fee host with the 2959 case expects "!The
    // doctor of the Professional Fee's code 2959 names no doctor."
    const Cell cell = GetParam();
    const Case& c = kCases[cell.kase];
    const QString expected = QString::fromLatin1(c.expected[cell.host]).replace(QStringLiteral("%s"),
                                                                                QLatin1String(kTitles[cell.host]));
    // The host is kept in the fixture, so TearDown destroys its window before the code search it
    // uses.
    host = makeHost(cell.host, conn());
    host->open();
    // The world is made after open(), on the same connection the host uses.
    World world{conn(), db().settingText(), nullptr};
    const bool took = c.steps(*host, world);
    // A case a window has no road for must be "-" in the table, and a "-" must be a case the
    // window refuses to take; this checks both directions.
    ASSERT_EQ(took, expected != QLatin1String("-")) << "the table and the window's roads disagree";
    if (!took)
        return;
    // The name is taken before the save, which may change the box; it is the name the stored one
    // must match.
    const QString shownName = host->nameBox()->text();
    // The shown messages are cleared, so the refusal checks only look at what this save said.
    script->clearShown();
    host->save();
    // Only the case with another workstation makes a held change; its result is checked right
    // after the save has run.
    if (world.held)
        EXPECT_EQ(world.held->committed(), QString()) << "the other workstation's change";
    const std::optional<Stored> stored = host->stored();
    const QStringList told = script->texts();
    // For an "=" cell, the stored code is trimmed and compared with what follows "="; a bare "="
    // expects an empty code. The name is compared only where the host returns one.
    if (expected.startsWith(u'=')) {
        ASSERT_TRUE(stored.has_value()) << "nothing saved; told: " << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(stored->code.trimmed(), expected.mid(1));
        if (stored->name)
            EXPECT_EQ(*stored->name, shownName) << "the name shown is the one stored";
        return;
    }
    // A refusal passes if any message the save showed begins with the expected text, and only if
    // nothing was stored.
    const QString refusal = expected.mid(1);
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const QString& t) { return t.startsWith(refusal); }))
        << "expected \"" << refusal.toStdString() << "\"; told: " << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(stored.has_value()) << "stored " << (stored ? stored->code.toStdString() : std::string());
}

// Cases form the outer loop and hosts the inner one: 12 cases times 11 hosts gives 132 cells.
std::vector<Cell> everyCell()
{
    std::vector<Cell> cells;
    for (int k = 0; k < int(std::size(kCases)); ++k)
        for (int h = 0; h < kHosts; ++h)
            cells.push_back({h, k});
    return cells;
}

std::string cellName(const ::testing::TestParamInfo<Cell>& info)
{
    // Any character that is not a letter or digit becomes '_', as gtest test names need. For
    // example, "chart, requesting doctor" becomes "chart__requesting_doctor".
    std::string name = std::string(kHostNames[info.param.host]) + "__" + kCases[info.param.kase].name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// Each cell runs as its own test, named by cellName().
INSTANTIATE_TEST_SUITE_P(EveryWindowAndCase, DoctorCodes, ::testing::ValuesIn(everyCell()), cellName);

} // namespace
