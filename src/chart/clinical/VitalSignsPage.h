#pragma once
// The vital-signs page of the chart window ("Vital Signs"): the entry of a
// set of vital signs under a monitoring protocol, and the history of the
// sets recorded for the window's admission or visit. A save is answered for
// by a validating user and lands whole (the set, the monitoring marker and
// an audit entry) or not at all; the entries stay when it does not.
#include "chart/clinical/ClinicalPage.h"
#include "chart/clinical/VitalSigns.h"

#include <array>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace chart::clinical {

class VitalSignsPage : public ClinicalPage {
    Q_OBJECT
public:
    explicit VitalSignsPage(QWidget* parent = nullptr);

    QGroupBox* fraVitalSigns;
    std::array<QLineEdit*, 2> txtBloodPressure{};  // systolic, diastolic
    QLineEdit* txtTemp;
    QLineEdit* txtRespiratoryrate;
    QLineEdit* txtPR;
    QLineEdit* txtO2Sat;
    QDateEdit* dtpVitalSignsDate;  // dtpVitalSigns(0)
    QDateTimeEdit* dtpVitalSignsTime;  // dtpVitalSigns(1)
    QGroupBox* fraMonitoringProfile;
    QComboBox* cmbProfile;
    platform::ui::FlexGrid* mshflexProcessed;  // mshflexProcessed(3): the history
    QPushButton* cmdSaveVitalSign;
    QPushButton* cmdVitalExit;

    // What the boxes and the protocol list hold.
    VitalSignsEntry Entry() const;
    // The moment the set was taken: the date picker's day at the time picker's time.
    QDateTime TakenAt() const;

public slots:
    // Refills the history for the context's ID.
    void Get_VitalSigns();
    // Checks, asks a validating user, saves, clears the entries and
    // reloads the history.
    void cmdSaveVitalSign_Click();
    void cmdVitalExit_Click();

protected:
    void load() override { Get_VitalSigns(); }

private:
    void setupHistory();
    bool patientKnown();
    // Shows the validation dialog until a user answers for the save or the
    // user gives up; the validated user's ID, or "" when given up.
    QString validatedUser();
    void focusOn(VitalSignsField field);
};

} // namespace chart::clinical
