/*
 * Gathers the statement-of-account values for one patient and prints the ledger report with them.
 * The values come from the chart visit or admission record and from the summarized hospital bill.
 * PrintStatementOfAccount builds the values once, so the report and its MedicalFee subreport get
 * the same bill total.
 */
#include "charging/chart/requests/StatementOfAccount.h"
#include "his/db/Connection.h"
#include "his/db/Decimal.h"
#include "his/db/procedures/billing/HospitalBill.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "shared/report/ReportService.h"

namespace charging::chart {

namespace {

QString dateText(const QDateTime& at)
{
    // Uses a 12-hour clock with an AM/PM marker. An invalid or null date gives empty text, so a
    // missing discharge prints blank.
    return at.isValid() ? at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
}

} // namespace

QVariantList StatementOfAccountParams(his::db::Connection& conn, const StatementOfAccountPatient& patient,
                                      const QString& mtsServer)
{
    namespace pd = his::db::patient_data;
    QString address, account, company, admitted, discharged;
    // A visit id reads the visit record and any other id reads the admission record. When the
    // record is not found, all five fields stay empty.
    if (pd::IsVisitId(patient.IdNum)) {
        if (auto o = pd::LoadChartVisit(conn, patient.IdNum, patient.HospNum)) {
            // A visit can come without its patient record, and then the address stays empty.
            address = o->Patient ? o->Patient->CompleteAddress : QString();
            account = o->AccountNumber;
            company = o->Company;
            admitted = dateText(o->AdmissionDate);
            discharged = dateText(o->DischargeDate);
        }
    } else if (auto a = pd::LoadChartAdmission(conn, patient.IdNum)) {
        address = a->Patient.CompleteAddress;
        account = a->AccountNumber;
        company = a->Company;
        admitted = dateText(a->AdmissionDate);
        discharged = dateText(a->DischargeDate);
    }
    // Stays default-constructed when the bill procedure returns no rows.
    his::db::Money total;
    const auto bill = his::db::billing::sp_wusk_computehospitalbillsummarized(conn, patient.IdNum);
    if (!bill.isEmpty())
        total = his::db::Money::fromVariant(bill.value(0, QStringLiteral("HospitalBillSummarized")));
    // The order is the report's parameter order. Index 13 is the bill total, which
    // PrintStatementOfAccount passes on to the MedicalFee subreport.
    return {patient.IdNum, mtsServer,  patient.PatientName, address,   account,   company,
            patient.HospNum, admitted, discharged,          patient.RoomID, QString(), QString(),
            QString(),       QVariant::fromValue(total)};
}

void PrintStatementOfAccount(his::db::Connection& conn, const StatementOfAccountPatient& patient, const QString& mtsServer)
{
    const QVariantList values = StatementOfAccountParams(conn, patient, mtsServer);
    shared::LoadReport_Billing(shared::ReportPath(QStringLiteral("StatementOfAccountPatientsLedger.rpt")), values);
    shared::LoadSubReport_SA(QStringLiteral("HospitalBill"), {patient.IdNum});
    // Reuses the total already computed for the main report instead of reading the bill a second
    // time.
    shared::LoadSubReport_SA(QStringLiteral("MedicalFee"), {patient.IdNum, values.at(13)});
    shared::PreviewReport(false, QStringLiteral("StatementOfAccountPatientsLedger"), false);
}

} // namespace charging::chart
