#pragma once
// The rate rules that price a PT exam, and an item of another revenue
// department, for the patient being charged: the hospital's switches,
// whether the patient is an out-patient, the room-class letter, HMO
// membership, an emergency-room visit and an ICU station. The rules touch no
// database: what they need to know about the patient and the exam's
// build-file row they ask of a RateFacts, only when a step needs it, so a
// look-up runs no query the switches make pointless.
#include "charging/panel/ChargeHost.h"
#include "his/db/Decimal.h"
#include "his/db/procedures/build_file/PTExam.h"

#include <QString>
#include <array>
#include <optional>

namespace charging::panel {

using his::db::Money;

// The rate of an upper-case letter "A".."J" (exactly one character) among
// ten rates; nullopt for anything else, lower case included.
std::optional<Money> RateOfLetter(const std::array<Money, 10>& rates, const QString& letter);

// Rates per room-class letter "A" to "J".
struct LetterRates {
    std::array<Money, 10> rate{};

    std::optional<Money> of(const QString& letter) const { return RateOfLetter(rate, letter); }
    Money A() const { return rate[0]; }
    Money B() const { return rate[1]; }
    Money G() const { return rate[6]; }
    Money H() const { return rate[7]; }
    Money I() const { return rate[8]; }
};

// The switches of the hospital settings the rule reads.
struct RateSwitches {
    bool IsAllowHMORate = false;
    bool IsOPDInpatientRate = false;
    bool isAllowERRate = false;
    bool isAllowICURate = false;
    bool AllowHMOSocializedPricing = false;
    bool IsAllowAssessmentRateG = false;
    bool AllowHospitalASocializedPricing = false;
    bool operator==(const RateSwitches&) const = default;
};

// The exam's own row of the build file: the emergency-room rate (RateI),
// the ICU rate, the HMO ICU rate and the HMO rates per letter. An exam
// without a row reads all zero.
using ExamBuildRates = his::db::build_file::PTExamBuildRates;

// What the rule asks; each question is asked at most once per pricing.
class RateFacts {
public:
    virtual ~RateFacts() = default;
    // Of the patient being charged (the host's IdNum box in frmFinal and
    // frmReceivableEntry, the current patient in frmAssessment).
    virtual bool IsHMO() = 0;
    virtual bool IsERPatient() = 0;
    virtual bool IsICUStation() = 0;
    // The room-class letter of the current patient's admission ("" when none).
    virtual QString GetRoomClass() = 0;
    virtual ExamBuildRates ExamRates() = 0;
};

struct RateRequest {
    ChargeHostKind host = ChargeHostKind::Final;  // the PT exams' rule differs by window
    RateSwitches switches;
    QString currentIdNum;  // strCurrentIdNum: an out-patient's visit number ends in "B"
    QString boxIdNum;      // the host's IdNum box (frmFinal, frmReceivableEntry)
    QString roomClass;     // strRoomClass as the lookup finds it
    LetterRates rates;     // RateA .. RateJ of the chosen item
    QString fixrate;       // the item's Fixrate: "N" opens the price
};

struct RateAnswer {
    Money price;
    bool openPrice = false;
    QString roomClass;  // strRoomClass after pricing
};

// The price of a PT exam.
RateAnswer PriceByRateRule(const RateRequest& request, RateFacts& facts);

// The price of an item of another revenue department (the chart window's
// rows of a department that is neither "MD" nor "PT" and has no inventory
// location): the room-class rates of the item by the chart window's base
// step, then HMO and ICU socialized pricing with the exam build-file rates of
// the item's code. There is no emergency-room step and no ICU step outside
// socialized pricing; `request.host` plays no part.
RateAnswer PriceOtherRevenue(const RateRequest& request, RateFacts& facts);

} // namespace charging::panel
