#pragma once
// frmTreatmentByModalities: the monthly treatment sheet by modalities, 21
// machines on the page "Machines / Modalities", with the patient's
// physiatrist and diagnosis (kept per admission or visit and saved with the
// date's ticks in one transaction), printed by TreatmentSheetByModalities.RPT.
//
// The physiatrist: a code typed in txtDoctorID shows the active doctor of
// that exact code ("DR. First Last") as it is typed; Enter searches the
// doctors (a pick list when the code is not exact) and moves on; the code
// "0" with Enter opens the name box for a physiatrist typed by hand. The
// code and the diagnosis stay locked until "&New".
#include "results/TreatmentSheetForm.h"

#include <memory>

namespace his::components { class CodeSearch; }
namespace shared { class DoctorNameWatch; }

namespace results {

class frmTreatmentByModalities : public TreatmentSheetForm {
    Q_OBJECT
public:
    static constexpr int kBoxes = 21;
    explicit frmTreatmentByModalities(QWidget* parent = nullptr);
    ~frmTreatmentByModalities() override;

    QLineEdit* txtDoctorID;
    QLineEdit* txtDoctor;
    QLineEdit* txtDiagnosis;

public slots:
    void txtDoctorID_Change();
    void txtDoctorID_KeyPress(int keyAscii);

protected:
    void LoadDetails(his::db::Connection& conn) override;
    void EnableEntry() override;
    his::db::SaveChecks SaveChecks() const override;
    void StoreSheet(his::db::Connection& conn, const QString& hospNum, const QString& idNum, const QDate& treatmentDate,
                    const QDate& first, const QDate& last, const QString& employee, const QString& flags,
                    const std::optional<QString>& ticksAsRead) override;
    void ReadStoredDetails(his::db::Connection& conn) override;
    QString StoredDetailsWords() const override;
    QString TypedDetailsWords() const override;
    void ShowStoredDetails() override;
    QVariantList ReportValues(const QString& monthText) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void putDoctor(const QString& code, const QString& firstName, const QString& lastName);
    his::components::CodeSearch& codeSearch();

    // Shows a physiatrist and diagnosis in the boxes (the code's own rule
    // runs first; the saved name then stands).
    void showDetails(const his::db::clinical_area::ModalitiesSheetDetails& details);
    static QString detailsWords(const QString& code, const QString& doctor, const QString& diagnosis);

    bool m_writingDoctor = false;
    // The physiatrist and diagnosis as the sheet read them; none stored: empty.
    std::optional<his::db::clinical_area::ModalitiesSheetDetails> m_detailsRead;
    shared::DoctorNameWatch* m_doctorName;  // the code the physiatrist's name was written for
    std::unique_ptr<his::components::CodeSearch> m_ownSearch;
};

} // namespace results
