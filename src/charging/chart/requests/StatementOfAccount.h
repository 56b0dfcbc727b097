#pragma once
// The statement of account a chart window prints with F11: the patient
// ledger report with its two subreports, for the patient the window shows.
#include <QString>
#include <QVariantList>

namespace his::db { class Connection; }

namespace charging::chart {

// The patient as the chart window's header shows him.
struct StatementOfAccountPatient {
    QString IdNum;
    QString HospNum;
    QString PatientName;
    QString RoomID;
};

// The report's fourteen values: the ID, the patient-search server, the
// name, address, account number and company, the hospital number, the
// admission and discharge dates, the room, three empty texts and the
// hospital bill total (Money). Address, account, company, dates and total
// are read afresh for this patient, empty where the record has none, so
// nothing of an earlier patient is ever printed.
QVariantList StatementOfAccountParams(his::db::Connection& conn, const StatementOfAccountPatient& patient,
                                      const QString& mtsServer);

// Loads StatementOfAccountPatientsLedger.rpt with those values, its
// subreports "HospitalBill" (the ID) and "MedicalFee" (the ID and the bill
// total), and previews it. Report and database errors pass to the caller.
void PrintStatementOfAccount(his::db::Connection& conn, const StatementOfAccountPatient& patient,
                             const QString& mtsServer);

} // namespace charging::chart
