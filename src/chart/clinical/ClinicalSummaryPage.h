#pragma once
// The confinement page of the chart window ("Clinical Summary"): the list
// of the patient's confinements (admissions and out-patient visits) and the
// formatted clinical summary of the one chosen, built by View or by a
// double-click on the list.
//
// The summary only reads. Building it never touches what the window charges
// by: the confinement summarised is read on its own, and the window's own
// patient is read again afterwards and handed to the window
// (patientRefreshed) for its header, exactly as the window's own load has it.
#include "chart/clinical/ClinicalPage.h"
#include "chart/clinical/ClinicalSummary.h"

#include <array>

class QPushButton;
class QTextEdit;

namespace platform::ui { class FlexGrid; }

namespace chart::clinical {

// The window's own out-patient visit, read again after a summary.
struct ClinicalVisitRefresh {
    QString RoomClass;      // "A"
    QString RoomID;         // "OPD"
    QString AdmissionDate;  // "MM/dd/yyyy hh:mm:ss AM"
    QString DischargeDate;  // the same; "" while not discharged
    bool PatientLoaded = false;  // the patient's master record was found: the next values are set
    QString PatientName, Sex, CivilStatus, Birthdate, Age, Room, AccountNumber;
    QString ChiefComplaint, MannerOfAdmission, BloodPressure, Temperature, Weight;
    QString DateAdmitted;   // "MM/dd/yyyy"
};

class ClinicalSummaryPage : public ClinicalPage {
    Q_OBJECT
public:
    explicit ClinicalSummaryPage(QWidget* parent = nullptr);

    platform::ui::FlexGrid* mshflexClin;
    QTextEdit* rtbClinical;
    std::array<QPushButton*, 2> cmdClinical{};  // 0 "&View", 1 "Exit"

    // The format of the confinement list.
    static const QString kListFormat;

public slots:
    // Empties the summary and lists the context's patient's confinements.
    void Load_ConfinementList();
    // View (0) builds the summary of the list's current row; Exit (1) asks
    // the window to close.
    void cmdClinical_Click(int index);
    // Builds the summary of the current row, without the hospital's heading.
    void mshflexClin_DblClick();

signals:
    void progressChanged(int percent);
    void patientRefreshed(const chart::clinical::ClinicalVisitRefresh& refresh);

protected:
    void load() override { Load_ConfinementList(); }

private:
    void setupList();
    void buildSummary(bool withHospital);
    SummaryInput summaryInput(bool withHospital);
    void refreshWindowPatient();
};

} // namespace chart::clinical
