#pragma once
// frmList, "Patient List": the patient finder of the Post PT Charges window.
// It lists the current in-patients or out-patients, narrows the list by last
// name or hospital number while the user types, and on a choice validates
// the patient and the admission or visit (a billed admission and one under
// cash basis are refused with a message and the list stays open). A valid
// choice is kept as chosen() and written into the program-wide patient
// values, and the list closes; a refused one changes nothing in the window
// that opened the list.
#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace his::db { class Connection; }
namespace his::components { class PatientSearch; class CodeSearch; }
namespace platform::ui { class FlexGrid; }

namespace charging::chart {

// What a valid choice writes into the Post PT Charges window's header.
struct ChosenPatient {
    bool PatientFound = false;  // the patient record was read: names and account are set
    QString LastName, FirstName, MiddleName;
    bool Male = false;
    QString Status;         // civil status
    QString Age;
    QString HospNum;
    QString IdNum;          // admission or visit number
    QString RoomID;         // "OPD" for a visit
    QString RoomClass;      // "A" for a visit
    QString AccountNumber;
    QString AccountName;    // "PERSONAL" without an account number, "" when it names no company
    QString PatientType;    // "I" or "O"
    QString DefaultDoctorCode;  // "" when the default doctor was not found
};

class frmList : public QDialog {
    Q_OBJECT
public:
    explicit frmList(his::db::Connection& conn, QWidget* parent = nullptr);
    ~frmList() override;

    // Called by the opener before showing: selects the patient type and
    // locks the other; the search box (txtName(0)) is the opener's to fill.
    void setPatientType(bool inPatient);

    const std::optional<ChosenPatient>& chosen() const { return m_chosen; }

    std::array<QRadioButton*, 2> optPatientType{};  // "In Patient", "Out Patient"
    QComboBox* cboSearchBy;   // cboSearchBy(0)
    QLineEdit* txtName;       // txtName(0)
    QToolButton* cmdSearch;   // cmdSearch(0)
    platform::ui::FlexGrid* mshflexList;  // mshflexList(0)

public slots:
    void Form_Load();
    void optPatientType_Click(int index);
    void cmdSearch_Click();
    // A click on a row and a typed key in the grid choose the current row.
    void mshflexList_Click();
    void mshflexList_KeyPress(int keyAscii);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inPatient() const;
    void layoutGrid(int rows);
    void choose();
    his::components::PatientSearch& patientSearch();
    his::components::CodeSearch& codeSearch();

    his::db::Connection& m_conn;
    std::unique_ptr<his::components::PatientSearch> m_ownSearch;
    std::unique_ptr<his::components::CodeSearch> m_ownCodeSearch;
    std::optional<ChosenPatient> m_chosen;
    bool m_loaded = false;
};

} // namespace charging::chart
