#pragma once
// frmTreatmentSheet ("Patient Treatment Sheet Entry"): the monthly treatment
// sheet by gym equipment, 30 items on the page "Session Detailed", printed by
// treatmentsheet.RPT. Leaving it by "&Close" forgets the patient list's
// current patient (hospital number and admission number); a save does not.
#include "results/TreatmentSheetForm.h"

namespace results {

class frmTreatmentSheet : public TreatmentSheetForm {
    Q_OBJECT
public:
    static constexpr int kBoxes = 30;
    explicit frmTreatmentSheet(QWidget* parent = nullptr);

public slots:
    void cmdClose_Click() override;

protected:
    void StoreSheet(his::db::Connection& conn, const QString& hospNum, const QString& idNum, const QDate& treatmentDate,
                    const QDate& first, const QDate& last, const QString& employee, const QString& flags,
                    const std::optional<QString>& ticksAsRead) override;
    QVariantList ReportValues(const QString& monthText) const override;
};

} // namespace results
