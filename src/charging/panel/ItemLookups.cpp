// The drug and supply lookup of a stock department's row (restriction, PNF
// and stock checks, in- and out-patient selling price) and the chart
// window's other-revenue lookup.
#include "charging/panel/ChargeEntryPanel.h"
#include "his/db/PatientKeys.h"
#include "charging/panel/OtherRevenueLookup.h"
#include "charging/panel/PatientRateFacts.h"
#include "his/components/CodeSearch.h"
#include "his/components/Drug.h"
#include "his/components/ListDrugs.h"
#include "his/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "shared/ProgramValues.h"
#include "shared/lookups/Lookups.h"

namespace charging::panel {

using his::db::Money;
using his::db::Quantity;
using platform::ui::MsgBoxResult;
using platform::ui::MsgBoxStyle;

namespace {

// "CENTRAL SUPPLY" -> "Central Supply".
QString properCase(const QString& text)
{
    // Lowercases the whole text, then raises a letter only at the start or right after a space, so
    // "X-RAY ROOM" becomes "X-ray Room": a letter after a hyphen or a bracket stays small.
    QString s = text.toLower();
    bool start = true;
    for (QChar& c : s) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return s;
}

} // namespace

his::components::Drug& ChargeEntryPanel::drugComponent()
{
    // The program-wide drug component is used when one is set; otherwise the panel makes its own
    // on its connection on the first call, and m_ownDrug keeps it for every later call.
    if (his::components::Drug* drug = shared::Values().objDrug)
        return *drug;
    if (!m_ownDrug)
        m_ownDrug = std::make_unique<his::components::Drug>(&connection());
    return *m_ownDrug;
}

his::components::ListDrugs& ChargeEntryPanel::drugList()
{
    // The same choice as drugComponent: the program-wide list when set, else one made on first use
    // and kept in m_ownDrugList.
    if (his::components::ListDrugs* list = shared::Values().objListDrugsSupplies)
        return *list;
    if (!m_ownDrugList)
        m_ownDrugList = std::make_unique<his::components::ListDrugs>(&connection());
    return *m_ownDrugList;
}

void ChargeEntryPanel::refuseStockRow()
{
    // Empties the row's description, price and quantity but leaves its code cell; each refusing
    // check below calls it.
    setCell(colParticular, QString());
    setCell(colPrice, QString());
    setCell(colQuantity, QString());
}

bool ChargeEntryPanel::LookupDrugOrSupply(QString& code, QString& location)
{
    try {
        const shared::ProgramValues& v = shared::Values();
        const QString patient = m_host.HostIdNum();

        // The item: a numeric code as typed, anything else through the list.
        his::components::ListDrugs& list = drugList();
        list.ListTitle = properCase(cell(colParticular));
        list.DrugsORCSR = false;
        // A code of digits only, such as "01234", skips the list and goes to the searches as
        // typed; any other text, empty included, is handed to the list.
        QString itemCode = his::db::IsAllDigits(code) ? code : list.ShowList(code, true, location);
        if (itemCode.trimmed().isEmpty())
            return false;  // the list was cancelled or offered nothing

        // Items only the cash assessment may charge.
        if (HostKind() != ChargeHostKind::Assessment && shared::IsItemRestricted(itemCode)) {
            message(QStringLiteral("Non-Emergency items cannot be charged for CASH-BASIS patient(s). "
                                   "Please proceed to Cash Assessment entry."),
                    MsgBoxStyle::OKOnly, QStringLiteral("Message"));
            refuseStockRow();
            return false;
        }

        his::components::Drug& drug = drugComponent();
        // The PNF question is about the item being charged, by its name.
        if (HostKind() == ChargeHostKind::Final && v.blnActivatePNF && shared::IsClassificationType(itemCode)
            && shared::IsValidPHICPatient(patient) && !shared::IsPNFItem(itemCode)) {
            // Copies, so itemCode and location reach the later searches as they were; an item the
            // name search misses is named by its code.
            QString c = itemCode, l = location;
            const QString name = drug.SearchDrug(c, l) ? drug.DrugName : itemCode;
            if (message(name + QStringLiteral(" is not under PNF List. Do you want to Proceed?"),
                        MsgBoxStyle::YesNo | MsgBoxStyle::Question, QString())
                == MsgBoxResult::No) {
                refuseStockRow();
                return false;
            }
        }

        // Stock, when the hospital refuses items without it.
        if (v.blnAllowZeroOnHand) {
            // This search fills DrugName for the message; Get_OnHand leaves the stock in the
            // program values' strOnHand, and text that does not parse counts as zero, so it is
            // refused like a zero or negative stock.
            QString c = itemCode, l = location;
            drug.SearchDrug(c, l, std::nullopt, patient);
            shared::Get_OnHand(itemCode, location);
            const Quantity onHand = Quantity::parse(shared::Values().strOnHand).value_or(Quantity());
            if (onHand <= Quantity()) {
                message((drug.DrugName.isEmpty() ? itemCode : drug.DrugName)
                            + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                        MsgBoxStyle::Information, QString());
                refuseStockRow();
                return false;
            }
        }

        const bool found = m_host.InventorySwitch() ? drug.SearchDrug(itemCode, location, std::nullopt, patient)
                                                    : drug.SearchDrug(itemCode, location);
        if (!found) {
            message(QStringLiteral("Item not found on file."), MsgBoxStyle::Information, QString());
            return false;
        }
        // A patient number of digits only takes the in-patient selling price, any other the
        // out-patient one: "104523" prices In, "104523B" prices Out.
        const Money price = his::db::IsAllDigits(patient) ? drug.Invent.SellingPriceIn : drug.Invent.SellingPriceOut;
        // The code cell gets the found code, so text typed there is replaced by the code picked
        // from the list.
        setCell(colCode, itemCode);
        setCell(colParticular, drug.DrugName);
        setCell(colPrice, price.toString());
        return true;
    } catch (const his::db::DbError& e) {
        // A database error is shown and refuses the lookup without emptying the row.
        message(e.message(), MsgBoxStyle::Critical, QString());
        return false;
    }
}

bool ChargeEntryPanel::LookupOtherRevenue(QString& code)
{
    try {
        const int row = grdTable->Row();
        const QString department = cell(colDepartment);
        his::components::CodeSearch& search = codeSearch();
        search.SearchMode = true;
        search.OtherSectionID = department;
        const bool found = search.SearchListing(code, his::components::CodeSearch::OtherRevenue);
        const his::components::OtherRevenueItem item = search.OtherRevenueRecord;
        // CheckDailyCharges runs on both outcomes, with the found code or, when nothing is found,
        // an empty one.
        CheckDailyCharges(found ? item.ResultCode : QString());
        if (!found)
            return false;

        // A code already in the grid for the same department is refused: the code cell is emptied
        // and grdTable_EnterCell runs again.
        if (IsCodeInGrid(row, department, item.ResultCode)) {
            message(QStringLiteral("Exam already selected."), MsgBoxStyle::Exclamation, QStringLiteral("Assessment"));
            setCell(colCode, QString());
            grdTable_EnterCell();
            return false;
        }

        shared::ProgramValues& v = shared::Values();
        OtherRevenueRequest request;
        request.switches = RateSwitches::FromProgramValues();
        request.currentIdNum = v.strCurrentIdNum;
        request.boxIdNum = m_host.HostIdNum();
        request.roomClass = v.strRoomClass;
        request.rates.rate = {item.RateA, item.RateB, item.RateC, item.RateD, item.RateE,
                              item.RateF, item.RateG, item.RateH, item.RateI, item.RateJ};
        request.fixrate = item.Fixrate;
        PatientRateFacts facts(*this, m_host.HostIdNum().trimmed(), v.strCurrentIdNum, item.ResultCode,
                               PatientRateFacts::ER::NeverApplies);
        const RateAnswer answer = PriceOtherRevenue(request, facts);

        // The room class the rule settled on is written back to the program-wide strRoomClass,
        // which the next lookup puts into its request.
        v.strRoomClass = answer.roomClass;
        setCell(colCode, item.ResultCode);
        setCell(colParticular, item.OtherRevenue);
        setCell(colPrice, answer.price.toString());
        setCell(colOpenPrice, answer.openPrice ? QStringLiteral("Y") : QStringLiteral("N"));
        return true;
    } catch (const his::db::DbError& e) {
        message(e.message(), MsgBoxStyle::Critical, QString());
        return false;
    }
}

} // namespace charging::panel
