#pragma once
// The cash-patient charge entry ("Cash Patient"): the patient the cash-patient
// list found for a cash communication, the communication's examinations,
// and the doctor, who may be changed here. Save posts every examination as a
// charge of the patient and marks the communication charged, in one
// transaction; the window closes only after the commit.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace platform::ui { class FlexGrid; }
namespace shared { class DoctorNameWatch; }

namespace cash {

// What the cash-patient list hands the charge entry.
struct CashPatientFill {
    QString LastName, FirstName, MiddleName;
    QString Sex;          // "M" chooses Male, anything else Female
    QString CivilStatus;  // the text shown
    QString Age;
    QString HospNum;      // "Hospital No."
    QString IdNum;        // "Admission No."
    QString Room;         // the room, or "OPD"
    QString Reference;    // "OR. No.": the cash communication
    QString PatientType;  // "I" or "O"
    QString DoctorName;   // the default doctor; "" when not found
    QString DoctorCode;
};

class frmCash : public QDialog {
    Q_OBJECT
public:
    explicit frmCash(QWidget* parent = nullptr);
    ~frmCash() override;

    // Fills the boxes; the examinations are read when the window shows.
    void Fill(const CashPatientFill& fill);
    // The doctor code a save sends.
    const QString& DoctorCode() const { return m_doctorCode; }

    void Form_Load();
    void cmdDoctor_Click();
    void txtHospital_KeyPress(int index, int& keyAscii);
    void cmdSave_Click();
    void cmdIgnore_Click() {}
    void cmdOptions_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void layOutGrid();
    void doctorSearch(const QString& text);

    CashPatientFill m_fill;
    QString m_doctorCode;
    shared::DoctorNameWatch* m_doctorName = nullptr;  // the code the doctor's name was written for
    bool m_loaded = false;
    bool m_closed = false;
    QLineEdit* txtName[3] = {};
    QRadioButton* optSex[2] = {};
    QLineEdit* txtInfo[2] = {};
    QLineEdit* txtHospital[5] = {};
    QPushButton* cmdDoctor;
    platform::ui::FlexGrid* MSHFlexPosted;
    QPushButton* cmdSave;
    QPushButton* cmdIgnore;
    QPushButton* cmdOptions;
};

} // namespace cash
