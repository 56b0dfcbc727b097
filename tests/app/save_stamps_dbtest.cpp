// Every save stamps what it records with the hospital's clock: after each
// save, every date and every date-and-time column it wrote (a row made, or a
// column of a row changed) holds the hospital's time, between the program's
// clock read just before the save and just after it, or a moment the user
// gave the save. One table of every save that writes a date or a time,
// each driven at the routine that takes its time (the procedure that reads
// the server's clock, the window or the save routine that reads the
// program's); which columns each wrote is found by comparing the rows of
// every table holding a date or a time before and after it. And every such
// column of the schema is written by some save of the table, or is named
// as one no save of this program writes.
#include "../cash/cash_support.h"
#include "../charging/chart/posting_support.h"
#include "../results/results_support.h"
#include "app/Startup.h"
#include "app/WindowList.h"
#include "cash/AssessmentSave.h"
#include "cash/communications/CashChargeSave.h"
#include "charging/chart/ChargePosting.h"
#include "charging/chart/PatientChartContext.h"
#include "charging/chart/frmFinal.h"
#include "charging/chart/lists/ChargeCancellation.h"
#include "charging/chart/older/frmList.h"
#include "charging/chart/older/frmPostCharges.h"
#include "charging/chart/older/frmValidate.h"
#include "charging/chart/requests/RequestLines.h"
#include "charging/chart/requests/WardRequestList.h"
#include "charging/chart/requests/frmListOfPackage.h"
#include "charging/chart/requests/frmNurseManualRequest.h"
#include "charging/panel/PTDiagnosisFrame.h"
#include "chart/clinical/VitalSigns.h"
#include "chart/orders/SaveOrders.h"
#include "his/components/LoginDialog.h"
#include "his/db/ColumnCatalogue.h"
#include "his/db/Connection.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/build_file/BuildLog.h"
#include "his/db/procedures/checklist_support.h"
#include "his/db/procedures/clinical_area/Assessments.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "his/db/procedures/clinical_area/NoteTemplates.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "his/db/procedures/clinical_area/UserRights.h"
#include "his/db/procedures/clinical_area/WardReferrals.h"
#include "his/db/procedures/station/WardRequests.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/ReceivableCancellation.h"
#include "receivables/ReceivablePosting.h"
#include "results/MedicalCertificate.h"
#include "results/PatientClearance.h"
#include "results/notes/RehabNote.h"
#include "shared/ProgramValues.h"
#include "shared/report/frmReportViewer.h"
#include "shared/userlog/clsPatient.h"
#include "shared/windows/WindowRegistry.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <set>

namespace {

using his::db::Column;
using his::db::ColumnCatalogue;
using his::db::Connection;
using platform::RowSet;
using platform::ui::MsgBoxResult;
using shared::Values;
namespace ca = his::db::clinical_area;
namespace cases = his::db::demo::cases;

// The values are compared as text, and in this year-first form the string order is the same as the
// time order.
const char* const kMomentText = "yyyy-MM-dd HH:mm:ss";
const char* const kDateText = "yyyy-MM-dd";

// The key columns of a table, as the database keeps them.
QStringList keyColumns(Connection& c, const QString& table)
{
    QStringList keys;
    if (c.dialect().isSQLite()) {
        const RowSet info = c.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(table.section(u'.', 0, 0), table.section(u'.', 1)));
        std::map<long long, QString> byPlace;
        for (int r = 0; r < info.rowCount(); ++r)
            if (info.integer(r, QStringLiteral("pk")) > 0)
                byPlace[info.integer(r, QStringLiteral("pk"))] = info.text(r, QStringLiteral("name"));
        for (const auto& [place, name] : byPlace)
            keys << name;
        return keys;
    }
    // In the other dialect, the primary index's columns are read from pg_index and ordered by
    // their place in the table. A table without a primary key gives an empty list.
    const RowSet info = c.query(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
                                               "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = CAST(? AS regclass) "
                                               "AND i.indisprimary ORDER BY a.attnum"),
                                {table});
    for (int r = 0; r < info.rowCount(); ++r)
        keys << info.text(r, 0);
    return keys;
}

// Every column of the schema that holds a date or a date and time, by table.
std::map<QString, std::vector<Column>> momentColumns()
{
    // A table that has no Date or Moment column gets no entry at all.
    std::map<QString, std::vector<Column>> out;
    const ColumnCatalogue& catalogue = ColumnCatalogue::instance();
    for (const QString& table : catalogue.tables())
        for (const Column& c : catalogue.columns(table))
            if (c.kind == Column::Kind::Date || c.kind == Column::Kind::Moment)
                out[table].push_back(c);
    return out;
}

// The name is lowercased, so "patient_data.tbPatient" with "AdmDate" gives
// "patient_data.tbpatient.admdate", the form writtenByOthers uses.
QString columnName(const Column& c) { return (c.table + u'.' + c.name).toLower(); }

// What every date and time column holds: by column, by row key, the value as
// the hospital's wall clock ("" for Null).
using Moments = std::map<QString, std::map<QString, QString>>;

// Snapshots every date and time column of the schema so that two snapshots can be compared. The
// tables and their key columns are looked up once, in the constructor, and each read() then runs
// one SELECT per table.
class MomentReader {
public:
    explicit MomentReader(Connection& c) : m_conn(c)
    {
        for (const auto& [table, columns] : momentColumns())
            m_tables.push_back({table, keyColumns(c, table), columns});
    }
    Moments read() const
    {
        Moments out;
        for (const Table& t : m_tables) {
            QStringList select = t.keys;
            for (const Column& c : t.columns)
                select << c.name;
            // Each table is read whole, with no WHERE, so both new rows and changed rows show up
            // between two reads.
            const RowSet rows = m_conn.query(QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), t.table));
            for (int r = 0; r < rows.rowCount(); ++r) {
                // A row's key is its key columns' values joined with '|'. Key columns RequestNum
                // and ItemID holding PT9901 and 1001 give "PT9901|1001".
                QStringList key;
                for (const QString& k : t.keys)
                    key << rows.text(r, k);
                // A Null is kept as an empty string. A date is kept as 10 characters and a date
                // and time as 19 characters, which is how heldAs tells the two apart.
                for (const Column& c : t.columns)
                    out[columnName(c)][key.join(u'|')] =
                        rows.isNull(r, c.name) ? QString()
                        : c.kind == Column::Kind::Date
                            ? rows.date(r, c.name).toString(QLatin1String(kDateText))
                            : rows.dateTime(r, c.name).toString(QLatin1String(kMomentText));
            }
        }
        return out;
    }

private:
    struct Table {
        QString table;
        QStringList keys;
        std::vector<Column> columns;
    };
    Connection& m_conn;
    std::vector<Table> m_tables;
};

// A value a save wrote.
struct Written {
    QString column, key, value;
};

// Only the after snapshot is walked, so a deleted row is never reported. A value that is empty
// after the save is skipped. A column or row missing from before counts as written. A row whose
// value equals its old one is left out.
std::vector<Written> writtenBetween(const Moments& before, const Moments& after)
{
    std::vector<Written> out;
    for (const auto& [column, rows] : after) {
        const auto was = before.find(column);
        for (const auto& [key, value] : rows) {
            if (value.isEmpty())
                continue;
            if (was != before.end()) {
                const auto old = was->second.find(key);
                if (old != was->second.end() && old->second == value)
                    continue;
            }
            out.push_back({column, key, value});
        }
    }
    return out;
}

// The hospital's time `at` as a column holding `value` keeps it: a date, a
// date and time to the second, or, for a record kept to the minute (the stock
// card's), to the minute.
QString heldAs(const QString& value, const QDateTime& at)
{
    // A 10-character value is a date. A date and time that ends in ":00" is treated as kept to the
    // minute, so `at` is cut to the minute: 09:15:42 becomes 09:15:00. A value to the second that
    // happens to end in :00 is therefore also checked against minute bounds.
    if (value.size() == 10)
        return at.toString(QLatin1String(kDateText));
    const QString moment = at.toString(QLatin1String(kMomentText));
    return value.endsWith(QLatin1String(":00")) ? moment.left(16) + QStringLiteral(":00") : moment;
}

// A save of the table: what it needs first, the save itself, and the moments
// its user gave it (typed dates, and what the save works out from them).
struct Save {
    // The name labels each failure through SCOPED_TRACE.
    const char* name;
    std::function<void()> save;
    // A written value found among these passes even when it lies outside the clock reads taken
    // around the save.
    std::vector<QVariant> given = {};
    // prepare runs before the "before" snapshot, so what it writes is part of the baseline and is
    // not counted against the save.
    std::function<void()> prepare = {};
};

// Days and times a user types: days past, never the present.
QDate typedDay() { return QDate::currentDate().addDays(-3); }
// Both days lie in the past. A typed value therefore cannot fall between the clock reads by
// chance, and a save that stamps the clock where it should keep the typed value shows up as a
// wrong value.
QDateTime typedMoment() { return QDateTime(QDate::currentDate().addDays(-2), QTime(9, 15)); }

// The results fixture supplies conn(), the dialog script that answers boxes and modal dialogs, and
// the logged-in employee used below.
class SaveStamps : public results_test::ResultsDb {
protected:
    QString hospNum(const char* idNum)
    {
        // The union covers both the admissions and the visits tables, so the same helper serves an
        // inpatient IdNum and an outpatient IdNum.
        return conn()
            .scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbPatient WHERE IdNum = ? UNION "
                                   "SELECT HospNum FROM patient_data.tbOutPatient WHERE IdNum = ?"),
                    {QString::fromLatin1(idNum), QString::fromLatin1(idNum)})
            .toString();
    }
    // A posting of a therapy and a stock item, as the chart window sends it.
    charging::chart::PostingInput chartInput(const char* idNum)
    {
        // A therapy row and a stock item row, so that one posting writes through both the charge
        // path and the stock path.
        return posting_test::Input(conn(), QString::fromLatin1(idNum),
                                   {posting_test::Row("PT", "1001", "HOT PACK", "1", "150"),
                                    posting_test::Row("CS", "SUP001", "ELASTIC BANDAGE", "1", "85", "CSR", "SUP001")});
    }
    charging::chart::WardRequestContext wardContext()
    {
        charging::chart::WardRequestContext c;
        c.Connection = &conn();
        c.EmployeeCode = employee;
        c.EmployeeName = QStringLiteral("DELA CRUZ, JUAN");
        c.CompanyName = QStringLiteral("GENERAL HOSPITAL");
        c.CompanyAddress = QStringLiteral("1 MAIN ST.");
        return c;
    }
    // The access-code dialog, accepted for the chief, with a reason when it
    // asks one.
    void validates()
    {
        // Queues the answer for the next modal dialog. It sets the validated user to the chief and
        // gives a cancel reason only when the validation mode is 1, then accepts.
        script->answerModal([](QDialog&) {
            Values().strValidatedUserID = QString::fromLatin1(cases::ChiefTherapist);
            if (Values().intValidationMode == 1)
                Values().strCancelReason = QStringLiteral("Patient transferred");
            return int(QDialog::Accepted);
        });
    }
    // Picks the row whose `column` holds `value` (an admission, a code).
    void pick(platform::ui::FlexGrid& grid, int column, const char* value)
    {
        // Rows start at 1 to skip the header, and the first row whose trimmed cell matches is
        // selected. When nothing matches, the grid's row is left as it was and the test fails.
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, column).trimmed() == QLatin1String(value)) {
                grid.setRow(r);
                return;
            }
        ADD_FAILURE() << "not listed: " << value;
    }
};

TEST_F(SaveStamps, EverySaveStampsWhatItWritesWithTheHospitalsClock)
{
    const QString chief = QString::fromLatin1(cases::ChiefTherapist);
    const QString sheet = QString::fromLatin1(cases::ResultsToRecord);  // 100007, patient 0000007
    const QString sheetPatient = QStringLiteral("0000007");
    // These three requests are added before the first snapshot, so their own rows are part of
    // every baseline.
    checklist_fixture::addRequest(conn(), QStringLiteral("PT9901"), sheet, sheetPatient, checklist_fixture::kSoftGoodsExam);
    checklist_fixture::addRequest(conn(), QStringLiteral("PT9902"), sheet, sheetPatient, checklist_fixture::kGymExam);
    checklist_fixture::addRequest(conn(), QStringLiteral("PT9903"), sheet, sheetPatient, checklist_fixture::kModalitiesExam);

    // What later saves work on: a charge, an assessment, an order.
    charging::chart::ChargeToCancel charge;
    // Fills `charge` with what the two cancellation saves need. It is used as their prepare, so
    // the posting itself is not counted.
    const auto postCharge = [&] {
        const auto out = charging::chart::PostCharges(conn(), chartInput(cases::OpenWardA));
        charge = {hospNum(cases::OpenWardA), QString::fromLatin1(cases::OpenWardA), QStringLiteral("PT"),
                  QStringLiteral("1001"), QStringLiteral("1"), QStringLiteral("150.00"), out.ChargeSlipNo};
    };
    cash::AssessmentOutcome assessment;
    // Sets the assessment that the revocation and the reprint save read. It serves as their
    // prepare and is also a save of its own.
    const auto assess = [&] {
        cash::AssessmentInput in =
            cash_test::Input(cash::AssessmentHandler::Save, {posting_test::Row("PT", "1001", "HOT PACK", "1", "150")});
        in.PostingUserID = chief;
        assessment = cash::SaveAssessment(conn(), in);
    };
    chart::orders::OrderContext orders;
    orders.conn = &conn();
    orders.IdNum = QString::fromLatin1(cases::OpenWardA);
    orders.HospNum = hospNum(cases::OpenWardA);
    orders.EmployeeCode = chief;
    orders.AttendingDoctorCode = QString::fromLatin1(cases::DefaultPhysiatrist);
    orders.DeptName = QStringLiteral("Rehabilitation Medicine");
    const auto placeOrder = [&] {
        chart::orders::Save_Orders(orders, {{QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"),
                                             QStringLiteral("250"), QString(), QStringLiteral("N"), QString()}});
    };
    // Returns a save that cancels the newest logbook line of the admission whose RecordStatus is
    // empty. The newest line is the highest RequestNum, which is the one placeOrder, run as
    // prepare, just made.
    const auto cancelOrder = [&](chart::orders::OrderList list) {
        return [&, list] {
            const RowSet rs = conn().query(QStringLiteral("SELECT ItemID, RevenueID, Requestdate FROM station.tbNurseLogBook "
                                                          "WHERE IdNum = ? AND RecordStatus = '' ORDER BY RequestNum DESC"),
                                           {orders.IdNum});
            ASSERT_FALSE(rs.isEmpty());
            chart::orders::CancelOrder(orders, {rs.text(0, 0), rs.text(0, 1), rs.dateTime(0, QStringLiteral("Requestdate"))},
                                       list);
        };
    };
    // The chart window's PT diagnosis frame, a code typed and saved.
    const auto diagnose = [&](const char* idNum, const char* patientType) {
        // Allowing diagnosis is set before the window is built. Form_Load and Timer1_Timer are
        // called directly, in the order the window would run them, before the code is typed. The
        // OK is queued for the box the save shows, and the check that every queued answer was used
        // confirms the box appeared.
        return [&, idNum, patientType] {
            Values().blnIsAllowDiagnosis = true;
            charging::chart::PatientChartContext context;
            context.IdNum = QString::fromLatin1(idNum);
            context.HospNum = hospNum(idNum);
            context.PatientType = QString::fromLatin1(patientType);
            charging::chart::frmFinal w(context);
            w.Form_Load();
            w.Timer1_Timer();
            w.findChild<QLineEdit*>(QStringLiteral("txtPTDiagnosisID"))->setText(QStringLiteral("05"));
            script->answer(MsgBoxResult::OK);
            w.findChild<charging::panel::PTDiagnosisFrame*>(QStringLiteral("fraPTDiagnosis"))->cmdDiagnosis_Click();
        };
    };
    // The folder receives the slip that the package-slip save exports.
    QTemporaryDir exports;

    // Each entry drives one save at the routine that takes its time. Entries with a prepare run it
    // first, and entries with given values list the moments the user typed or the save works out
    // from them.
    const std::vector<Save> saves = {
        {"charges posted in the chart window", [&] { charging::chart::PostCharges(conn(), chartInput(cases::OpenWardA)); }},
        {"a ward request charged in the chart window",
         [&] {
             auto in = chartInput(cases::OpenWardB);
             in.RequestMode = true;
             // In request mode, the posting carries the numbers of OpenWardB's pending request
             // lines, so the charge is made against those requests.
             in.RequestNums = charging::chart::RequestNumbersOf(
                 charging::chart::ReadRequestLines(conn(), QString::fromLatin1(cases::OpenWardB)));
             charging::chart::PostCharges(conn(), in);
         }},
        {"a late charge on a billed account", [&] { receivables::PostReceivable(conn(), chartInput(cases::BilledLateCharges)); }},
        {"a cash communication charged",
         [&] {
             cash::CashChargeInput in;
             in.HospNum = hospNum(cases::CashBasis);
             in.IdNum = QString::fromLatin1(cases::CashBasis);
             in.PatientType = QStringLiteral("I");
             in.RoomID = QStringLiteral("A101");
             // The lowest-numbered cash request of the admission is charged, using the lines the
             // procedure lists for it. The assertion stops a request with no lines from passing as
             // a save.
             in.Reference = conn().scalar(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbNurseCommunicationFile "
                                                         "WHERE IdNum = ? AND IsCash = 1"),
                                          {in.IdNum}).toString();
             in.UserID = chief;
             const auto lines = ca::sp_Get_PTCashListInfo(conn(), in.Reference);
             for (int r = 0; r < lines.rowCount(); ++r)
                 in.Rows.push_back({lines.text(r, QStringLiteral("CODE")), lines.text(r, QStringLiteral("QTY")),
                                    lines.text(r, QStringLiteral("AMOUNT"))});
             ASSERT_FALSE(in.Rows.isEmpty());
             cash::SaveCashCharges(conn(), in);
         }},
        {"charges posted in the Post PT Charges window",
         [&] {
             // Each modal answer is queued before the call that opens its dialog: FindPatient
             // opens the patient list, and cmdOption_Click(0) opens the quantity dialog.
             charging::chart::frmPostCharges w({true, &conn(), chief, chief});
             w.show();
             // The patient, chosen in its list by hospital number.
             script->answerModal([&](QDialog& d) {
                 auto& list = static_cast<charging::chart::frmList&>(d);
                 list.cboSearchBy->setEditText(QStringLiteral("Hospital Number"));
                 list.txtName->setText(hospNum(cases::OpenWardA));
                 pick(*list.mshflexList, 2, cases::OpenWardA);
                 list.mshflexList_Click();
                 // If the click did not close the list, the dialog answers Rejected; otherwise it
                 // answers with the list's own result.
                 return list.isVisible() ? int(QDialog::Rejected) : list.result();
             });
             w.FindPatient();
             // An examination of the pick list, one of it.
             pick(*w.mshflexExam, 1, "1001");
             script->answerModal([](QDialog& d) {
                 auto& validate = static_cast<charging::chart::frmValidate&>(d);
                 validate.txtQTY->setText(QStringLiteral("1"));
                 validate.cmdOption_Click();
                 return validate.result();
             });
             w.cmdOption_Click(0);
             w.cmdSave_Click();
         }},
        {"a charge cancelled in the list of charges",
         [&] {
             charging::chart::CancelCharge(conn(), charge, {chief, QStringLiteral("I"), QStringLiteral("401")},
                                           charging::chart::CancellationWay::ChartWindow());
         },
         {}, postCharge},
        {"a billed charge cancelled",
         [&] {
             charging::chart::CancelCharge(conn(), charge, {chief, QStringLiteral("I"), QStringLiteral("401")},
                                           receivables::ReceivableChargesWay(chief));
         },
         {}, postCharge},
        {"a cash assessment", assess},
        {"an assessment revoked",
         [&] { ca::spGlobal_RevokeAssessment_PT(conn(), assessment.RowRefs.front(), chief); }, {}, assess},
        {"an assessment's slip prepared again",
         [&] { ca::sp_pt_ReprintAssessment(conn(), QStringLiteral("0000041"), assessment.AssessmentNum); }, {}, assess},
        {"a walk-in registered",
         [&] {
             ca::CashPatient p;
             p.LastName = QStringLiteral("D'SOUZA");
             p.FirstName = QStringLiteral("MARK");
             p.Sex = QStringLiteral("M");
             p.BirthDate = QDate(1980, 2, 29);
             // The birth date is a leap day in the past and is listed as given, because the
             // registration keeps it as typed.
             ca::sp_Add_PTCashPatient(conn(), p);
         },
         {QDate(1980, 2, 29)}},
        {"a rehab note",
         [&] {
             results::RehabNoteEntry e;
             e.hospNum = QStringLiteral("0000006");
             e.idNum = QStringLiteral("100006");
             e.itemCode = QStringLiteral("1014");
             e.refNum = QStringLiteral("C1005P");
             e.doctorCode = QString::fromLatin1(cases::DefaultPhysiatrist);
             e.date = typedMoment();
             e.initial = QStringLiteral("Right shoulder pain.");
             e.progress = QStringLiteral("Abducts to 120'.");
             e.employeeCode = chief;
             e.requestNum = QStringLiteral("PT5015");
             results::SaveRehabNote(conn(), e);
         },
         {typedMoment()}},
        {"a progress entry dated by the server", [&] {
             // A null QDateTime leaves the date to the server's clock.
             ca::sp_Save_PTProgress(conn(), QDateTime(), QString::fromLatin1(cases::OpenWardA), QStringLiteral("Seen."),
                                    QStringLiteral("Better."), QString());
         }},
        {"a date of the treatment sheet",
         [&] {
             // Besides the typed day, the save works out the first and last days of that month.
             // For a typed day of 2026-03-14 these are 2026-03-01 and 2026-03-31, and they are
             // listed as given.
             ca::sp_Save_PT_Treatment(conn(), sheetPatient, sheet, typedDay(), typedDay(), typedDay(), chief,
                                      QStringLiteral("1|0|").repeated(15), std::nullopt);
         },
         {typedDay(), QDate(typedDay().year(), typedDay().month(), 1),
          QDate(typedDay().year(), typedDay().month(), typedDay().daysInMonth())}},
        {"a date of the modalities sheet",
         [&] {
             ca::sp_Save_PT_Treatment_ByModalities(conn(), sheetPatient, sheet, typedDay(), typedDay(), typedDay(), chief,
                                                   QStringLiteral("1|0|").repeated(15), std::nullopt);
         },
         {typedDay(), QDate(typedDay().year(), typedDay().month(), 1),
          QDate(typedDay().year(), typedDay().month(), typedDay().daysInMonth())}},
        {"the modalities sheet's physiatrist and diagnosis",
         [&] {
             ca::sp_Save_PT_Others(conn(), sheetPatient, sheet, QStringLiteral("295"), QStringLiteral("DR. JOSE RIZAL"),
                                   QStringLiteral("LOW BACK PAIN"), ca::TreatmentByModDetails(conn(), sheet));
         }},
        {"soft goods",
         [&] {
             ca::spPT_SaveSoftGoods(conn(), sheetPatient, sheet, QStringLiteral("PT9901"), QStringLiteral("1|").repeated(111),
                                    chief, std::nullopt);
         }},
        {"a gym sheet",
         [&] {
             ca::spPT_SaveGym(conn(), sheetPatient, sheet, QStringLiteral("PT9902"), QStringLiteral("1|").repeated(31), chief,
                              typedDay(), typedDay().addDays(30), std::nullopt);
         },
         {typedDay(), typedDay().addDays(30)}},
        {"a modality treatment",
         [&] {
             ca::spPT_SaveModalities(conn(), QStringLiteral("0"), sheetPatient, sheet, QStringLiteral("PT9903"),
                                     QStringLiteral("1|").repeated(26), chief, QString(), std::nullopt);
         }},
        {"a medical certificate",
         [&] {
             results::MedicalCertificate m;
             m.HospNum = QStringLiteral("0000001");
             m.ResultDate = typedMoment();
             m.PhysiatristCode = QString::fromLatin1(cases::DefaultPhysiatrist);
             m.PhysiatristName = QStringLiteral("DR. SANTOS");
             m.PreparedBy = QStringLiteral("DELA CRUZ, JUAN");
             results::SaveMedCert(conn(), m);
         },
         {typedMoment()}},
        {"a discharge clearance",
         [&] {
             results::ClearPatientForDischarge({QString::fromLatin1(cases::UnclearedNotice), chief, QStringLiteral("Cleared."),
                                               chief, QStringLiteral("Cleared for discharge.")});
         }},
        {"a ward request accepted as a referral",
         [&] {
             ca::spPT_ReferralfromNurse(conn(),
                                        conn().scalar(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbNurseCommunicationFile "
                                                                     "WHERE IdNum = ? AND RecordStatus = '' AND IsCash = 0"),
                                                      {QString::fromLatin1(cases::OpenIcu)}).toString(),
                                        chief);
         }},
        {"a ward request cancelled from the pending list",
         [&] {
             const QString request =
                 conn().scalar(QStringLiteral("SELECT MIN(RequestNum) FROM station.tbNurseCommunicationFile "
                                              "WHERE IdNum = ? AND RecordStatus = '' AND IsCash = 0"),
                               {QString::fromLatin1(cases::OpenHmo)}).toString();
             his::db::station::sp_PT_CancelNurseRequests(conn(), request, QString::fromLatin1(cases::OpenHmo), request);
         }},
        {"orders placed", placeOrder},
        {"a pending order cancelled", cancelOrder(chart::orders::OrderList::Pending), {}, placeOrder},
        {"an order cancelled from the older processed grid", cancelOrder(chart::orders::OrderList::OlderProcessed), {},
         placeOrder},
        {"vital signs",
         [&] {
             chart::clinical::VitalSignsSet set;
             set.HospNum = hospNum(cases::OpenWardA);
             set.IdNum = QString::fromLatin1(cases::OpenWardA);
             set.TakenAt = typedMoment();
             set.BloodPressure = QStringLiteral("120/80");
             set.Temperature = QStringLiteral("36.8");
             set.PulseRate = QStringLiteral("72");
             set.RespiratoryRate = QStringLiteral("16");
             set.ValidatedUser = chief;
             set.PatientName = QStringLiteral("DELA CRUZ, JUAN");
             // The server's time is read before the save and passed in, in the same way the window
             // does.
             set.ServerDate = conn().serverNow();
             chart::clinical::SaveVitalSigns(conn(), set);
         },
         {typedMoment()}},
        {"a note template made and changed",
         [&] {
             // The first call, with an empty code, makes the template and returns its Code. The
             // second call changes that same template.
             const QString code = ca::sp_PT_Notes(conn(), QString(), QStringLiteral("Guarded."), QStringLiteral("PROTOCOL"),
                                                  QString(), QString(), chief, QString(), QStringLiteral("Active"),
                                                  QStringLiteral("0"))
                                      .text(0, QStringLiteral("Code"));
             ca::sp_PT_Notes(conn(), code, QStringLiteral("Stable."), QStringLiteral("PROTOCOL"), QString(), QString(), QString(),
                             chief, QStringLiteral("Active"), QStringLiteral("1"));
         }},
        {"a user's rights",
         [&] {
             // The rights and the build log entry are written in one transaction.
             conn().transaction([&] {
                 ca::spPT_SaveUserRights(conn(), QStringLiteral("0008"), QStringLiteral("|8"), chief);
                 his::db::build_file::spBuild_LogUserUpdate(conn(), chief, QStringLiteral("PT"),
                                                            QStringLiteral("Rights of 0008"));
             });
         }},
        {"an entry of the audit trail",
         [&] { ca::spSaveUserLogs(conn(), QStringLiteral("PT"), chief, QStringLiteral("Printed a report.")); }},
        {"the exit of the program", [&] { shared::LogOut_UserLogFile(conn(), employee); }},
        {"the PT diagnosis of an admission in the chart window", diagnose(cases::OpenWardC, "I")},
        {"the PT diagnosis of a visit in the chart window", diagnose(cases::CompanyVisit, "O")},
        {"a typed request processed",
         [&] {
             charging::chart::frmNurseManualRequest list(wardContext());
             list.Form_Load();
             pick(*list.grdRequest, 3, cases::OpenWardA);
             validates();
             // The first OK answers the box the Process button shows. The Rejected closes the
             // modal dialog that opens after it.
             script->answer(MsgBoxResult::OK).answerModal(QDialog::Rejected);
             list.Toolbar1_ButtonClick(QStringLiteral("Process"));
         }},
        {"a typed request revoked",
         [&] {
             charging::chart::frmNurseManualRequest list(wardContext());
             list.Form_Load();
             pick(*list.grdRequest, 3, cases::OpenPicu);
             validates();
             script->answer(MsgBoxResult::OK);
             list.RevokeManualRequest();
         }},
        {"a package slip printed",
         [&] {
             charging::chart::frmListOfPackage list(wardContext());
             list.Form_Load();
             ASSERT_GT(list.grdRequest->Rows(), 1);
             list.grdRequest->setRow(1);
             script->answerModal([&](QDialog& d) {
                 // The save-file answer is queued from inside the viewer, before the export asks
                 // for it, so option 2 writes slip.rtf into the temporary folder.
                 script->answerSaveFile(exports.filePath(QStringLiteral("slip.rtf")));
                 dynamic_cast<shared::frmReportViewer&>(d).imgOption_Click(2);
                 return int(QDialog::Rejected);
             });
             list.PrintPackageSlip();
         }},
    };

    const MomentReader moments(conn());
    std::set<QString> written;
    for (const Save& s : saves) {
        SCOPED_TRACE(s.name);
        // The prepare runs inside this lambda, before the snapshot, so its rows are in `before`.
        const Moments before = [&] {
            if (s.prepare)
                s.prepare();
            return moments.read();
        }();
        // The clock is read after the snapshot and just before the save, so the lower bound is as
        // close to the save as it can be.
        const QDateTime from = QDateTime::currentDateTime();
        try {
            s.save();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the save failed: " << e.what();
            continue;
        }
        // The server's clock reads whole seconds, and may round up.
        const QDateTime to = QDateTime::currentDateTime().addSecs(1);
        // Every queued answer must have been used. The message lists the texts of the boxes that
        // were shown.
        EXPECT_EQ(script->remaining(), 0) << script->texts().join(QStringLiteral(" / ")).toStdString();
        const std::vector<Written> wrote = writtenBetween(before, moments.read());
        // Every entry in the list must write at least one date or time. A save that writes none
        // means the entry does not drive the routine it names.
        EXPECT_FALSE(wrote.empty()) << "wrote no date or time";
        QStringList given;
        // The given moments are written in the same form that read() gives, so they match the
        // written values as text.
        for (const QVariant& g : s.given)
            given << (g.typeId() == QMetaType::QDate ? g.toDate().toString(QLatin1String(kDateText))
                                                     : g.toDateTime().toString(QLatin1String(kMomentText)));
        for (const Written& w : wrote) {
            written.insert(w.column);
            // The bounds take the value's own form. A save run from 10:00:05 to 10:00:06 gives the
            // bounds 10:00:05 to 10:00:07, so a stamp of 10:00:06 passes. A date column's bounds
            // are both today's date unless midnight passes during the save.
            const QString first = heldAs(w.value, from), last = heldAs(w.value, to);
            EXPECT_TRUE((w.value >= first && w.value <= last) || given.contains(w.value))
                << w.column.toStdString() << " of row " << w.key.toStdString() << " holds " << w.value.toStdString()
                << ", not the hospital's time (" << first.toStdString() << " to " << last.toStdString() << ")";
        }
    }
    // The boxes shown by the saves are cleared before the login runs.
    script->clearShown();

    // The start-up's login record, written as the login dialog closes, and
    // closed at once where no main window opens.
    {
        SCOPED_TRACE("the login");
        // Open login records are closed with their own login time before the snapshot. These
        // updates are therefore not counted as the login's writes.
        conn().exec(QStringLiteral("UPDATE clinical_area.tbPT_UserLogin SET LogOutDate = LoginDate WHERE LogOutDate IS NULL"));
        auto& registry = shared::WindowRegistry::instance();
        // With the main menu unavailable, Main opens no main window, and the login record is
        // closed at once.
        registry.addUnavailable(QStringLiteral("frmPTMenu"), QStringLiteral("Rehabilitation Medicine"));
        // Answers the login dialog with user 0002 and the demo database's password, then clicks OK
        // and returns the dialog's result.
        script->answerModal([](QDialog& d) {
            auto& dialog = static_cast<his::components::LoginDialog&>(d);
            dialog.txtUserID->setText(QStringLiteral("0002"));
            dialog.txtPassword->setText(testkit::TestDatabase::demoOptions().loginPassword);
            dialog.cmdOK->click();
            return dialog.result();
        });
        const Moments before = moments.read();
        const QDateTime from = QDateTime::currentDateTime();
        app::ProgramComponents components;
        app::Main(conn(), components, {});
        const QDateTime to = QDateTime::currentDateTime().addSecs(1);
        // The registry is shared by every test, so the program's windows are registered into it
        // again after frmPTMenu was made unavailable.
        app::RegisterWindows(registry);
        for (const Written& w : writtenBetween(before, moments.read())) {
            written.insert(w.column);
            // The login has no given moments, so each value it writes must lie within the two
            // clock reads.
            EXPECT_TRUE(w.value >= heldAs(w.value, from) && w.value <= heldAs(w.value, to))
                << w.column.toStdString() << " holds " << w.value.toStdString();
        }
    }

    // Every date and time column of the schema is one that a save above
    // wrote, or one that no save of this program writes.
    const std::set<std::string> writtenByOthers = {
        // The admitting office's and the billing's.
        "patient_data.tbpatient.admdate", "patient_data.tbpatient.dcrdate", "patient_data.tbpatient.billingdate",
        "patient_data.tboutpatient.dcrdate", "patient_data.tboutpatient.billingdate",
        // The nursing station's own requests and notices.
        "station.tbnursecommunicationfile.requestdate", "station.tbnurseptrequestlink.requestdate",
        "station.tbnursedischargenotice.noticedate", "station.tbnursedischargenotice.ordereddate",
        "station.tbnurselogbook.processdate", "station.tbnursemedication.transdate",
        // The results of the other departments.
        "laboratory.tblabresult.resultdate", "radiology.tbradioresult.transdate", "radiology.tbradioresult.resultdate",
        "station.tbheartstationresult.transdate", "station.tbheartstationresult.resultdate",
        // The set-up's and the demo builder's, not a save.
        "clinical_area.tbschemaversion.appliedat", "clinical_area.tbdemohospital.referencedate"};
    // These columns were neither written by any save above nor named in writtenByOthers.
    QStringList neither;
    int columns = 0;
    for (const auto& [table, cols] : momentColumns())
        for (const Column& c : cols) {
            ++columns;
            // Both sets hold the lowercased "schema.table.column" form that columnName gives.
            if (!written.count(columnName(c)) && !writtenByOthers.count(columnName(c).toStdString()))
                neither << columnName(c);
        }
    // The lower bound keeps an empty or short catalogue from passing the check below with nothing
    // to check.
    EXPECT_GT(columns, 50);
    EXPECT_TRUE(neither.isEmpty()) << "no save of the table writes these, and they are not named as another's: "
                                   << neither.join(QStringLiteral(", ")).toStdString();
}

} // namespace
