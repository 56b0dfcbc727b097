#pragma once
// frmSearchPatient, "PATIENT'S LIST": the patient picker of the medical
// certificate. It searches the patient master by the start of the last name
// (the name the certificate window handed over in strSearchPatientName, or
// what is typed in its search box) and gives back the row picked by a
// double-click or any key pressed on the list: hospital number, name, birth
// date, age and sex. "&Close" picks nothing. "&Register" opens the walk-in
// registration when a search found nobody.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::ui { class FlexGrid; }

namespace results {

// The patient the picker hands back, as the list shows it.
struct PickedPatient {
    QString HospNum, PatientName, BirthDate, Age, Sex;
};

class frmSearchPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchPatient(QWidget* parent = nullptr);

    QLabel* lblHeading;
    QLineEdit* txtCash;
    QPushButton* cmdSearch;
    platform::ui::FlexGrid* MSHFlexCash;
    QPushButton* cmdRegister;
    QPushButton* Command1;  // "&Close"

    // True once a row was picked; the row itself.
    bool Picked() const { return m_picked; }
    const PickedPatient& Patient() const { return m_patient; }
    // The name the next search looks for.
    const QString& SearchName() const { return m_searchName; }

public slots:
    void Form_Load();
    // Fills the list for the current search name.
    void Search();
    void cmdSearch_Click();
    void txtCash_Change();
    void MSHFlexCash_DblClick();
    void MSHFlexCash_KeyPress();
    void cmdRegister_Click();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickCurrentRow();

    QString m_searchName;
    bool m_picked = false;
    bool m_loaded = false;
    PickedPatient m_patient;
};

} // namespace results
