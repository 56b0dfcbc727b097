#pragma once
// The charge-entry panel: the charge grid grdTable, the editor txtEntry that
// floats over the grid's current cell, the hint lblMessage in fraMessage and
// the total txtGross. One panel lives in each of the three charging windows
// (frmFinal, frmAssessment, frmReceivableEntry); the window implements
// ChargeHost, embeds the panel, runs SetupChargeGrid when it loads (and
// after each save in frmFinal and frmReceivableEntry) and reads the rows
// when it saves.
//
// The user works down the grid a row at a time: a department code and
// Enter, an item code and Enter (the lookups write the description and the
// price), a quantity and Enter (the row's amount and the total), on an open
// price or a fee row the amount and Enter; then the next row, added at the
// end when needed. The grid is never typed into: whatever the editor holds
// is copied into the current cell at every keystroke.
#include "charging/panel/ChargeGridRow.h"
#include "charging/panel/ChargeHost.h"
#include "charging/panel/RateRule.h"
#include "his/db/Decimal.h"
#include "platform/ui/MsgBox.h"

#include <QVector>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace his::components {
class CodeSearch;
class Drug;
class ListDrugs;
struct DoctorItem;
}
namespace his::db { class Connection; }
namespace platform::ui { class FlexGrid; }

namespace charging::panel {

class ChargeEntryPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChargeEntryPanel(ChargeHost& host, QWidget* parent = nullptr);
    ~ChargeEntryPanel() override;

    ChargeHost& host() const { return m_host; }
    ChargeHostKind HostKind() const { return m_host.HostKind(); }

    // ---- controls
    platform::ui::FlexGrid* grdTable;
    QLineEdit* txtEntry;
    QGroupBox* fraMessage;
    QLabel* lblMessage;
    QLabel* lblTotalCharges;  // "Total Charges:"
    QLineEdit* txtGross;

    // ---- the panel's frames beside the grid. The panel creates and owns
    // them; the host window places the frames (and, in frmAssessment, the
    // physiatrist's box and button) in its layout. A control the host kind
    // does not have is nullptr.
    // Professional fee (all hosts). frmAssessment's fee doctor boxes are
    // txtDoctorID and txtDoctor (inside fmeProfFee), it has no txtPFID/txtPF.
    QGroupBox* fmeProfFee = nullptr;
    QLineEdit* txtPFID = nullptr;
    QPushButton* cmdPF = nullptr;
    QLineEdit* txtPF = nullptr;
    QLabel* lblProfFee = nullptr;  // "Prof. Fee : "
    QLineEdit* txtProfFee = nullptr;
    QPushButton* cmdOk = nullptr;
    // Requesting doctor (frame "Requesting Doctor" in frmFinal and
    // frmReceivableEntry; the fee doctor boxes in frmAssessment).
    QGroupBox* fraRequestingDoctor = nullptr;
    QLineEdit* txtDoctorID = nullptr;
    QLineEdit* txtDoctor = nullptr;
    // frmFinal, frmReceivableEntry: the requesting doctor's button;
    // frmAssessment: the physiatrist's button.
    QPushButton* cmdDoctor = nullptr;
    // Referring doctor (frmFinal, frmReceivableEntry).
    QGroupBox* fraReferringDoctor = nullptr;
    QLineEdit* txtReferringDocID = nullptr;
    QPushButton* cmdReferring = nullptr;
    QLineEdit* txtReferringDoc = nullptr;
    // Physiatrist (frmAssessment): frame "Physiatrist" with txtInfo(1) and cmdDoctor.
    QGroupBox* fraPhysiatrist = nullptr;
    QLineEdit* txtInfo1 = nullptr;  // objectName "txtInfo(1)"
    // PT diagnosis (all hosts).
    QGroupBox* fraPTDiagnosis = nullptr;
    QLineEdit* txtPTDiagnosisID = nullptr;
    QPushButton* cmdPTDiagnosis = nullptr;
    QLineEdit* txtPTDiagnosis = nullptr;
    QPushButton* cmdDiagnosis = nullptr;
    QCheckBox* chkDiagnosisOthers = nullptr;
    QLineEdit* txtDiagnosisOthers = nullptr;
    // Therapist (all hosts): frame "Physical Therapist".
    QGroupBox* fraTechnician = nullptr;
    QComboBox* cboTechnician = nullptr;

    // ---- the per-column tables, indexed by column 1 to 11 (0 unused),
    // recreated by SetupChargeGrid.
    // True: the editor does not open on the column. Only Amount's entry
    // changes after setup: opened by an open-price or fee row, closed by the
    // next department.
    std::array<bool, ChargeGridCols> blnLockedCol{};
    // True for Code only: Enter there hands the row to ValidateChargeCode.
    std::array<bool, ChargeGridCols> blnLookupCol{};
    // Typed characters: 0 as typed, 1 upper case, 2 digits and ". + -" only.
    std::array<int, ChargeGridCols> intKeyFilterCol{};

    // ---- the rows, for the host's save code and for whole-row writers (the
    // fee frame, the request list).
    int DataRows() const;  // rows 1 .. DataRows()
    ChargeGridRow GridRow(int row) const;
    void SetGridRow(int row, const ChargeGridRow& values);
    // The rows that hold something, in grid order.
    QVector<ChargeGridRow> ChargedRows() const;
    // Empties the text of every data cell (the hosts' reset after a save;
    // SetupChargeGrid does not blank the rows itself).
    void ClearGridText();
    // The sum of the Amount cells.
    his::db::Money TotalCharges() const;
    // Takes a data row off the grid (Ctrl+Delete in the editor, after a
    // Yes); the grid keeps at least one data row and the total follows.
    void RemoveChargeRow(int row);
    // Finishes an edit left open in the Quantity column (the host's save
    // calls it before reading the rows; leaving the cell does it too).
    void EndEdit();

    // The code search the lookups use (objCodeSearch).
    his::components::CodeSearch& codeSearch();
    his::db::Connection& connection() const;

public slots:
    // ---- grid and editor
    void SetupChargeGrid();
    void grdTable_EnterCell();
    void grdTable_LeaveCell();
    void grdTable_Click();
    void PutTextBox(int col, int row);
    void MoveToNextCell();
    void ComputeRowAmount();
    void ComputeTotalCharges();
    void txtEntry_Change();
    void txtEntry_GotFocus();

public:
    // The typed character's code; the handler may change it, or set it to 0
    // to drop the key.
    void txtEntry_KeyPress(int& keyAscii);
    // A key pressed in the editor (Qt key code).
    void txtEntry_KeyDown(int keyCode, Qt::KeyboardModifiers shift);

    // ---- code dispatch (Enter in the Code column) and its services
    // Looks the code up by the row's department and fills the row.
    void ValidateChargeCode(QString& code, QString& department);
    // A fee doctor for an "MD" row: Code, "(PF) DR. " + name; Price and
    // Quantity emptied.
    bool LookupFeeDoctor(QString& code);
    // Shows the remark of today's earlier charge of the item, if any.
    void CheckDailyCharges(const QString& code);
    // True when another row holds the code under the same department.
    bool IsCodeInGrid(int row, const QString& department, const QString& code);
    bool FillRevenueRow(const QString& code);

    // ---- PT exams
    bool LookupPTExam(QString& code);
    // The rate routines (also the other-revenue lookup's).
    bool IsICUStation(const QString& idNum);
    bool IsERPatient(const QString& idNum);
    ExamBuildRates ExamRatesOf(const QString& code);
    his::db::Money GetERRate(const QString& code);
    his::db::Money GetICURate(const QString& code);
    his::db::Money GetHMOICURate(const QString& code);
    his::db::Money GetInterNationalRate(const QString& code, const QString& letter);

    // ---- drugs and supplies, other revenue items
    bool LookupDrugOrSupply(QString& code, QString& location);
    bool LookupOtherRevenue(QString& code);
    // The drug component and the drug list the lookup uses (objDrug,
    // objListDrugsSupplies; the panel's own when the program has none).
    his::components::Drug& drugComponent();
    his::components::ListDrugs& drugList();

    // ---- professional fee
    // The fee doctor's boxes of this host (txtPFID/txtPF; frmAssessment:
    // txtDoctorID/txtDoctor).
    QLineEdit* feeCodeBox() const;
    QLineEdit* feeNameBox() const;
    void cmdPF_Click();
    // Enter in the fee doctor's code box runs the search.
    void txtPFID_KeyPress(int& keyAscii);
    // Focus leaving the fee doctor's code box (frmAssessment,
    // frmReceivableEntry): False keeps the focus there.
    bool txtPFID_Validate();
    // Focus leaving the fee box (frmAssessment, frmReceivableEntry).
    bool txtProfFee_Validate();
    // Adds the fee as an "MD" row; False when refused.
    bool cmdOk_Click();

    // ---- doctor pickers
    // "DR. First Last"; "DR. Last,First Middle"; "Last ,First Middle".
    static QString GivenNameForm(const his::components::DoctorItem& d);
    static QString SurnameCommaForm(const his::components::DoctorItem& d);
    static QString FeeForm(const his::components::DoctorItem& d);
    void cmdDoctor_Click();
    void cmdReferring_Click();
    void txtDoctorID_KeyPress(int& keyAscii);
    void txtReferringDocID_KeyPress(int& keyAscii);
    void txtDoctorID_Change();
    void txtReferringDocID_Change();
    // The physiatrist's code to post for what txtInfo(1) shows: the code of
    // the doctor last found for it, "0" for a name typed by hand.
    QString PhysiatristCode() const;

    // ---- PT diagnosis and therapist
    void cmdPTDiagnosis_Click();
    void chkDiagnosisOthers_Click();
    // Stores the diagnosis on the patient's record; True when a patient row
    // took it.
    bool cmdDiagnosis_Click();
    // Fills the diagnosis boxes from the patient's stored diagnosis (the
    // hosts' load and patient search).
    void FillPTDiagnosis(const QString& idNum);
    // Shows or hides the diagnosis frame as the IsAllowDiagnosis switch says.
    void ApplyDiagnosisSwitch();
    // True when the patient's record holds a diagnosis (the save's test).
    bool HasStoredPTDiagnosis(const QString& idNum);
    // Fills cboTechnician with the department's therapists.
    void LoadTechnicians();
    // One therapist as the combo and the charge slip name them: first,
    // middle and last name separated by blanks, then ", " and the title. A
    // missing middle name leaves no gap; a missing title leaves the comma off.
    static QString TherapistEntry(const QString& firstName, const QString& middleName, const QString& lastName,
                                  const QString& title);
    // A key pressed in the therapist combo: any key but Up and Down locks it.
    void cboTechnician_KeyDown(int keyCode);
    bool TechnicianLocked() const { return m_technicianLocked; }

    // The hint shown for a column ("" for a column without one).
    static QString HintOf(int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireGrid();
    // Moves the current cell without the grid's notifications: the panel
    // calls grdTable_LeaveCell and grdTable_EnterCell itself.
    void moveCurrent(int row, int col);
    // LeaveCell, MoveToNextCell, EnterCell.
    void advance();
    void departmentRule();
    bool acceptQuantity();
    bool acceptAmount();
    void commitQuantityEdit();
    // A message box of the panel (the editor keeps its edit meanwhile).
    platform::ui::MsgBoxResult message(const QString& text, platform::ui::MsgBoxStyles style, const QString& title);
    QString cell(int col) const;  // of the current row
    void setCell(int col, const QString& text);

    // Creates the frames beside the grid (DoctorPickers.cpp).
    void createSideControls();
    void deleteUnplacedSideControls();
    void sendTab();
    bool doctorSearch(const QString& text, bool setSearchMode);
    // Writes the found doctor into a pair of boxes, without the change
    // handlers looking the written code up again.
    void putDoctor(QLineEdit* code, QLineEdit* name, const QString& nameText, const QString& codeText);
    void refuseStockRow();

    ChargeHost& m_host;
    std::unique_ptr<his::components::CodeSearch> m_ownSearch;
    std::unique_ptr<his::components::Drug> m_ownDrug;
    std::unique_ptr<his::components::ListDrugs> m_ownDrugList;
    bool m_writingDoctor = false;    // a handler writes a code box itself
    bool m_technicianLocked = false;
    bool m_selfMove = false;     // the panel moves the current cell itself
    bool m_inMessage = false;    // a message box of the panel is up
    int m_quantityRow = -1;      // a Quantity cell being edited
    QString m_quantityBefore;    // its text when the edit began
};

} // namespace charging::panel
