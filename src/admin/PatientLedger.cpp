/*
 * Prints the two statements of account for one patient: the patient ledger and the complete
 * statement. Each path reads the patient's header through the statement procedure and builds the
 * main report's values from it. It then passes the file, the HospitalBill and MedicalFee subreport
 * values, and the preview to the current ReportCalls, all logged on to BILLING. The menu routines
 * take both keys from the patient list's chosen row, and TellingFailures turns report and database
 * failures into a message.
 */
#include "admin/PatientLedger.h"

#include "admin/ReportCalls.h"
#include "admin/ReportMenu.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/hemodialysis/PatientInfoForSOA.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"

namespace admin {

using shared::Values;

namespace {

const QString kBilling = QStringLiteral("BILLING");
const QString kCaption = QStringLiteral("Patient Ledger");

QString employeeName()
{
    // Without a signed-in user object, the preparer's name is empty.
    const auto& v = Values();
    return v.objCurrentUser ? v.objCurrentUser->employeename() : QString();
}

// The values both statements begin with: ID to employee (0 to 13).
shared::ReportParams commonParams(const QString& idNum, const StatementHeader& h)
{
    // Fourteen values in this order; PatientLedgerParams adds three after them and
    // CompleteStatementParams two, so every later position depends on this one. The ID is trimmed
    // here, so callers may pass it as the list gave it.
    return {idNum.trimmed(), h.AccountNum, Values().strCompanyAddress, h.PatientName, h.Address, h.Company, h.HospNum,
            h.AdmDate, h.DcrDate, h.RoomID, h.RoomRate, h.AdmTime, h.DcrTime, employeeName()};
}

// The patient chosen in the patient list; false, after telling the user,
// when there is none.
bool chosenPatient(QString& hospNum, QString& idNum)
{
    shared::Shell* shell = shared::Shell::current();
    // With no shell the keys are empty, and the check below treats that like no chosen patient.
    const shared::Shell::ChosenPatientKeys keys = shell ? shell->ChosenPatient() : shared::Shell::ChosenPatientKeys{};
    // Keys of blanks only count as missing, but the caller receives the keys untrimmed.
    if (keys.IdNum.trimmed().isEmpty() || keys.HospNum.trimmed().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("Choose the patient in the patient list first."),
                             platform::ui::MsgBoxStyle::Information, kCaption);
        return false;
    }
    hospNum = keys.HospNum;
    idNum = keys.IdNum;
    return true;
}

void printStatement(const QString& file, const shared::ReportParams& values, const shared::ReportParams& hospitalBill,
                    const shared::ReportParams& medicalFee)
{
    ReportCalls& calls = ReportCalls::current();
    // The main report is loaded first and both subreports after it; the preview has no group tree
    // and no direct print.
    calls.Load(Loader::LoadReport_Database, shared::ReportPath(file), kBilling, values);
    calls.LoadSubReport_Database(QStringLiteral("HospitalBill"), kBilling, hospitalBill);
    calls.LoadSubReport_Database(QStringLiteral("MedicalFee"), kBilling, medicalFee);
    calls.PreviewReport(false, kCaption, false);
}

} // namespace

QString StatementAddress(const QVariant& address1, const QVariant& address2)
{
    // A Null Address1 counts as empty, so a lone Address2 keeps its leading blank: Null and "Unit
    // 4" give " Unit 4".
    const QString first = address1.isNull() ? QString() : address1.toString();
    if (address2.isNull())
        return first;
    return first + u' ' + address2.toString();
}

StatementHeader ReadStatementHeader(const QString& hospNum, const QString& idNum)
{
    StatementHeader h;
    h.HospNum = hospNum;
    his::db::Connection* conn = Values().cnSQL;
    // A DbError, so the callers' TellingFailures shows it like any database failure.
    if (!conn)
        throw his::db::DbError(QStringLiteral("The program is not connected to the hospital database."));
    const platform::RowSet rows = his::db::hemodialysis::sp_Hemo_PatientInfoForSOA(*conn, hospNum, idNum);
    if (rows.isEmpty())
        return h;
    const auto text = [&](const char* column) { return rows.text(0, QString::fromLatin1(column)); };
    h.AccountNum = text("AccountNum");
    h.PatientName = text("PatientName");
    h.Address = StatementAddress(rows.value(0, QStringLiteral("Address1")), rows.value(0, QStringLiteral("Address2")));
    h.Company = text("Company");
    // With a row, the procedure's hospital number replaces the one given.
    h.HospNum = text("HospNum");
    h.AdmDate = text("AdmDate");
    h.DcrDate = text("DcrDate");
    h.RoomID = text("RoomID");
    h.RoomRate = text("RoomRate");
    h.AdmTime = text("AdmTime");
    h.DcrTime = text("DcrTime");
    h.BillDate = text("BillDate");
    h.BillTime = text("billTime");
    return h;
}

shared::ReportParams PatientLedgerParams(const QString& idNum, const StatementHeader& header)
{
    // Two empty values and "PT" follow the common fourteen, making seventeen.
    return commonParams(idNum, header) << QString() << QString() << QStringLiteral("PT");
}

shared::ReportParams CompleteStatementParams(const QString& idNum, const StatementHeader& header)
{
    // Bill date and time follow the common fourteen, making sixteen.
    return commonParams(idNum, header) << header.BillDate << header.BillTime;
}

void Print_PatientLedger(const QString& hospNum, const QString& idNum)
{
    TellingFailures([&] {
        const StatementHeader header = ReadStatementHeader(hospNum, idNum);
        const QString id = idNum.trimmed();
        // HospitalBill gets the trimmed ID alone, and MedicalFee the ID with 0.
        printStatement(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.rpt"),
                       PatientLedgerParams(idNum, header), {id}, {id, 0});
    });
}

void Show_PatientLedger(QWidget*)
{
    QString hospNum, idNum;
    if (chosenPatient(hospNum, idNum))
        Print_PatientLedger(hospNum, idNum);
}

void mnuReceivableSo_Click(QWidget*)
{
    QString hospNum, idNum;
    if (!chosenPatient(hospNum, idNum))
        return;
    TellingFailures([&] {
        const StatementHeader header = ReadStatementHeader(hospNum, idNum);
        const QString id = idNum.trimmed();
        // Both subreports get the trimmed ID and the header's account number.
        printStatement(QStringLiteral("SOACompleteDetailed.rpt"), CompleteStatementParams(idNum, header),
                       {id, header.AccountNum}, {id, header.AccountNum});
    });
}

} // namespace admin
