#pragma once
// The registration of a cash patient ("Register Cash Patient"), one window
// with two copies: frmCashWalkInPatient (opened from the walk-in pick list
// and the results' patient search) and frmCashPatient (from the cash-patient
// list). Both record the patient through sp_Add_PTCashPatient; the window
// then hands back the last name, by which the opener lists the new patient.
//
// The window is made anew at each opening, so no town or civil-status code
// carries over. Enter and Tab go down the fields as they stand on screen.
// A birth date whose digits form no date, or that lies after today, is
// refused in words; an untouched one is stored Null. The age box is sent but
// not stored: the patient master keeps the birth date. Names stop at their
// columns' widths.
#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace cash {

class frmCashWalkInPatient : public QDialog {
    Q_OBJECT
public:
    enum class Copy { WalkIn, Cash };
    explicit frmCashWalkInPatient(Copy copy, QWidget* parent = nullptr);

    // The walk-in copy opened by another window (the results' patient
    // search) shows the walk-in pick list on the new patient after its save;
    // the pick list that opens it lists the patient itself.
    void setOpensWalkInList(bool opens) { m_opensList = opens; }
    ~frmCashWalkInPatient() override;

    // The last name as typed, once the patient was registered.
    const std::optional<QString>& RegisteredLastName() const { return m_registered; }
    // The new patient's keys (empty until registered).
    QString HospNum() const { return m_hospNum; }
    QString IdNum() const { return m_idNum; }

    void txtInfo_KeyPress(int index, int& keyAscii);
    void mskBirth_KeyPress(int& keyAscii);
    void cmdTown_Click();
    void cmdCivil_Click();
    void cmdOption_Click(int index);

    // The window's texts per copy.
    QString OpenText() const;
    QString ExitText() const;
    QString CancelText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void townSearch(const QString& text);
    bool civilSearch(const QString& text);
    // The age from the birth date; false when a birth date that cannot be
    // keeps the focus in its box.
    bool computeAge();
    // A birth date after today is refused in words, the focus on its box.
    bool birthDateAccepted(const QDate& birth);
    void save();
    void focusNext(QWidget* from);

    Copy m_copy;
    bool m_opened = false;
    bool m_closed = false;
    bool m_opensList = false;
    QString m_townCode;
    QString m_civilCode;
    std::optional<QString> m_registered;
    QString m_hospNum, m_idNum;
    QList<QWidget*> m_fields;  // the entry fields in screen order
    QLineEdit* txtInfo[8] = {};
    QLineEdit* mskBirth;
    QComboBox* cboSex;
    QPushButton* cmdTown;
    QPushButton* cmdCivil;
    QPushButton* cmdOption[2] = {};
};

} // namespace cash
