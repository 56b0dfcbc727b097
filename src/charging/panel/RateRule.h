#pragma once
// The rate rule that prices a PT exam for the patient being charged: the
// hospital's switches, whether the patient is an out-patient, the room-class
// letter, HMO membership, an emergency-room visit and an ICU station. The
// rule itself touches no database: what it needs to know about the patient
// and the exam's build-file row it asks of a RateFacts, only when a step
// needs it, so a lookup runs no query the switches make pointless.
#include "charging/panel/ChargeHost.h"
#include "his/db/Decimal.h"

#include <QString>
#include <array>
#include <optional>

namespace charging::panel {

using his::db::Money;

// Rates per room-class letter "A" to "J".
struct LetterRates {
    std::array<Money, 10> rate{};

    // The rate of an upper-case letter "A".."J" (exactly one character);
    // nullopt for anything else, lower case included.
    std::optional<Money> of(const QString& letter) const;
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

    // The switches of the running program (shared::Values()).
    static RateSwitches FromProgramValues();
};

// The exam's own row of the build file, read by code: the emergency-room
// rate (RateI), the ICU rate, the HMO ICU rate and the HMO rates per letter.
// An exam without a row reads all zero.
struct ExamBuildRates {
    Money ERRate;
    Money IcuRate;
    Money HMOICURATE;
    LetterRates HMORate;
};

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
    ChargeHostKind host = ChargeHostKind::Final;
    RateSwitches switches;
    QString currentIdNum;  // strCurrentIdNum: an out-patient's visit number ends in "B"
    QString boxIdNum;      // the host's IdNum box (frmFinal, frmReceivableEntry)
    QString roomClass;     // strRoomClass as the lookup finds it
    LetterRates rates;     // RateA .. RateJ of the chosen exam
    QString fixrate;       // the exam's Fixrate: "N" opens the price
};

struct RateAnswer {
    Money price;
    bool openPrice = false;
    QString roomClass;  // strRoomClass after pricing
};

RateAnswer PriceByRateRule(const RateRequest& request, RateFacts& facts);

} // namespace charging::panel
