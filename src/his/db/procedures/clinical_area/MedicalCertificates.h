#pragma once
// CLINICAL_AREA: the department's numbered medical certificates
// (clinical_area.tbPTMedCert) and their counter (tbPTrequestnum, one row
// holding the last number given).
#include "his/db/Connection.h"

#include <QDateTime>

namespace his::db::clinical_area {

// What the certificate window reads when it opens: the counter row, column
// REQUESTNUM (the last number given), with the server's date and time,
// "Server Date". No row when the counter table is empty.
RowSet MedCertCounterPreview(Connection& conn);

// Stores one certificate (Mode "0", a new one; any other mode is refused)
// and returns its number as one row, requestnum ("PT" + n). The number is
// taken from tbPTrequestnum inside the save's transaction, so the
// requestnum argument (the number the window showed at opening) is only a
// preview and is not stored; two windows can never store one number, and a
// failed save takes none. Texts are stored exactly as given; an empty
// RESULTDATE is stored Null. Physiatrist is the doctor's code ("0" for a
// physiatrist typed by hand) and PhysiatristName the name as the window
// showed it. The saving user (the connection's employee) and the server's
// time are stamped. A certificate without a patient is stored with an empty
// HospNum; a missing counter row is an error.
RowSet sp_PTMedCertSaveEntry(Connection& conn, const QString& Mode, const QString& requestnum, const QString& HospNum,
                             const QDateTime& RESULTDATE, const QString& Filenum, const QString& Physiatrist,
                             const QString& Underwent, const QString& Followup, const QString& result,
                             const QString& Preparedby, const QString& Position, const QString& Diagnosis,
                             const QString& PT, const QString& OT, const QString& ST, const QString& Certify,
                             const QString& PhysiatristName);

} // namespace his::db::clinical_area
