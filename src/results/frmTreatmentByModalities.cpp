/*
 * Extends the treatment sheet form with a 21-box machines checklist and an area for the
 * physiatrist and diagnosis. The doctor code box finds the name in two ways. Each change of text
 * looks up an exact active doctor. Enter runs the doctor code search or, for code "0", unlocks the
 * name for typing. putDoctor writes both boxes under a guard so the change handler does not run
 * again. Details are read into m_detailsRead and handed back on save, where the sheet and then the
 * details are stored by two calls.
 */
#include "results/frmTreatmentByModalities.h"
#include "results/ChecklistLayout.h"
#include "results/FormParts.h"
#include "results/WithConnection.h"
#include "his/components/CodeSearch.h"
#include "his/components/ColumnLimit.h"
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/procedures/build_file/Doctors.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"
#include "shared/ProgramValues.h"
#include "shared/codes/DoctorChoice.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace results {

using shared::Values;

namespace {

// The machines in index order: 0-10 the left column, 11-20 the right one.
std::vector<ChecklistLine> ModalitiesBoxes()
{
    // Headings take no index. So ENRAF and BTL under IFC are 0 and 1, HMP is 2, and SIS, at 11,
    // opens the second column.
    return {heading(QStringLiteral("1. IFC")),
            box(0, QStringLiteral("ENRAF"), 1),
            box(1, QStringLiteral("BTL"), 1),
            box(2, QStringLiteral("2. HMP")),
            heading(QStringLiteral("3. ULTRASOUND")),
            box(3, QStringLiteral("ENRAF"), 1),
            box(4, QStringLiteral("BTL"), 1),
            box(5, QStringLiteral("PHONO"), 1),
            box(6, QStringLiteral("W/O PHONO"), 1),
            box(7, QStringLiteral("4. LASER")),
            box(8, QStringLiteral("5. PARAFFIN")),
            box(9, QStringLiteral("6. CRYOTHERAPY")),
            box(10, QStringLiteral("7. SHOCKWAVE")),
            nextColumn(),
            box(11, QStringLiteral("8. SIS")),
            box(12, QStringLiteral("9. LYMPHASTIM")),
            box(13, QStringLiteral("10. PORTABLE ES")),
            heading(QStringLiteral("11. TRACTION")),
            box(14, QStringLiteral("BTL"), 1),
            box(15, QStringLiteral("TRITON"), 1),
            box(16, QStringLiteral("12. VITALSTIM")),
            box(17, QStringLiteral("13. IR")),
            box(18, QStringLiteral("14. CPM")),
            box(19, QStringLiteral("15. Winback Tecar")),
            box(20, QStringLiteral("16. Electrical Stimulation"))};
}

} // namespace

frmTreatmentByModalities::frmTreatmentByModalities(QWidget* parent)
    : TreatmentSheetForm({QStringLiteral("frmTreatmentByModalities"), QString(), QString(),
                          QStringLiteral("Machines / Modalities"), QStringLiteral("TreatmentSheetByModalities.RPT"),
                          his::db::clinical_area::TreatmentSheetKind::Modalities},
                         parent)
{
    LayOutChecklist(resultPage(), ModalitiesBoxes(), chkResult, QStringLiteral("chkResult"));

    txtDoctorID = TextBox(this, "txtDoctorID", true);
    txtDoctorID->setMaximumWidth(80);
    txtDoctor = TextBox(this, "txtDoctor", true);
    txtDiagnosis = TextBox(this, "txtDiagnosis", true);
    // Each box is limited by its matching column in tbPTByModDetails.
    const QString details = QStringLiteral("clinical_area.tbPTByModDetails");
    his::components::LimitToColumn(*txtDoctorID, details, QStringLiteral("DoctorID"));
    his::components::LimitToColumn(*txtDoctor, details, QStringLiteral("Doctor"));
    his::components::LimitToColumn(*txtDiagnosis, details, QStringLiteral("Diagnosis"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Physiatrist"), this), 0, 0);
    grid->addWidget(txtDoctorID, 0, 1);
    grid->addWidget(txtDoctor, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Diagnosis"), this), 1, 0);
    grid->addWidget(txtDiagnosis, 1, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    extraArea()->addLayout(grid);

    // textChanged also fires for setText, unlike textEdited. This is why putDoctor sets
    // m_writingDoctor, so its own writes are not looked up again.
    connect(txtDoctorID, &QLineEdit::textChanged, this, &frmTreatmentByModalities::txtDoctorID_Change);
    m_doctorName = new shared::DoctorNameWatch(txtDoctor, txtDoctorID, true, this);
    txtDoctorID->installEventFilter(this);
}

frmTreatmentByModalities::~frmTreatmentByModalities() = default;

his::components::CodeSearch& frmTreatmentByModalities::codeSearch()
{
    // The program-wide code search is used when one exists. Otherwise one is made on cnSQL the
    // first time and kept for the life of the form.
    auto& v = Values();
    if (v.objCodeSearch)
        return *v.objCodeSearch;
    if (!m_ownSearch)
        m_ownSearch = std::make_unique<his::components::CodeSearch>(v.cnSQL);
    return *m_ownSearch;
}

void frmTreatmentByModalities::LoadDetails(his::db::Connection& conn)
{
    // The read is kept in m_detailsRead for the save and shown only when something was found.
    m_detailsRead = his::db::clinical_area::TreatmentByModDetails(conn, txtIdnum->text());
    if (m_detailsRead)
        showDetails(*m_detailsRead);
}

void frmTreatmentByModalities::showDetails(const his::db::clinical_area::ModalitiesSheetDetails& details)
{
    // The code's own rule runs first; the saved name then stands.
    txtDoctorID->setText(details.DoctorID);
    txtDoctor->setText(details.Doctor);
    txtDiagnosis->setText(details.Diagnosis);
}

QString frmTreatmentByModalities::detailsWords(const QString& code, const QString& doctor, const QString& diagnosis)
{
    // Each part is trimmed. For example, " 12 ", "DR. A B" and a blank diagnosis give
    // "Physiatrist: 12 DR. A B" followed by "Diagnosis: ".
    return QStringLiteral("Physiatrist: %1 %2\nDiagnosis: %3").arg(code.trimmed(), doctor.trimmed(), diagnosis.trimmed());
}

void frmTreatmentByModalities::ReadStoredDetails(his::db::Connection& conn)
{
    // This read does not show anything, so the boxes keep what was typed while StoredDetailsWords
    // describes what is stored.
    m_detailsRead = his::db::clinical_area::TreatmentByModDetails(conn, txtIdnum->text());
}

QString frmTreatmentByModalities::StoredDetailsWords() const
{
    return m_detailsRead ? detailsWords(m_detailsRead->DoctorID, m_detailsRead->Doctor, m_detailsRead->Diagnosis)
                         : QStringLiteral("Physiatrist and diagnosis: none stored");
}

QString frmTreatmentByModalities::TypedDetailsWords() const
{
    return detailsWords(txtDoctorID->text(), txtDoctor->text(), txtDiagnosis->text());
}

void frmTreatmentByModalities::ShowStoredDetails()
{
    // With nothing stored, empty details clear all three boxes. The empty code also reaches
    // txtDoctorID_Change, which clears the name before the name is set.
    showDetails(m_detailsRead.value_or(his::db::clinical_area::ModalitiesSheetDetails{}));
}

void frmTreatmentByModalities::EnableEntry()
{
    // The name box is not unlocked here. Only code "0" in txtDoctorID_KeyPress unlocks it.
    Lock(txtDoctorID, false);
    Lock(txtDiagnosis, false);
}

void frmTreatmentByModalities::putDoctor(const QString& code, const QString& firstName, const QString& lastName)
{
    // The earlier guard value is restored instead of being cleared, so a nested call leaves an
    // outer write still guarded.
    const bool was = m_writingDoctor;
    m_writingDoctor = true;
    // The name is written before the code. When the code's textChanged fires, the guard is already
    // set and the name is not looked up again.
    txtDoctor->setText(QStringLiteral("DR. ") + firstName + u' ' + lastName);
    txtDoctorID->setText(code);
    m_doctorName->Written(code);
    m_writingDoctor = was;
}

void frmTreatmentByModalities::txtDoctorID_Change()
{
    // Changes caused by putDoctor are ignored.
    if (m_writingDoctor)
        return;
    const QString code = txtDoctorID->text();
    // Erasing the code also clears the name.
    if (code.isEmpty()) {
        txtDoctor->clear();
        return;
    }
    // While the code is typed, only an exact code is taken; a code no active
    // doctor has leaves both boxes as they are.
    std::optional<his::db::build_file::DoctorName> doctor;
    WithConnection([&](his::db::Connection& conn) { doctor = his::db::build_file::ActiveDoctor(conn, code); });
    // A code no active doctor has leaves both boxes unchanged.
    if (doctor)
        putDoctor(doctor->DoctorID, doctor->FirstName, doctor->LastName);
}

void frmTreatmentByModalities::txtDoctorID_KeyPress(int keyAscii)
{
    // Only Enter (13) is acted on.
    if (keyAscii != 13)
        return;
    // Code "0" skips every lookup. The watch is told the code was written, and the name box is
    // unlocked and focused for typing.
    if (txtDoctorID->text() == QLatin1String("0")) {
        // A physiatrist not in the build file, typed by hand: the name the
        // box shows is the user's to keep or type anew.
        m_doctorName->Written(txtDoctorID->text());
        txtDoctor->setEnabled(true);
        Lock(txtDoctor, false);
        txtDoctor->setFocus();
        return;
    }
    bool found = false;
    his::components::CodeSearch& search = codeSearch();
    // The connection is only held open around the listing. SearchListing's result decides whether
    // anything is written.
    WithConnection(
        [&](his::db::Connection&) {
            search.SearchMode = true;
            found = search.SearchListing(txtDoctorID->text(), his::components::CodeSearch::Doctor);
        });
    // With no match, both boxes keep what they showed and focus stays in place.
    if (!found)
        return;
    const auto& d = search.DoctorRecord;
    putDoctor(d.ResultCode, d.FirstName, d.LastName);
    // A match writes the code and the name together and moves focus to the next field.
    focusNextChild();
}

bool frmTreatmentByModalities::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtDoctorID && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only an editable code box handles Enter. When the box is read-only, Enter goes on to the
        // base form.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !txtDoctorID->isReadOnly()) {
            txtDoctorID_KeyPress(13);
            return true;
        }
    }
    return TreatmentSheetForm::eventFilter(watched, event);
}

his::db::SaveChecks frmTreatmentByModalities::SaveChecks() const
{
    // The physiatrist may be left out; one given is posted by its code.
    return {shared::DoctorSaveCheck({QStringLiteral("physiatrist"), false, true}, m_doctorName->Shown(txtDoctorID->text()))};
}

void frmTreatmentByModalities::StoreSheet(his::db::Connection& conn, const QString& hospNum, const QString& idNum,
                                          const QDate& treatmentDate, const QDate& first, const QDate& last,
                                          const QString& employee, const QString& flags,
                                          const std::optional<QString>& ticksAsRead)
{
    namespace ca = his::db::clinical_area;
    // The sheet is stored first, with the ticks as read. The physiatrist and diagnosis follow,
    // with m_detailsRead as the details read before.
    ca::sp_Save_PT_Treatment_ByModalities(conn, hospNum, idNum, treatmentDate, first, last, employee, flags,
                                          ticksAsRead);
    ca::sp_Save_PT_Others(conn, hospNum, idNum, txtDoctorID->text(), txtDoctor->text(), txtDiagnosis->text(),
                          m_detailsRead);
}

QVariantList frmTreatmentByModalities::ReportValues(const QString& monthText) const
{
    const auto& v = Values();
    // Without a current user the first value is empty. The order is user name, id number, then
    // month text.
    return {v.objCurrentUser ? v.objCurrentUser->employeename() : QString(), txtIdnum->text(), monthText};
}

} // namespace results
