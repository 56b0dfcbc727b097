#pragma once
// The charge grid grdTable with its floating editor txtEntry, the hint
// lblMessage in fraMessage and the total txtGross. The grid's rows are typed
// (ChargeGridRow) and the grid draws them; the editor still edits the text of
// the current cell, key by key: a department or code is written through to
// its row, a quantity or amount is taken when Enter accepts it or the editor
// leaves the cell (a text that is no quantity or amount then goes back).
//
// The user works down the grid a row at a time: a department code and
// Enter, an item code and Enter (the pricing writes the description and the
// price), a quantity and Enter (the row's amount and the total), on an open
// price or a fee row the amount and Enter; then the next row, added at the
// end when needed.
#include "charging/panel/ChargeGridRow.h"
#include "charging/panel/ChargeMessage.h"

#include <QVector>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace platform::ui { class FlexGrid; }

namespace charging::panel {

class ChargeHost;
class ChargePricing;
struct LookupAnswer;

class ChargeGrid : public QWidget {
    Q_OBJECT
public:
    ChargeGrid(ChargeHost& host, ChargePricing& pricing, QWidget* parent = nullptr);

    // ---- the rows, 1 .. DataRows() as the grid numbers them
    int DataRows() const;
    ChargeGridRow GridRow(int row) const;
    // Writes a whole row (the fee frame, a ward request); the grid grows to it.
    void SetGridRow(int row, const ChargeGridRow& values);
    // The rows that hold something, in grid order.
    QVector<ChargeGridRow> ChargedRows() const;
    // Every data row, empty ones too.
    const QVector<ChargeGridRow>& Rows() const { return m_rows; }
    // Empties every data row (the hosts' reset after a save; SetupChargeGrid
    // does not blank the rows itself); the total follows.
    void ClearGridText();
    his::db::Money TotalCharges() const;
    // Takes a data row off the grid (Ctrl+Delete in the editor, after a
    // Yes); the grid keeps at least one data row and the total follows.
    void RemoveChargeRow(int row);
    // Takes a quantity or amount left open in the editor (the host's save
    // calls it before reading the rows; leaving the cell does it too).
    void EndEdit();

    // Opens Amount for typing on every row until the next department.
    void OpenAmount();
    // Makes (row, col) the current cell; the caller places the editor.
    void setCurrentCell(int row, int col);
    // Shows a message of the charging rules; an edit open in the editor
    // stays open meanwhile.
    platform::ui::MsgBoxResult Show(const ChargeMessage& message);

    // The hint shown for a column ("" for a column without one).
    static QString HintOf(int col);

signals:
    // SetupChargeGrid has laid the grid out afresh (the panel then empties
    // the doctor boxes).
    void SetUp();

public slots:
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireGrid();
    // Moves the current cell without the grid's notifications: the grid
    // calls grdTable_LeaveCell and grdTable_EnterCell itself.
    void moveCurrent(int row, int col);
    // LeaveCell, MoveToNextCell, EnterCell.
    void advance();
    void departmentRule();
    // Shows the pricing's answer to Enter on the current Code cell and
    // writes it: the priced row (the editor moves on), or the refusal's
    // emptied cells.
    void applyLookup(const LookupAnswer& answer);
    bool acceptQuantity();
    bool acceptAmount();
    // Says why the typed quantity or amount is refused; the editor keeps it, selected.
    bool refuseEntry(const QString& refusal);
    void commitEdit();
    void drawRow(int row);
    void setRowCount(int dataRows);
    ChargeGridRow& current();
    QString draft() const;  // the current cell's text as the editor left it

    ChargeHost& m_host;
    ChargePricing& m_pricing;

    platform::ui::FlexGrid* grdTable;
    QLineEdit* txtEntry;
    QGroupBox* fraMessage;
    QLabel* lblMessage;
    QLabel* lblTotalCharges;  // "Total Charges:"
    QLineEdit* txtGross;

    QVector<ChargeGridRow> m_rows;  // grid rows 1 .. DataRows()
    // Per column 1 .. 11, recreated by SetupChargeGrid. Locked: the editor
    // does not open there (only Amount's entry changes after setup). Lookup:
    // Enter hands the row to the pricing's ValidateChargeCode (Code only). Key filter: 0 as
    // typed, 1 upper case, 2 digits and ". + -" only.
    std::array<bool, ChargeGridCols> blnLockedCol{};
    std::array<bool, ChargeGridCols> blnLookupCol{};
    std::array<int, ChargeGridCols> intKeyFilterCol{};

    bool m_selfMove = false;   // the grid moves the current cell itself
    bool m_inMessage = false;  // a message box of the grid is up
    int m_editRow = -1;        // a quantity or amount cell the editor holds
    int m_editCol = -1;
};

} // namespace charging::panel
