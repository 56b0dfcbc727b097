#pragma once
// The patient's statements of account, from the billing database with the
// header of the statement procedure: the patient ledger ("Patients Ledger"
// and the main window's LEDGER button) and the complete statement ("Complete
// SOA"). Both print for the patient chosen in the patient list, both keys
// from that one row, and open in the viewer as "Patient Ledger".
#include "shared/report/ReportService.h"

#include <QString>
#include <QVariant>

class QWidget;

namespace admin {

// The statement's patient header; every value text, empty when the
// statement procedure gave none.
struct StatementHeader {
    QString AccountNum, PatientName, Address, Company, HospNum, AdmDate, DcrDate, RoomID, RoomRate, AdmTime, DcrTime,
        BillDate, BillTime;
};

// Address1, a blank and Address2; a Null Address2 leaves out the blank too,
// a Null Address1 counts as empty.
QString StatementAddress(const QVariant& address1, const QVariant& address2);

// The header of the admission or visit (keys trimmed for the query). Without
// a row every value is empty but the hospital number, kept as it was given.
StatementHeader ReadStatementHeader(const QString& hospNum, const QString& idNum);

// The seventeen values of the patient ledger and the sixteen of the complete
// statement; idNum is taken trimmed.
shared::ReportParams PatientLedgerParams(const QString& idNum, const StatementHeader& header);
shared::ReportParams CompleteStatementParams(const QString& idNum, const StatementHeader& header);

// Prints the patient ledger of these keys.
void Print_PatientLedger(const QString& hospNum, const QString& idNum);
// The patient ledger of the patient chosen in the patient list; with none
// chosen the user is told so and nothing prints.
void Show_PatientLedger(QWidget* parent);
// The complete statement of the patient chosen in the patient list.
void mnuReceivableSo_Click(QWidget* parent);

} // namespace admin
