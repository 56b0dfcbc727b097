// The professional-fee frame: a doctor found through the code search and a
// fee become an "MD" row of the charge grid.
#include "charging/panel/ChargeEntryPanel.h"
#include "his/components/CodeSearch.h"
#include "platform/ui/FlexGrid.h"

#include <QLineEdit>
#include <QPushButton>

namespace charging::panel {

using his::components::CodeSearch;
using his::db::Money;
using platform::ui::MsgBoxStyle;

// The assessment's doctor boxes double as the fee's doctor; other hosts use the PF boxes.
QLineEdit* ChargeEntryPanel::feeCodeBox() const
{
    return HostKind() == ChargeHostKind::Assessment ? txtDoctorID : txtPFID;
}

QLineEdit* ChargeEntryPanel::feeNameBox() const
{
    return HostKind() == ChargeHostKind::Assessment ? txtDoctor : txtPF;
}

void ChargeEntryPanel::cmdPF_Click()
{
    // On a hit the name box gets FeeForm's text and the code box the doctor's code. Focus tabs on,
    // except in receivable entry.
    const bool found = doctorSearch(feeCodeBox()->text(), true);
    if (found) {
        const his::components::DoctorItem d = codeSearch().DoctorRecord;
        feeNameBox()->setText(FeeForm(d));
        feeCodeBox()->setText(d.ResultCode);
        if (HostKind() != ChargeHostKind::ReceivableEntry)
            sendTab();
    }
    // Outside receivable entry, OK is enabled even when no doctor was found.
    if (found || HostKind() != ChargeHostKind::ReceivableEntry)
        cmdOk->setEnabled(true);
}

void ChargeEntryPanel::txtPFID_KeyPress(int& keyAscii)
{
    if (keyAscii == 13)
        cmdPF_Click();
}

// The chart window accepts any text without a search. Otherwise the typed code is searched first,
// then a search with empty text. The box is refused only when both find nothing.
bool ChargeEntryPanel::txtPFID_Validate()
{
    if (HostKind() == ChargeHostKind::Final)
        return true;
    bool found = doctorSearch(feeCodeBox()->text(), true);
    if (!found)
        found = doctorSearch(QString(), true);
    if (!found)
        return false;
    const his::components::DoctorItem d = codeSearch().DoctorRecord;
    feeNameBox()->setText(FeeForm(d));
    feeCodeBox()->setText(d.ResultCode);
    return true;
}

// Per host: the chart window accepts anything. The assessment warns on non-numeric text but
// accepts it, and refuses a zero fee only when a doctor code is filled. Receivable entry resets
// non-numeric text to "0" and refuses it.
bool ChargeEntryPanel::txtProfFee_Validate()
{
    const QString text = txtProfFee->text();
    const std::optional<Money> fee = Money::parse(text);
    switch (HostKind()) {
    case ChargeHostKind::Final:
        return true;
    case ChargeHostKind::Assessment:
        if (!fee) {
            message(QStringLiteral("Cannot accept non-numeric values."), MsgBoxStyle::Information, QString());
            return true;
        }
        if (fee->isZero() && !feeCodeBox()->text().trimmed().isEmpty()) {
            message(QStringLiteral("Cannot Post Professional Fee with Zero Amount"), MsgBoxStyle::Information, QString());
            txtProfFee->selectAll();
            return false;
        }
        return true;
    case ChargeHostKind::ReceivableEntry:
        if (!fee) {
            message(QStringLiteral("Cannot accept non-numeric values."), MsgBoxStyle::Exclamation, QString());
            txtProfFee->setText(QStringLiteral("0"));
            return false;
        }
        return true;
    }
    return true;
}

bool ChargeEntryPanel::cmdOk_Click()
{
    const QString code = feeCodeBox()->text().trimmed();
    const QString feeText = txtProfFee->text().trimmed();
    // Selects the whole fee text for retyping. Focus moves there only in the assessment.
    auto refuseFee = [&](const QString& text, MsgBoxStyle icon) {
        message(text, icon, QString());
        txtProfFee->setSelection(0, txtProfFee->text().size());
        if (HostKind() == ChargeHostKind::Assessment)
            txtProfFee->setFocus();
        return false;
    };
    // A fee row always names its doctor.
    if (code.isEmpty()) {
        message(QStringLiteral("Select the doctor of the Professional Fee."), MsgBoxStyle::Information, QString());
        feeCodeBox()->setFocus();
        return false;
    }
    const std::optional<Money> fee = Money::parse(feeText);
    if (!fee)
        return refuseFee(QStringLiteral("Cannot accept non-numeric values."), MsgBoxStyle::Information);
    // A negative fee also gets the zero-amount message.
    if (fee->isZero() || fee->isNegative())
        return refuseFee(QStringLiteral("Cannot Post Professional Fee with Zero Amount"), MsgBoxStyle::Information);

    // Row 1 when the grid is empty, else the last row when it is empty,
    // else a new row: a filled row is never overwritten.
    EndEdit();
    // Example with Rows() = 5: row 1 filled and row 4 empty gives row 4; row 4 filled as well
    // gives row 5, past the grid's end.
    int row = 1;
    if (!GridRow(1).isEmpty()) {
        row = grdTable->Rows() - 1;
        if (!GridRow(row).isEmpty())
            row = grdTable->Rows();
    }
    // A reused row keeps every field not set below; a new row starts from an empty ChargeGridRow.
    ChargeGridRow md = row < grdTable->Rows() ? GridRow(row) : ChargeGridRow{};
    md.Department = QStringLiteral("MD");
    md.Code = code;
    md.Particular = feeNameBox()->text().trimmed();
    // Price and Amount both take the fee text as typed (trimmed), with quantity 1.
    md.Price = feeText;
    md.Quantity = QStringLiteral("1");
    md.Amount = feeText;
    md.WithItems = QStringLiteral("0");
    md.OpenPrice = QStringLiteral("0");
    md.SearchInventory = QStringLiteral("0");
    SetGridRow(row, md);

    // The editor goes to the fee's Amount, open for a change.
    blnLockedCol[colAmount] = false;
    moveCurrent(row, colAmount);
    grdTable_EnterCell();

    if (HostKind() != ChargeHostKind::Assessment) {
        // The fee doctor becomes the requesting doctor.
        txtDoctorID->setText(feeCodeBox()->text());
        txtDoctor->setText(feeNameBox()->text());
    }
    // The frame is emptied and OK disabled, so the next fee needs a new doctor pick. Totals are
    // recomputed to include this row.
    feeNameBox()->clear();
    feeCodeBox()->clear();
    txtProfFee->setText(QStringLiteral("0"));
    cmdOk->setEnabled(false);
    ComputeTotalCharges();
    return true;
}

} // namespace charging::panel
