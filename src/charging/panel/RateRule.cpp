#include "charging/panel/RateRule.h"

namespace charging::panel {

std::optional<Money> RateOfLetter(const std::array<Money, 10>& rates, const QString& letter)
{
    if (letter.size() != 1 || letter[0] < u'A' || letter[0] > u'J')
        return std::nullopt;
    return rates[size_t(letter[0].unicode() - u'A')];
}

namespace {

// Letter and "B" comparisons are exact: "b" is no out-patient, "h" no class.
bool endsInB(const QString& idNum)
{
    return idNum.endsWith(u'B');
}

bool inRange(const QString& letter, char16_t first, char16_t last)
{
    return letter.size() == 1 && letter[0] >= first && letter[0] <= last;
}

// Each question once per pricing.
class Asked {
public:
    explicit Asked(RateFacts& facts) : m_facts(facts) {}
    bool hmo() { return once(m_hmo, [&] { return m_facts.IsHMO(); }); }
    bool er() { return once(m_er, [&] { return m_facts.IsERPatient(); }); }
    bool icu() { return once(m_icu, [&] { return m_facts.IsICUStation(); }); }
    QString roomClass() { return once(m_roomClass, [&] { return m_facts.GetRoomClass(); }); }
    const ExamBuildRates& exam() { return once(m_exam, [&] { return m_facts.ExamRates(); }); }

private:
    template <class T, class F>
    const T& once(std::optional<T>& slot, F&& ask)
    {
        if (!slot)
            slot = ask();
        return *slot;
    }
    RateFacts& m_facts;
    std::optional<bool> m_hmo, m_er, m_icu;
    std::optional<QString> m_roomClass;
    std::optional<ExamBuildRates> m_exam;
};

// The price by a room-class letter where only "A" to "G" and "I" are priced
// (the chart window's base step); any other letter gives 0.
Money byClassAtoGorI(const LetterRates& rates, const QString& rc)
{
    if (inRange(rc, u'A', u'G') || rc == QLatin1String("I"))
        return *rates.of(rc);
    return Money();
}

// The chart window's base step (A): by the HMO rate switch, the out-patient
// test of the process value and the room class, which it looks up for an
// admission that the HMO rate does not price.
void baseStep(const RateRequest& q, Asked& ask, RateAnswer& a)
{
    const RateSwitches& s = q.switches;
    const bool outByProcess = endsInB(q.currentIdNum);
    if (s.IsAllowHMORate) {
        if (outByProcess) {
            a.price = ask.hmo() ? q.rates.H() : q.rates.A();
        } else if (ask.hmo()) {
            a.price = q.rates.H();
        } else {
            a.roomClass = ask.roomClass();
            a.price = byClassAtoGorI(q.rates, a.roomClass.trimmed());
        }
    } else if (outByProcess) {
        a.roomClass = s.IsOPDInpatientRate ? QStringLiteral("B") : QStringLiteral("A");
        a.price = s.IsOPDInpatientRate ? q.rates.B() : q.rates.A();
    } else {
        a.roomClass = ask.roomClass();
        a.price = byClassAtoGorI(q.rates, a.roomClass.trimmed());
    }
}

// Socialized pricing: the whole step of the chart window, also the
// receivable entry's when that switch is on. `roomClass()` gives the
// room-class letter, asked only by the steps that price by it.
template <class RoomClass>
void socializedStep(const RateRequest& q, Asked& ask, RoomClass&& roomClass, Money& price)
{
    const bool outByBox = endsInB(q.boxIdNum.trimmed());
    if (outByBox) {
        if (ask.hmo())
            price = *RateOfLetter(ask.exam().HMORate, ask.er() ? QStringLiteral("I") : QStringLiteral("H"));
        else
            price = q.rates.A();
        return;
    }
    if (ask.hmo()) {
        if (ask.icu())
            price = ask.exam().HMOICURATE;
        else if (auto r = RateOfLetter(ask.exam().HMORate, roomClass()))
            price = *r;
        return;
    }
    if (ask.icu())
        price = ask.exam().IcuRate;
    else if (auto r = q.rates.of(roomClass()))
        price = *r;
}

RateAnswer chartWindow(const RateRequest& q, Asked& ask)
{
    RateAnswer a;
    a.roomClass = q.roomClass;
    const RateSwitches& s = q.switches;
    // A: the base price.
    baseStep(q, ask, a);
    // B: the emergency room.
    if (s.isAllowERRate && ask.er())
        a.price = ask.exam().ERRate;
    // C: an ICU station.
    if (s.isAllowICURate && ask.icu())
        a.price = ask.exam().IcuRate;
    // D: socialized pricing, by the room class as A left it.
    if (s.AllowHMOSocializedPricing)
        socializedStep(q, ask, [&] { return a.roomClass.trimmed(); }, a.price);
    return a;
}

RateAnswer assessment(const RateRequest& q, Asked& ask)
{
    RateAnswer a;
    a.roomClass = q.roomClass;
    const RateSwitches& s = q.switches;
    // The out-patient of these steps is a visit number ending in "B". A
    // walk-in is not one: its pick gave it the class "A", by which it is
    // priced here, and the ICU step applies to it as to an admission.
    const bool out = endsInB(q.currentIdNum);
    // Only "A" to "G" price here; another letter keeps the price.
    auto byClass = [&](Money& price) {
        const QString rc = a.roomClass.trimmed();
        if (inRange(rc, u'A', u'G'))
            price = *q.rates.of(rc);
    };

    // A1: the base price.
    if (s.IsAllowAssessmentRateG) {
        a.price = q.rates.G();
    } else if (out) {
        a.roomClass = QStringLiteral("A");
        a.price = q.rates.A();
    } else {
        byClass(a.price);
    }
    // A2: the hospital's socialized pricing.
    if (s.AllowHospitalASocializedPricing) {
        if (out)
            a.price = q.rates.A();
        else
            byClass(a.price);
    }
    // A3: HMO socialized pricing.
    if (s.AllowHMOSocializedPricing) {
        if (out)
            a.price = q.rates.A();
        else if (s.isAllowICURate) {
            if (ask.icu())
                a.price = ask.exam().IcuRate;
        } else
            byClass(a.price);
    }
    return a;
}

RateAnswer receivableEntry(const RateRequest& q, Asked& ask)
{
    RateAnswer a;
    a.roomClass = q.roomClass;
    if (q.switches.AllowHMOSocializedPricing) {
        // R1: the chart window's socialized step, by the room class of the
        // patient being charged (never a letter another window left behind).
        socializedStep(
            q, ask,
            [&] {
                a.roomClass = ask.roomClass();
                return a.roomClass.trimmed();
            },
            a.price);
        return a;
    }
    // R2.
    if (endsInB(q.currentIdNum)) {
        if (ask.hmo())
            a.price = *RateOfLetter(ask.exam().HMORate, ask.er() ? QStringLiteral("I") : QStringLiteral("H"));
        else
            a.price = q.rates.A();
    } else if (ask.icu()) {
        a.price = ask.exam().IcuRate;
    } else {
        a.roomClass = ask.roomClass();
        const QString rc = a.roomClass.trimmed();
        if (inRange(rc, u'A', u'G'))
            a.price = *q.rates.of(rc);
    }
    return a;
}

} // namespace

RateAnswer PriceOtherRevenue(const RateRequest& q, RateFacts& facts)
{
    Asked ask(facts);
    RateAnswer a;
    a.roomClass = q.roomClass;
    baseStep(q, ask, a);
    // Socialized pricing, never for an out-patient of the IdNum box; a
    // letter outside "A" to "J" keeps the base rate.
    if (q.switches.AllowHMOSocializedPricing && !endsInB(q.boxIdNum.trimmed())) {
        const QString rc = a.roomClass.trimmed();
        if (ask.hmo()) {
            if (ask.icu())
                a.price = ask.exam().HMOICURATE;
            else if (q.rates.of(rc))
                a.price = RateOfLetter(ask.exam().HMORate, rc).value_or(Money());
        } else if (ask.icu()) {
            a.price = ask.exam().IcuRate;
        } else if (auto r = q.rates.of(rc)) {
            a.price = *r;
        }
    }
    a.openPrice = q.fixrate == QLatin1String("N");
    return a;
}

RateAnswer PriceByRateRule(const RateRequest& request, RateFacts& facts)
{
    Asked ask(facts);
    RateAnswer answer;
    switch (request.host) {
    case ChargeHostKind::Final: answer = chartWindow(request, ask); break;
    case ChargeHostKind::Assessment: answer = assessment(request, ask); break;
    case ChargeHostKind::ReceivableEntry: answer = receivableEntry(request, ask); break;
    }
    // E: the open price follows the exam's Fixrate alone.
    answer.openPrice = request.fixrate == QLatin1String("N");
    return answer;
}

} // namespace charging::panel
