/*
 * Prices one other-revenue item in two steps. First a base rate is chosen by the HMO-rate switch,
 * the out-patient test and the room class. Then, when socialized pricing is on, an HMO, ICU or
 * room-class rate may replace it. The lambdas keep each fact's answer in an optional, so IsHMO,
 * IsICUStation and ExamRates are each asked at most once per call, and GetRoomClass only on a
 * by-class path. The open-price flag is set last, from the item's fixrate alone.
 */
#include "charging/panel/OtherRevenueLookup.h"

#include <optional>

namespace charging::panel {

namespace {

bool priceableByClass(const QString& letter)
{
    // Only a single letter from A to G, or I, prices by class; "H", "J", a blank or a longer class
    // gives a zero price in byClass.
    return letter.size() == 1 && ((letter[0] >= u'A' && letter[0] <= u'G') || letter[0] == u'I');
}

} // namespace

RateAnswer PriceOtherRevenue(const OtherRevenueRequest& q, RateFacts& facts)
{
    std::optional<bool> hmo, icu;
    std::optional<ExamBuildRates> exam;
    auto isHmo = [&] { return hmo ? *hmo : *(hmo = facts.IsHMO()); };
    auto isIcu = [&] { return icu ? *icu : *(icu = facts.IsICUStation()); };
    auto examRates = [&]() -> const ExamBuildRates& {
        if (!exam)
            exam = facts.ExamRates();
        return *exam;
    };

    RateAnswer a;
    a.roomClass = q.roomClass;
    const RateSwitches& s = q.switches;
    // The base step's out-patient test reads strCurrentIdNum, while the socialized step below
    // reads the IdNum box.
    const bool out = q.currentIdNum.endsWith(u'B');
    auto byClass = [&] {
        a.roomClass = facts.GetRoomClass();
        const QString rc = a.roomClass.trimmed();
        a.price = priceableByClass(rc) ? *q.rates.of(rc) : Money();
    };

    // The base rate.
    if (s.IsAllowHMORate) {
        if (out)
            a.price = isHmo() ? q.rates.H() : q.rates.A();
        else if (isHmo())
            a.price = q.rates.H();
        else
            byClass();
    } else if (out) {
        a.roomClass = s.IsOPDInpatientRate ? QStringLiteral("B") : QStringLiteral("A");
        a.price = s.IsOPDInpatientRate ? q.rates.B() : q.rates.A();
    } else {
        byClass();
    }

    // Socialized pricing, never for an out-patient of the IdNum box.
    if (s.AllowHMOSocializedPricing && !q.boxIdNum.trimmed().endsWith(u'B')) {
        const QString rc = a.roomClass.trimmed();
        if (isHmo()) {
            if (isIcu())
                a.price = examRates().HMOICURATE;
            else if (auto r = q.rates.of(rc))
                a.price = examRates().HMORate.of(rc).value_or(Money());
        } else if (isIcu()) {
            a.price = examRates().IcuRate;
        } else if (auto r = q.rates.of(rc)) {
            a.price = *r;
        }
    }
    a.openPrice = q.fixrate == QLatin1String("N");
    return a;
}

} // namespace charging::panel
