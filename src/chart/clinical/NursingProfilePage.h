#pragma once
// The nursing profile page of the chart window ("Patient Profile"): the
// patient's allergies from the patient master, and the nursing station's
// profile of the window's admission or visit: past, family, personal and
// social history, a brief history and the physical examination. The page is
// for reading: the user may tick boxes (within each group's limit), but
// nothing is saved and every load shows the stored profile again.
//
// The four boxes of the admission's own record (manner of admission,
// admitting diagnosis, chief complaints, impression) stand on this page and
// are filled by the window's patient load; the page leaves them alone.
#include "chart/clinical/ClinicalPage.h"
#include "chart/clinical/NursingProfile.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace chart::clinical {

class NursingProfilePage : public ClinicalPage {
    Q_OBJECT
public:
    explicit NursingProfilePage(QWidget* parent = nullptr);

    std::array<QCheckBox*, 12> chkAllergy{};
    std::array<QCheckBox*, 18> chkPH{};
    std::array<QCheckBox*, 8> chkFH{};
    std::array<QCheckBox*, 3> chkPSH{};
    QLineEdit* txtSkin;
    QLineEdit* txtHeadNeck;
    QLineEdit* txtThorax;
    QLineEdit* txtAbdomen;
    QLineEdit* txtExtremeties;
    QLineEdit* txtLympNodes;
    QLineEdit* txtGenitalia;
    QLineEdit* txtRectal;
    QLineEdit* txtNeurological;
    QPlainTextEdit* txtBriefHistory;
    // Filled by the window's patient load.
    QLineEdit* txtMannerOfAdmission;
    QLineEdit* txtADMDiagnosis;
    QPlainTextEdit* txtChiefComplaints;
    QLineEdit* txtImpression;
    QPushButton* cmdEXitProfile;

public slots:
    // Fills the page for the context's hospital number and ID: the
    // allergies, then the profile. A patient, allergy or profile that is not
    // there leaves its boxes empty; a failure to read leaves the page cleared
    // and is shown.
    void Load_NursingProfile();
    // A box of a limited group changed: a tick over the group's limit is
    // shown and taken back.
    void chkAllergy_Click(int index);
    void chkPH_Click(int index);
    void chkFH_Click(int index);

protected:
    void load() override { Load_NursingProfile(); }

private:
    void clearPage();
    template <size_t N>
    void enforceLimit(std::array<QCheckBox*, N>& boxes, ProfileGroup group, int index);
};

} // namespace chart::clinical
