// Enter in the Code column: the look-up by the row's department, the fee
// doctor of an "MD" row, today's-charge notice and the duplicate test.
#include "charging/panel/ChargeEntryPanel.h"
#include "his/components/CodeSearch.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "platform/ui/FlexGrid.h"
#include "shared/codes/clsRevenueCode.h"

namespace charging::panel {

using platform::ui::MsgBoxStyle;

void ChargeEntryPanel::ValidateChargeCode(QString& code, QString& department)
{
    // Only the Department and Code columns act; Enter in any other column does nothing.
    const int col = grdTable->Col();
    if (col == colDepartment) {
        // A valid revenue code fills the row and moves on. An invalid one leaves the editor where
        // it is, with no message from here.
        if (FillRevenueRow(code))
            advance();
        return;
    }
    if (col != colCode)
        return;

    if (department == QLatin1String("MD")) {
        if (LookupFeeDoctor(code)) {
            // Unlocks the Amount column so the fee can be typed.
            blnLockedCol[colAmount] = false;
            advance();
        } else {
            message(QStringLiteral("Invalid Code"), MsgBoxStyle::OKOnly, QString());
        }
    } else if (department == QLatin1String("PT")) {
        if (LookupPTExam(code))
            advance();
        else
            message(QStringLiteral("Invalid Code."), MsgBoxStyle::Exclamation, QString());
    } else if (!cell(colLocationID).isEmpty()) {
        // No message comes from this branch: the drug look-up shows its own refusals.
        QString location = cell(colLocationID);
        if (LookupDrugOrSupply(code, location))
            advance();
    } else if (HostKind() == ChargeHostKind::Final) {
        if (LookupOtherRevenue(code))
            advance();
        else
            message(QStringLiteral("Invalid Code."), MsgBoxStyle::Exclamation, QString());
    }
    // The other two windows have no other-revenue lookup: the editor stays.
}

bool ChargeEntryPanel::LookupFeeDoctor(QString& code)
{
    try {
        his::components::CodeSearch& search = codeSearch();
        search.SearchMode = true;
        // The search kind is Doctor. False means nothing was taken, and the caller then shows
        // "Invalid Code".
        if (!search.SearchListing(code, his::components::CodeSearch::Doctor))
            return false;
        const his::components::DoctorItem doctor = search.DoctorRecord;
        QStringList name;
        for (const QString& part : {doctor.LastName.trimmed(), doctor.FirstName.trimmed()})
            if (!part.isEmpty())
                name << part;
        setCell(colCode, doctor.ResultCode);
        setCell(colParticular, QStringLiteral("(PF) DR. ") + name.join(QStringLiteral(", ")));
        // Price and quantity cells are blanked, because the fee goes into Amount.
        setCell(colPrice, QString());
        setCell(colQuantity, QString());
        return true;
    } catch (const his::db::DbError& e) {
        // The error is shown and false is returned, so ValidateChargeCode then shows "Invalid
        // Code" as well.
        message(e.message(), MsgBoxStyle::Critical, QString());
        return false;
    }
}

void ChargeEntryPanel::CheckDailyCharges(const QString& code)
{
    if (code.trimmed().isEmpty())
        return;
    const platform::RowSet rs =
        his::db::clinical_area::sp_PT_SearchDailyCharges(connection(), m_host.HostHospNum().trimmed(), code);
    if (!rs.isEmpty())
        message(rs.text(0, QStringLiteral("Remarks")), MsgBoxStyle::Information, QStringLiteral("Message"));
}

bool ChargeEntryPanel::IsCodeInGrid(int row, const QString& department, const QString& code)
{
    // Starts at 1 to skip the fixed row 0, and skips the row being edited. Comparisons are exact.
    for (int i = 1; i < grdTable->Rows(); ++i) {
        if (i == row)
            continue;
        if (grdTable->TextMatrix(i, colCode) == code && grdTable->TextMatrix(i, colDepartment) == department)
            return true;
    }
    return false;
}

bool ChargeEntryPanel::FillRevenueRow(const QString& code)
{
    shared::clsRevenueCode& revenue = shared::clsRevenueCode::instance();
    // On success the revenue instance's fields fill the department, particular, location and
    // inventory code, while the code and amount cells stay as they are.
    if (!revenue.ValidateRevenue(code, window()))
        return false;
    setCell(colDepartment, revenue.RevenueID());
    setCell(colParticular, revenue.Revenue());
    setCell(colLocationID, revenue.LocationID());
    setCell(colInventoryCode, revenue.InventoryCode());
    return true;
}

} // namespace charging::panel
