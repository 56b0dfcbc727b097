#pragma once
// Reprinting a charge slip: the slip report's nine values with the copy
// label "REPRINT COPY", and the report opened in the viewer. Every reprint
// (the chart's, the late-charge list's, the receivables') hands the same nine
// values and writes nothing to the print table: the slip report reads the
// ledger.
#include "charging/chart/lists/ChargeListContext.h"

#include <QVariantList>

namespace charging::chart {

struct ReprintSlip {
    QString ChargeSlip;
    QString IdNum;
    QString Therapist;
    QString Diagnosis;
};

// The values handed to the slip report, in its order.
QVariantList ReprintSlipParams(const ChargeListContext& context, const ReprintSlip& slip);

// The PT diagnosis printed on a slip: the code's description, or the free
// text when the code is "00" or empty; "" when the patient has none.
QString SlipDiagnosis(his::db::Connection& conn, const QString& idNum);

// Opens the slip report in the viewer (never straight to the printer) and
// returns when the viewer closes. Throws when the report cannot be opened.
void ShowReprintedSlip(const ChargeListContext& context, const ReprintSlip& slip);

} // namespace charging::chart
