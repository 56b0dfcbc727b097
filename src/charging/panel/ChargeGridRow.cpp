/*
 * Implements the typed charge-grid row: its empty and fee tests, how a typed amount is taken,
 * which doctor a row is charged under, and the text each grid column shows. The fee test
 * (department exactly "MD", untrimmed) decides what both TakeAmount and ChargedDoctor do.
 */
#include "charging/panel/ChargeGridRow.h"

namespace charging::panel {

QString QuantityText(his::db::Quantity quantity)
{
    // Trailing zeros go first, then a bare point that is left over: "1500.000" becomes "1500." and
    // then "1500", while "2.500" stops at "2.5".
    QString s = quantity.toString();
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

bool ChargeGridRow::isEmpty() const
{
    // Text that is only whitespace counts as empty. Amount counts only by being present, so a row
    // holding a zero amount is not empty.
    return Department.trimmed().isEmpty() && Code.trimmed().isEmpty() && Particular.trimmed().isEmpty() && !Amount;
}

bool ChargeGridRow::isFeeRow() const
{
    return Department == QLatin1String("MD");
}

void ChargeGridRow::TakeAmount(his::db::Money amount)
{
    Amount = amount;
    // A fee row's price follows its amount and its quantity becomes 1, so price times quantity
    // still equals the amount. Other rows keep the price and quantity they already had.
    if (isFeeRow()) {
        Price = amount;
        Quantity = his::db::Quantity::fromWhole(1);
    }
}

ChargeGridRow::Doctor ChargeGridRow::ChargedDoctor(const QString& requestingID, const QString& requestingName) const
{
    if (!isFeeRow())
        return {requestingID, requestingName};
    // The ID is the trimmed code. The name is FeeDoctorName when it holds more than whitespace,
    // else the trimmed particular.
    return {Code.trimmed(), FeeDoctorName.trimmed().isEmpty() ? Particular.trimmed() : FeeDoctorName.trimmed()};
}

QString ChargeGridRow::cellText(int col) const
{
    auto money = [](const std::optional<his::db::Money>& m) { return m ? m->toString() : QString(); };
    auto flag = [this](bool on) {
        // Flags stay blank on a row whose department is empty (not trimmed), so an empty row shows
        // no "N".
        return Department.isEmpty() ? QString() : on ? QStringLiteral("Y") : QStringLiteral("N");
    };
    switch (col) {
    case colDepartment: return Department;
    case colCode: return Code;
    case colParticular: return Particular;
    case colPrice: return money(Price);
    case colQuantity: return Quantity ? QuantityText(*Quantity) : QString();
    case colAmount: return money(Amount);
    case colWithItems: return flag(WithItems);
    case colOpenPrice: return flag(OpenPrice);
    case colSearchInventory: return flag(SearchInventory);
    case colLocationID: return LocationID;
    case colInventoryCode: return InventoryCode;
    default: return QString();
    }
}

} // namespace charging::panel
