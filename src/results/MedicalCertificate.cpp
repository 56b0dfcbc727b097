/*
 * Keeps the certificate window's rules apart from its widgets: the previewed number, the refusal
 * before saving, the physiatrist code to store, and the save itself. The save passes the
 * certificate's fields to the save procedure and reads back the number it was stored under.
 */
#include "results/MedicalCertificate.h"
#include "his/db/procedures/clinical_area/MedicalCertificates.h"

namespace results {

QString PreviewRequestNum(const platform::RowSet& counter)
{
    if (counter.isEmpty())
        return {};
    // Only row 0 is read; a REQUESTNUM of 41 gives "PT42".
    return QStringLiteral("PT") + QString::number(counter.integer(0, QStringLiteral("REQUESTNUM")) + 1);
}

QString CertificateRefusal(CertificateSave button, const QString& physiatristBox)
{
    if (physiatristBox.trimmed().isEmpty())
        return button == CertificateSave::Save ? QStringLiteral("Please enter requesting doctor")
                                               : QStringLiteral("Please enter attending physiatrist");
    return {};
}

QString StoredPhysiatristCode(const QString& foundCode)
{
    const QString code = foundCode.trimmed();
    return code.isEmpty() ? QStringLiteral("0") : code;
}

QString SaveMedCert(his::db::Connection& conn, const MedicalCertificate& c)
{
    const QString none;
    // The identifiers are trimmed and the texts go as typed; the first argument and every `none`
    // argument are passed as fixed values.
    const platform::RowSet saved = his::db::clinical_area::sp_PTMedCertSaveEntry(
        conn, QStringLiteral("0"), c.RequestNum.trimmed(), c.HospNum.trimmed(), c.ResultDate, c.FileNum.trimmed(),
        StoredPhysiatristCode(c.PhysiatristCode), none, c.Followup, c.Result, c.PreparedBy, c.Position, none, none,
        none, none, c.Certify, c.PhysiatristName);
    // The number comes from the procedure's result row, not from the preview, so the two can
    // differ.
    return saved.text(0, QStringLiteral("requestnum"));
}

} // namespace results
