/*
 * Turns Enter on a charge row's Code cell into a LookupAnswer without touching widgets.
 * ValidateChargeCode picks a look-up by the row's department. Each look-up asks the user through
 * PricingQuestions, reads through ChargeServices, and answers with a priced copy of the row, or
 * with messages and the cells to empty. PT exams and other revenue items share lookupRated, which
 * hands a RateRequest built from the ChargeContext and a LookupFacts that reads on demand to the
 * rate rule. Its only write to the context is the room class the rule returns. A his::db::DbError
 * raised inside a look-up is caught there and becomes a Critical message.
 */
#include "charging/panel/ChargePricing.h"
#include "charging/panel/ChargeContext.h"
#include "charging/panel/ChargeServices.h"
#include "charging/panel/DoctorPickers.h"
#include "charging/panel/RateRule.h"
#include "his/components/Drug.h"
#include "his/db/Connection.h"
#include "his/db/PatientKeys.h"
#include "his/db/procedures/build_file/PTExam.h"
#include "his/db/procedures/clinical_area/Charging.h"
#include "his/db/procedures/patient_data/PricingFacts.h"
#include "shared/lookups/Lookups.h"

namespace charging::panel {

using his::db::Money;
using his::db::Quantity;
using platform::ui::MsgBoxStyle;

namespace {

// Refusal for items that only the cash assessment window may charge. Both lookupRated and
// LookupDrugOrSupply use it, together with kRefusedCells.
const ChargeMessage kCashBasis{QStringLiteral("Non-Emergency items cannot be charged for CASH-BASIS patient(s). "
                                              "Please proceed to Cash Assessment entry."),
                               MsgBoxStyle::OKOnly, QStringLiteral("Message")};
// Shown when the found code already sits on another row of the same department.
const ChargeMessage kAlreadySelected{QStringLiteral("Exam already selected."), MsgBoxStyle::Exclamation,
                                     QStringLiteral("Assessment")};
// Cells a refused look-up empties. The typed code is not among them, so it stays in the cell.
const QList<int> kRefusedCells{colParticular, colPrice, colQuantity};

// The patient's facts for one look-up, read from the database only when the
// rule asks (the rule asks each at most once). The exam's own build-file
// rates come with the exam the search found; an other-revenue item's are
// read by its code.
class LookupFacts : public RateFacts {
public:
    LookupFacts(his::db::Connection& conn, const ChargeContext& context, QString code,
                std::optional<ExamBuildRates> rates)
        : m_conn(conn), m_patient(context.IdNum.trimmed()), m_current(context.IdNum), m_code(std::move(code)),
          m_rates(std::move(rates))
    {
    }
    // No getter caches its answer: each call runs its query again on the connection.
    bool IsHMO() override { return shared::IsHMO(m_conn, m_patient); }
    bool IsERPatient() override { return his::db::patient_data::IsERPatient(m_conn, m_patient); }
    bool IsICUStation() override { return his::db::patient_data::IsICUStation(m_conn, m_patient); }
    QString GetRoomClass() override { return shared::GetRoomClass(m_conn, m_current); }
    // Build rates that came with the searched exam are used as given. Otherwise (an other-revenue
    // item, or an exam without them) they are read by the item's code.
    ExamBuildRates ExamRates() override { return m_rates ? *m_rates : his::db::build_file::ExamRatesOf(m_conn, m_code); }

private:
    his::db::Connection& m_conn;
    QString m_patient;  // the HMO, ER and ICU tests take the trimmed number
    QString m_current;  // the room class is that of the number as it stands
    QString m_code;
    std::optional<ExamBuildRates> m_rates;
};

// The ten letter rates, A to J in that order, packed into LetterRates.
LetterRates lettersOf(const his::components::RatedItem& item)
{
    return {{item.RateA, item.RateB, item.RateC, item.RateD, item.RateE, item.RateF, item.RateG, item.RateH,
             item.RateI, item.RateJ}};
}

// "CENTRAL SUPPLY" -> "Central Supply".
QString properCase(const QString& text)
{
    // Lower-cases everything, then capitalises a letter only at the start or right after
    // whitespace: "X-RAY ROOM" gives "X-ray Room", because a hyphen does not start a word.
    QString s = text.toLower();
    bool start = true;
    for (QChar& c : s) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = c.isSpace();
    }
    return s;
}

LookupAnswer refusal(QVector<ChargeMessage> messages, QList<int> emptied = {})
{
    // A refusal carries no Row, so found() is false. With no emptied cells given, the row keeps
    // every cell.
    LookupAnswer a;
    a.Messages = std::move(messages);
    a.EmptyCells = std::move(emptied);
    return a;
}

ChargeMessage failure(const his::db::DbError& e)
{
    // Critical icon, empty title, and the error's own text.
    return {e.message(), MsgBoxStyle::Critical, QString()};
}

} // namespace

ChargePricing::ChargePricing(ChargeHostKind kind, ChargeContext& context, ChargeServices& services,
                             PricingQuestions& questions)
    : m_kind(kind), m_context(context), m_services(services), m_questions(questions)
{
}

LookupAnswer ChargePricing::ValidateChargeCode(const QVector<ChargeGridRow>& rows, int index, const QString& code)
{
    // The department is compared exactly and untrimmed: " MD" or "md" falls through to the later
    // branches.
    const ChargeGridRow& row = rows[index];
    LookupAnswer a;
    std::optional<ChargeMessage> invalid;
    if (row.Department == QLatin1String("MD")) {
        a = LookupFeeDoctor(rows, index, code);
        // Each branch's "Invalid Code" message is added only when its look-up found nothing.
        invalid = ChargeMessage{QStringLiteral("Invalid Code"), MsgBoxStyle::OKOnly, QString()};
    } else if (row.Department == QLatin1String("PT")) {
        a = lookupRated(Rated::PTExam, rows, index, code);
        invalid = ChargeMessage{QStringLiteral("Invalid Code."), MsgBoxStyle::Exclamation, QString()};
    } else if (!row.LocationID.isEmpty()) {
        // No dispatch message is set here, so a refused drug look-up shows only its own messages.
        a = LookupDrugOrSupply(rows, index, code);  // its refusals say all
    } else if (m_kind == ChargeHostKind::Final) {
        a = lookupRated(Rated::OtherRevenue, rows, index, code);
        invalid = ChargeMessage{QStringLiteral("Invalid Code."), MsgBoxStyle::Exclamation, QString()};
    }
    // The other two windows have no other-revenue look-up: nothing happens.
    if (!a.found() && invalid)
        a.Messages << *invalid;
    // The look-up's own messages come first and the dispatch's message after. For example, a
    // cash-basis refusal of a PT exam gives the cash-basis text, then "Invalid Code.".
    return a;
}

LookupAnswer ChargePricing::LookupFeeDoctor(const QVector<ChargeGridRow>& rows, int index, const QString& code)
{
    try {
        const std::optional<his::components::DoctorItem> doctor = m_questions.FindDoctor(code);
        // Nothing chosen gives an empty answer: no row and no message of its own.
        if (!doctor)
            return {};
        // Blank name parts are skipped before joining with ", ". Last "A" with first "B" gives
        // "(PF) DR. A, B", and last "A" with a blank first gives "(PF) DR. A".
        QStringList name;
        for (const QString& part : {doctor->LastName.trimmed(), doctor->FirstName.trimmed()})
            if (!part.isEmpty())
                name << part;
        ChargeGridRow row = rows[index];
        row.Code = doctor->ResultCode;
        row.Particular = QStringLiteral("(PF) DR. ") + name.join(QStringLiteral(", "));
        // ChargedDoctor prefers this spelling over the particular when naming the row's doctor.
        row.FeeDoctorName = DoctorPickers::FeeForm(*doctor);
        // Price and quantity are cleared because the fee is typed into Amount, which TakeAmount
        // then turns into price and quantity 1.
        row.Price.reset();
        row.Quantity.reset();
        LookupAnswer a;
        a.Row = row;
        // Asks the panel to open the Amount column for typing the fee.
        a.OpenAmount = true;
        return a;
    } catch (const his::db::DbError& e) {
        return refusal({failure(e)});
    }
}

LookupAnswer ChargePricing::LookupPTExam(const QVector<ChargeGridRow>& rows, int index, const QString& code)
{
    return lookupRated(Rated::PTExam, rows, index, code);
}

LookupAnswer ChargePricing::LookupOtherRevenue(const QVector<ChargeGridRow>& rows, int index, const QString& code)
{
    return lookupRated(Rated::OtherRevenue, rows, index, code);
}

std::optional<ChargeMessage> ChargePricing::dailyCharges(const QString& code)
{
    // A blank code asks nothing. lookupRated passes an empty code when its search found no item.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const platform::RowSet rs =
        his::db::clinical_area::sp_PT_SearchDailyCharges(m_services.connection(), m_context.HospNum.trimmed(), code);
    if (rs.isEmpty())
        return std::nullopt;
    // Only the first returned row's Remarks is shown, as an Information notice.
    return ChargeMessage{rs.text(0, QStringLiteral("Remarks")), MsgBoxStyle::Information, QStringLiteral("Message")};
}

LookupAnswer ChargePricing::lookupRated(Rated kind, const QVector<ChargeGridRow>& rows, int index, const QString& code)
{
    // The item as the one flow prices it.
    struct Found {
        QString Code, Description;
        LetterRates Rates;
        QString Fixrate;
        bool Restricted = false;
        std::optional<ExamBuildRates> BuildRates;  // an exam's own row
    };
    const ChargeGridRow& row = rows[index];
    LookupAnswer a;
    try {
        std::optional<Found> item;
        if (kind == Rated::PTExam) {
            // The search is limited to the row's department. Nothing chosen leaves item empty, and
            // the read below then ends with no Row.
            if (auto exam = m_questions.FindPTExam(code, row.Department))
                item = Found{exam->ResultCode, exam->PTExam, lettersOf(*exam), exam->Fixrate, exam->Restricted,
                             exam->BuildRates};
        } else if (auto other = m_questions.FindOtherRevenue(code, row.Department)) {
            item = Found{other->ResultCode, other->OtherRevenue, lettersOf(*other), other->Fixrate, false, std::nullopt};
        }

        // Items only the cash assessment may charge.
        if (item && item->Restricted && m_kind != ChargeHostKind::Assessment)
            return refusal({kCashBasis}, kRefusedCells);
        // What follows only reads, and asks nothing of the user: one read.
        return m_services.connection().readTogether([&] {
            // Asked before the item and duplicate tests, so a found item's notice comes ahead of
            // any refusal. With no item, the empty code makes this a no-op.
            if (auto notice = dailyCharges(item ? item->Code : QString()))
                a.Messages << *notice;
            // No item found: the answer holds at most the notice, and ValidateChargeCode adds its
            // "Invalid Code.".
            if (!item)
                return a;
            // Tested with the found ResultCode, not the typed text. ReenterCode reopens the Code
            // cell, which EmptyCells clears.
            if (IsCodeInGrid(rows, index, row.Department, item->Code)) {
                a.Messages << kAlreadySelected;
                a.EmptyCells = {colCode};
                a.ReenterCode = true;
                return a;
            }

            RateRequest request;
            request.host = m_kind;
            request.switches = m_context.Rates;
            // Both the current and the box ID number take the context's IdNum unchanged.
            request.currentIdNum = m_context.IdNum;
            request.boxIdNum = m_context.IdNum;
            request.roomClass = m_context.RoomClass;
            request.rates = item->Rates;
            request.fixrate = item->Fixrate;
            // The facts are read only when the rule calls for them. An other-revenue item carries
            // no build rates, so its rates would be read by code.
            LookupFacts facts(m_services.connection(), m_context, item->Code, item->BuildRates);
            // Exams go through PriceByRateRule and other revenue through PriceOtherRevenue, both
            // with the same request and facts.
            const RateAnswer price =
                kind == Rated::PTExam ? PriceByRateRule(request, facts) : PriceOtherRevenue(request, facts);

            // Every query has answered: the row is written whole.
            m_context.RoomClass = price.roomClass;
            // The answer is a copy of the row, so the caller's rows stay untouched until the panel
            // applies it. Department, quantity and amount carry over unchanged.
            ChargeGridRow priced = row;
            priced.Code = item->Code;
            priced.Particular = item->Description;
            priced.Price = price.price;
            priced.OpenPrice = price.openPrice;
            a.Row = priced;
            return a;
        });
    } catch (const his::db::DbError& e) {
        // A failed look-up stops here; the row keeps what it had.
        a.Messages << failure(e);
        // The answer has no Row. A notice added inside the read before the failure stays ahead of
        // the error message.
        return a;
    }
}

LookupAnswer ChargePricing::LookupDrugOrSupply(const QVector<ChargeGridRow>& rows, int index, const QString& code)
{
    const ChargeGridRow& row = rows[index];
    // The untrimmed IdNum: whether it is all digits later decides between SellingPriceIn and
    // SellingPriceOut.
    const QString patient = m_context.IdNum;
    QString location = row.LocationID;
    try {
        // The item: a numeric code as typed, anything else through the list.
        const QString itemCode = his::db::IsAllDigits(code)
                                     ? code
                                     : m_questions.PickStockItem(code, properCase(row.Particular), location);
        // A cancelled or empty pick gives an empty answer. ValidateChargeCode adds no message for
        // this branch, so nothing is shown.
        if (itemCode.trimmed().isEmpty())
            return {};  // the list was cancelled or offered nothing

        his::db::Connection& conn = m_services.connection();
        // Items only the cash assessment may charge.
        if (m_kind != ChargeHostKind::Assessment && shared::IsItemRestricted(conn, itemCode))
            return refusal({kCashBasis}, kRefusedCells);

        his::components::Drug& drug = m_services.drug();
        // The PNF question is about the item being charged, by its name.
        if (m_kind == ChargeHostKind::Final && m_context.ActivatePNF && shared::IsClassificationType(conn, itemCode)
            && shared::IsValidPHICPatient(conn, patient) && !shared::IsPNFItem(conn, itemCode)) {
            // SearchDrug is handed copies, so itemCode and location stay as they were.
            QString c = itemCode, l = location;
            // Uses the drug's name when the search finds it, else the bare code.
            const QString name = drug.SearchDrug(c, l) ? drug.DrugName : itemCode;
            if (!m_questions.Confirm({name + QStringLiteral(" is not under PNF List. Do you want to Proceed?"),
                                      MsgBoxStyle::YesNo | MsgBoxStyle::Question, QString()}))
                return refusal({}, kRefusedCells);
        }

        // Stock, when the hospital refuses items without it.
        if (m_context.AllowZeroOnHand) {
            // This search fills DrugName for the message below; its result is not tested.
            QString c = itemCode, l = location;
            drug.SearchDrug(c, l, std::nullopt, patient);
            // The item is refused when its on-hand at the location is not above a
            // default-constructed Quantity.
            if (shared::OnHandOf(conn, itemCode, location) <= Quantity())
                return refusal({{(drug.DrugName.isEmpty() ? itemCode : drug.DrugName)
                                     + QStringLiteral(" has no stocks left. The system can't process the specified item."),
                                 MsgBoxStyle::Information, QString()}},
                               kRefusedCells);
        }

        QString found = itemCode;
        // With InventorySwitch the search also receives the patient. Whatever found holds
        // afterwards becomes the row's code.
        const bool known = m_context.InventorySwitch ? drug.SearchDrug(found, location, std::nullopt, patient)
                                                     : drug.SearchDrug(found, location);
        if (!known)
            return refusal({{QStringLiteral("Item not found on file."), MsgBoxStyle::Information, QString()}});
        ChargeGridRow priced = row;
        priced.Code = found;
        priced.Particular = drug.DrugName;
        // A patient number made only of digits takes the In selling price; any other takes the Out
        // price.
        priced.Price = his::db::IsAllDigits(patient) ? drug.Invent.SellingPriceIn : drug.Invent.SellingPriceOut;
        LookupAnswer a;
        a.Row = priced;
        return a;
    } catch (const his::db::DbError& e) {
        return refusal({failure(e)});
    }
}

bool ChargePricing::IsCodeInGrid(const QVector<ChargeGridRow>& rows, int index, const QString& department,
                                 const QString& code)
{
    // Every row except index is compared, exactly, including whitespace and case. An index outside
    // the rows compares all of them.
    for (int i = 0; i < rows.size(); ++i)
        if (i != index && rows[i].Code == code && rows[i].Department == department)
            return true;
    return false;
}

} // namespace charging::panel
