/*
 * Builds the equipment treatment sheet on the shared TreatmentSheetForm base. The constructor
 * passes the form's names, title, result page, report file and the Equipment kind, then lays out
 * the 30 equipment check boxes into chkResult. The base calls StoreSheet to save and ReportValues
 * for the report's parameters. Closing also clears the program-wide current patient before the
 * base closes the form.
 */
#include "results/frmTreatmentSheet.h"
#include "results/ChecklistLayout.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "shared/ProgramValues.h"

#include <QLineEdit>

namespace results {

namespace {

// The equipment in index order, four columns (0-7, 8-15, 16-22, 23-29).
std::vector<ChecklistLine> EquipmentBoxes()
{
    const char* const captions[frmTreatmentSheet::kBoxes] = {
        " Accumeasure",   " Ankle Weights",      " Barbell",        " Battle Rope",        " Bosu Ball",
        " Cross Trainer", " Cryotherapy",        " Dual Grip",      " Dumbells",           "  Ice Pack",
        " Indoor Rower",  " Kettlebell",         "Lifetime Plyobox", " Medicine Ball",     " Multi-gym Station",
        " Personal Power Plate", " Plyo Box",    " PowerWheel",     " Red Cores",          " Reebok Speed Resistor",
        " Rope Resistor", " SKLZ Pro Hurdle",    " Slamball",       " Spinning Bike",      " Sports Dumbell 2.4",
        " Stationary Bike", " Theraball And Therabands", " Treadmill", " TRX RID Trainer",   " Trx Suspension"};
    std::vector<ChecklistLine> lines;
    for (int i = 0; i < frmTreatmentSheet::kBoxes; ++i) {
        // A column break goes before items 8, 16 and 23, so the four columns hold 8, 8, 7 and 7
        // boxes; each box is made with its index i.
        if (i == 8 || i == 16 || i == 23)
            lines.push_back(nextColumn());
        lines.push_back(box(i, QString::fromLatin1(captions[i])));
    }
    return lines;
}

} // namespace

frmTreatmentSheet::frmTreatmentSheet(QWidget* parent)
    : TreatmentSheetForm({QStringLiteral("frmTreatmentSheet"), QStringLiteral("Patient Treatment Sheet Entry"),
                          QStringLiteral("Search Patient"), QStringLiteral("Session Detailed"),
                          QStringLiteral("treatmentsheet.RPT"), his::db::clinical_area::TreatmentSheetKind::Equipment},
                         parent)
{
    LayOutChecklist(resultPage(), EquipmentBoxes(), chkResult, QStringLiteral("chkResult"));
}

void frmTreatmentSheet::StoreSheet(his::db::Connection& conn, const QString& hospNum, const QString& idNum,
                                   const QDate& treatmentDate, const QDate& first, const QDate& last,
                                   const QString& employee, const QString& flags,
                                   const std::optional<QString>& ticksAsRead)
{
    // Every value goes through unchanged, the ticks as read included.
    his::db::clinical_area::sp_Save_PT_Treatment(conn, hospNum, idNum, treatmentDate, first, last, employee, flags,
                                                 ticksAsRead);
}

// The report's values in order: the admission or visit number in the box, then the month text.
QVariantList frmTreatmentSheet::ReportValues(const QString& monthText) const { return {txtIdnum->text(), monthText}; }

void frmTreatmentSheet::cmdClose_Click()
{
    auto& v = shared::Values();
    // Both are cleared before the base closes the form, so the patient list's current patient is
    // forgotten whatever the base does next.
    v.strCurrentHospNum.clear();
    v.strCurrentIdNum.clear();
    TreatmentSheetForm::cmdClose_Click();
}

} // namespace results
