#pragma once
// Charge pricing without widgets: what Enter on the Code cell of a charge row
// does, over the connection and the charge context of one window. The code
// is looked up by the row's department (a fee doctor for "MD", a PT exam for
// "PT", a drug or supply for a department with an inventory location, an
// item of another revenue department in the chart window), checked and
// priced; the answer is the priced row, or a refusal with its messages and
// the cells it empties. The panel shows the answer; where a look-up needs the
// user in its middle (the code search's and the drug list's pick lists, the
// PNF question) it asks through PricingQuestions, which the panel implements.
#include "charging/panel/ChargeGridRow.h"
#include "charging/panel/ChargeHost.h"
#include "charging/panel/ChargeMessage.h"
#include "his/components/CodeSearch.h"

#include <QList>
#include <QVector>
#include <optional>

namespace charging::panel {

struct ChargeContext;
class ChargeServices;

// The user's part in a look-up.
class PricingQuestions {
public:
    virtual ~PricingQuestions() = default;
    // The code search (kinds 1, 23 and 21; the last two among the items of
    // `department`): the item taken or picked for the typed text, nullopt
    // when nothing was chosen.
    virtual std::optional<his::components::DoctorItem> FindDoctor(const QString& text) = 0;
    virtual std::optional<his::components::PTExamItem> FindPTExam(const QString& text, const QString& department) = 0;
    virtual std::optional<his::components::OtherRevenueItem> FindOtherRevenue(const QString& text,
                                                                              const QString& department) = 0;
    // The drug and supply list titled `title` for the typed text at the
    // location: the code of the item chosen, "" when none.
    virtual QString PickStockItem(const QString& text, const QString& title, const QString& location) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const ChargeMessage& question) = 0;
};

struct LookupAnswer {
    // Found: the row as the look-up writes it; the editor then moves on.
    std::optional<ChargeGridRow> Row;
    // A fee doctor's row: the Amount column opens for the fee.
    bool OpenAmount = false;
    // Refused: the cells of the row to empty (the typed code stays unless
    // colCode is named), and whether the editor opens again on the Code cell.
    QList<int> EmptyCells;
    bool ReenterCode = false;
    // Shown in order once the look-up has answered: its notices, then its
    // refusal and the dispatch's "Invalid Code.".
    QVector<ChargeMessage> Messages;

    bool found() const { return Row.has_value(); }
};

class ChargePricing {
public:
    ChargePricing(ChargeHostKind kind, ChargeContext& context, ChargeServices& services, PricingQuestions& questions);

    // Enter on the Code cell of rows[index] holding `code`: the look-up by
    // the row's department (compared exactly), with the dispatch's own
    // "Invalid Code" messages after a refused fee doctor, PT exam or other
    // revenue item. A row of another department without an inventory
    // location answers nothing outside the chart window.
    LookupAnswer ValidateChargeCode(const QVector<ChargeGridRow>& rows, int index, const QString& code);

    // The look-ups, each answering for rows[index] without the dispatch's message.
    LookupAnswer LookupFeeDoctor(const QVector<ChargeGridRow>& rows, int index, const QString& code);
    LookupAnswer LookupPTExam(const QVector<ChargeGridRow>& rows, int index, const QString& code);
    LookupAnswer LookupOtherRevenue(const QVector<ChargeGridRow>& rows, int index, const QString& code);
    LookupAnswer LookupDrugOrSupply(const QVector<ChargeGridRow>& rows, int index, const QString& code);

    // True when another row than rows[index] holds the code under the same
    // department (exact comparisons).
    static bool IsCodeInGrid(const QVector<ChargeGridRow>& rows, int index, const QString& department,
                             const QString& code);

private:
    enum class Rated { PTExam, OtherRevenue };
    // The one flow of PT exams and other revenue items: search, the
    // cash-basis guard (exams), today's-charge notice, the in-grid test, the
    // rate rule, the row.
    LookupAnswer lookupRated(Rated kind, const QVector<ChargeGridRow>& rows, int index, const QString& code);
    std::optional<ChargeMessage> dailyCharges(const QString& code);

    ChargeHostKind m_kind;
    ChargeContext& m_context;
    ChargeServices& m_services;
    PricingQuestions& m_questions;
};

} // namespace charging::panel
