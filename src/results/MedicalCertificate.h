#pragma once
// A medical certificate as the certificate window saves it, and the rules
// of its number and its physiatrist; no widgets.
#include <QDateTime>
#include <QString>

namespace his::db { class Connection; }
namespace platform { class RowSet; }

namespace results {

struct MedicalCertificate {
    QString RequestNum;       // the number shown at opening (a preview)
    QString HospNum;          // may be empty: no patient picked
    QDateTime ResultDate;
    QString FileNum;
    QString PhysiatristCode;  // found by this certificate's search; "" for a name typed by hand
    QString PhysiatristName;  // as the Physiatrist box shows it
    QString Followup;
    QString Result;           // "Advised:"
    QString PreparedBy;
    QString Position;
    QString Certify;
};

// The number a new certificate shows: "PT" followed by the counter's last
// number + 1 (a counter of 41 shows PT42); "" when there is no counter row.
QString PreviewRequestNum(const platform::RowSet& counter);

// The save buttons, each with its own refusal.
enum class CertificateSave { Save, PrintSave };

// Why the certificate may not be saved yet, or "" when it may: it names a
// physiatrist, found by this certificate's search or typed by hand. A
// patient is not needed: without one the hospital number is stored empty
// and the certificate prints without a name.
QString CertificateRefusal(CertificateSave button, const QString& physiatristBox);

// The physiatrist's code a certificate stores: the code this certificate's
// search found, or "0" for a name typed or changed by hand (never the code
// of an earlier certificate).
QString StoredPhysiatristCode(const QString& foundCode);

// Stores the certificate and returns the number it was stored under, taken
// in the saving transaction. Texts are stored as typed. Database errors pass
// to the caller; nothing is stored then.
QString SaveMedCert(his::db::Connection& conn, const MedicalCertificate& certificate);

} // namespace results
