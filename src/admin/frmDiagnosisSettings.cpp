/*
 * Supplies the diagnosis parts of the build-file window for the PT diagnosis table: one diagnosis
 * box, a four-column listing, the list, search and by-code queries, and the save call. The base
 * window calls these overrides, and this file keeps no state of its own beyond the box.
 */
#include "admin/frmDiagnosisSettings.h"
#include "admin/AdminSupport.h"
#include "his/db/procedures/clinical_area/BuildFiles.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace admin {

namespace ca = his::db::clinical_area;

namespace {
const QString kTable = QStringLiteral("clinical_area.tbcoPTDiagnosis");
const QString kDiagnosisColumn = QStringLiteral("Diagnosis");
// The grid's columns: 200, 800, 3000 and 1000 twips.
constexpr int kGridWidth = 5000;
} // namespace

frmDiagnosisSettings::frmDiagnosisSettings(QWidget* parent)
    : BuildFileWindow(QStringLiteral("frmDiagnosisSettings"), QStringLiteral("PT Diagnosis Build-file"), parent),
      txtDiagnosis(new QLineEdit(fraEntry))
{
    txtDiagnosis->setObjectName(QStringLiteral("txtDiagnosis"));
    UpperCaseBox(txtDiagnosis, kTable, kDiagnosisColumn);
    placeEntryBoxes({{QStringLiteral("Diagnosis"), txtDiagnosis}}, kGridWidth, kTable, kDiagnosisColumn);
}

void frmDiagnosisSettings::setGridLayout()
{
    grdListing->setCols(4);
    grdListing->setColAlignment(1, platform::ui::FlexAlignment::Centre);
    const int widths[] = {200, 800, 3000, 1000};
    for (int c = 0; c < 4; ++c)
        grdListing->setColWidth(c, widths[c]);
}

platform::RowSet frmDiagnosisSettings::listRows(his::db::Connection& conn) { return ca::DiagnosisList(conn); }

platform::RowSet frmDiagnosisSettings::searchRows(his::db::Connection& conn, const QString& text)
{
    return ca::DiagnosisSearch(conn, text);
}

platform::RowSet frmDiagnosisSettings::rowOfCode(his::db::Connection& conn, const QString& code)
{
    return ca::DiagnosisByCode(conn, code);
}

void frmDiagnosisSettings::fillEntry(const platform::RowSet& row)
{
    txtDiagnosis->setText(row.text(0, QStringLiteral("Diagnosis")));
}

// Unlike the therapist window, an add here ticks Active and turns Save on itself.
void frmDiagnosisSettings::prepareAdd()
{
    // The diagnosis keeps what it held.
    chkActive->setChecked(true);
    cmdSave->setEnabled(true);
}

QString frmDiagnosisSettings::refusal() const
{
    // An empty result lets the save go ahead; only a box with no characters is refused, so blanks
    // alone pass.
    return txtDiagnosis->text().isEmpty() ? QStringLiteral("Cannot save blank diagnosis") : QString();
}

void frmDiagnosisSettings::saveEntry(his::db::Connection& conn, const QString& code, const QString& status)
{
    // The code and status come from the base window; the diagnosis is sent as typed.
    ca::spPT_SavePTDiagnosis(conn, code, txtDiagnosis->text(), status);
}

// Clearing the box, unticking Active and turning Save off returns the window to browsing until the
// next entry.
void frmDiagnosisSettings::afterSave()
{
    txtDiagnosis->clear();
    chkActive->setChecked(false);
    cmdSave->setEnabled(false);
}

} // namespace admin
