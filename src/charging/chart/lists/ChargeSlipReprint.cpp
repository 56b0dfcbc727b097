/*
 * Assembles the slip report's values for a reprint, finds the PT diagnosis printed on a slip, and
 * opens the Chargeslip report in the preview with those values.
 */
#include "charging/chart/lists/ChargeSlipReprint.h"
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "shared/report/ReportService.h"

namespace charging::chart {

QVariantList ReprintSlipParams(const ChargeListContext& context, const ReprintSlip& slip)
{
    // The order here is the report's parameter order; the nine values must keep this sequence.
    return {slip.ChargeSlip.trimmed(), slip.IdNum.trimmed(), QStringLiteral("PT"), context.EmployeeName,
            context.CompanyName,       context.CompanyAddress, slip.Therapist,     slip.Diagnosis,
            QStringLiteral("REPRINT COPY")};
}

QString SlipDiagnosis(his::db::Connection& conn, const QString& idNum)
{
    const auto stored = his::db::patient_data::PTDiagnosisOf(conn, idNum);
    if (!stored)
        return {};
    // A "00" or empty code prints the free text in Others; any other code prints its Description.
    if (stored->Code.isEmpty() || stored->Code == QLatin1String("00"))
        return stored->Others;
    return stored->Description;
}

void ShowReprintedSlip(const ChargeListContext& context, const ReprintSlip& slip)
{
    shared::LoadReport_ClinicalArea(shared::ReportPath(QStringLiteral("Chargeslip.RPT")),
                                    ReprintSlipParams(context, slip));
    shared::PreviewReport(false, QStringLiteral("Reprinting of ChargeSlip"), false);
}

} // namespace charging::chart
