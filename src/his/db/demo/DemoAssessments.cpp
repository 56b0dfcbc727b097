// Cash assessments of cash-basis admissions, personal-account visits and
// walk-ins: open, paid at the cashier, or revoked.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

#include <algorithm>

namespace his::db::demo::detail {

namespace {

// Open leaves ORNumber, RevokedBy and RevokedAt Null. Paid fills ORNumber with a seven-digit
// receipt. Revoked names the chief therapist in RevokedBy, sets RevokedAt an hour after the
// assessment, and adds a second audit line.
enum class State { Open, Paid, Revoked };

// The amount written for a line is price times quantity. revenue, id and description land in
// RevenueID, ItemID and Description.
struct Item {
    QString revenue, id, description;
    Money price;
    Quantity quantity;
};

// Each row passed to rows.add must give its nineteen values in the order of the column names
// below. The random stream is part 51 of the demo's seed, so assessments draw the same numbers
// whatever the other parts do.
class Assessments {
public:
    explicit Assessments(Demo& d)
        : d(d), rnd(d.random(51)),
          rows(d.conn, QStringLiteral("billing.tbcashassessment"),
               {QStringLiteral("assessnum"), QStringLiteral("AssessmentNum"), QStringLiteral("IdNum"),
                QStringLiteral("HospNum"), QStringLiteral("PatientName"), QStringLiteral("RevenueID"),
                QStringLiteral("ItemID"), QStringLiteral("Description"), QStringLiteral("Quantity"),
                QStringLiteral("Amount"), QStringLiteral("DoctorID"), QStringLiteral("DeptCode"),
                QStringLiteral("Therapist"), QStringLiteral("Remarks"), QStringLiteral("UserID"),
                QStringLiteral("TransDate"), QStringLiteral("ORNumber"), QStringLiteral("RevokedBy"),
                QStringLiteral("RevokedAt")})
    {
    }

    // The cash assessment prices by room class (out-patients at RateA) and the ICU rate.
    Item exam(const Encounter& e, const QString& id)
    {
        // Throws DbError when the id is not in the catalogue.
        const PTExam& x = d.exam(id);
        // Visits, walk-ins and admissions without a room keep RateA.
        Money price = x.rate[0];
        if (e.kind == Kind::Admission && e.room) {
            // The class letter as an offset from 'A': 'C' gives 2 and RateC, 'I' gives 8 and
            // RateI. 'H' (7) or 'J' (9) gives a zero Money.
            const int cls = e.room->cls.unicode() - u'A';
            price = cls <= 6 || cls == 8 ? x.rate[size_t(cls)] : Money();
            // ICU overrides the class price.
            if (e.room->icu)
                price = x.icu;
        }
        return {QStringLiteral("PT"), x.id, x.name, price, units(1)};
    }

    // One assessment: one slip number, one row reference per line.
    void assess(const Encounter& e, const std::vector<Item>& items, const QDateTime& at, const QString& user, State state,
                const QString& remarks = QString())
    {
        // One slip number is shared by every line of this call, e.g. "PT101" for the first call.
        // The counter moves once per assessment, not once per line.
        const Patient& p = d.patientOf(e);
        const QString number = QStringLiteral("PT") + QString::number(d.nextAssessment++);
        // One therapist is picked per assessment, not per line.
        const QStringList therapists = d.activeTherapistTexts();
        const QString therapist = therapists[rnd.below(int(therapists.size()))];
        // Drawn for every assessment, paid or not, so the random stream advances the same way
        // whatever state is chosen.
        const QString receipt = pad(rnd.between(1000000, 9999999), 7);
        const QString chief = QString::fromLatin1(cases::ChiefTherapist);
        // Each line gets its own key: with lastAssessmentRow at 1000, the first line is "AS1001".
        for (const Item& it : items) {
            rows.add({QStringLiteral("AS") + QString::number(++d.lastAssessmentRow), number, e.idNum, p.hospNum, p.name(),
                      it.revenue, it.id, it.description, qty(it.quantity), money(multiply(it.price, it.quantity)),
                      QString::fromLatin1(cases::DefaultPhysiatrist), QStringLiteral("PT"), therapist, textOrNull(remarks),
                      user, at, state == State::Paid ? QVariant(receipt) : nullText(),
                      state == State::Revoked ? QVariant(chief) : nullText(),
                      state == State::Revoked ? when(at.addSecs(3600)) : when(QDateTime())});
        }
        // One audit line per assessment, however many lines it has.
        d.audit.push_back({at, user, QStringLiteral("Save Assessment for Patient: %1 - %2; Assessment %3").arg(p.hospNum, p.name(), number)});
        if (state == State::Revoked)
            d.audit.push_back({at.addSecs(3600), chief, QStringLiteral("Cancel Assessment : %1").arg(number)});
    }

    Demo& d;
    Random rnd;
    Inserter rows;
};

// The calls run in a fixed order, so these five take the first slip numbers (PT101…PT105) before
// any generated one. Their dates are set relative to d.today.
void buildFixed(Assessments& a)
{
    Demo& d = a.d;
    const QDate t = d.today;
    // Returns a copy; the const references below bind to it and keep it alive. An unknown IdNum
    // throws DbError.
    auto enc = [&](const char* id) -> Encounter { return d.encounters[size_t(d.encounter(QString::fromLatin1(id)))]; };
    const QString clerk = QString::fromLatin1(cases::AssessmentClerk);
    const Encounter& cash = enc(cases::CashBasis);
    const Encounter& personal = enc(cases::PersonalVisit);
    const Encounter& walkIn = enc(cases::WalkIn);
    const Encounter& secondWalkIn = enc(cases::SecondWalkIn);

    a.assess(walkIn, {a.exam(walkIn, QStringLiteral("1001")), a.exam(walkIn, QStringLiteral("1010"))},
             at(t.addDays(-1), 9, 30), clerk, State::Open, QStringLiteral("Walk-in; will pay after the first session."));
    // The towel rental is a supply line priced directly at 120, not read from the exam catalogue.
    a.assess(cash, {a.exam(cash, QStringLiteral("1003")), {QStringLiteral("MS"), QStringLiteral("MS002"),
                                                           QStringLiteral("THERAPY TOWEL RENTAL"), whole(120), units(1)}},
             at(t.addDays(-1), 14, 0), clerk, State::Revoked);
    a.assess(personal, {a.exam(personal, QStringLiteral("1009")), a.exam(personal, QStringLiteral("1002"))}, at(t, 9, 0), clerk,
             State::Paid);
    // The restricted exam may be charged here, and only here.
    a.assess(cash, {a.exam(cash, QStringLiteral("1001")), a.exam(cash, QString::fromLatin1(cases::RestrictedExam))},
             at(t, 10, 30), clerk, State::Open);
    // A walk-in assessed this morning and paid at the cashier: the reports count the visit.
    a.assess(secondWalkIn, {a.exam(secondWalkIn, QStringLiteral("1002")), a.exam(secondWalkIn, QStringLiteral("1010"))},
             at(t, 11, 15), clerk, State::Paid);
}

void buildGenerated(Assessments& a)
{
    Demo& d = a.d;
    // Scale 0 keeps only the fixed assessments.
    if (d.scale == 0)
        return;
    Random& rnd = a.rnd;
    RecordFile<qint32> cash;
    // Only encounters past the fixed ones are drawn from.
    for (int i = d.fixedEncounters; i < int(d.encounters.size()); ++i) {
        const Encounter& e = d.encounters[size_t(i)];
        if (e.kind == Kind::WalkIn || e.cashBasis || (e.kind == Kind::Visit && e.personal))
            cash.push_back(i);
    }
    if (cash.empty())
        return;
    std::vector<QString> exams;
    for (const PTExam& x : d.exams)
        if (x.active && x.fixedPrice)
            exams.push_back(x.id);
    const QString users[] = {QString::fromLatin1(cases::AssessmentClerk), QString::fromLatin1(cases::ChiefTherapist)};
    // Walk the assessments in time order so that their numbers rise with their dates.
    struct Planned {
        qint64 at;
        qint32 encounter, lines;
    };
    RecordFile<Planned> queue;
    long long planned = 0;
    // The target counts lines, not assessments. At scale 2, planning stops once at least 600 lines
    // are planned, overshooting by at most two.
    while (planned < 300LL * d.scale) {
        const int i = cash[rnd.below(int(cash.size()))];
        const Encounter& e = d.encounters[size_t(i)];
        // An open encounter can be assessed up to the demo's "now".
        const QDateTime until = e.discharged.isValid() ? e.discharged : d.now;
        // At least 60 seconds, so the draw below has a positive range.
        const qint64 span = std::max<qint64>(60, e.admitted.secsTo(until));
        // Capped so the span fits the int that below() takes.
        const QDateTime at = e.admitted.addSecs(rnd.below(int(std::min<qint64>(span, 2000000000))));
        // A braced initialiser evaluates left to right, so the two draws here keep their order on
        // every compiler.
        const Planned s{toSeconds(at), i, rnd.between(1, 3)};
        queue.push_back(s);
        planned += s.lines;
    }
    SortRecords(queue, [](const Planned& x, const Planned& y) { return x.at < y.at; }, d.batch());
    for (qint64 q = 0; q < queue.size(); ++q) {
        const Planned s = queue[q];
        // Reports every 65,536 planned assessments.
        if ((q & 0xFFFF) == 0xFFFF)
            d.progress("cash assessments", q, queue.size());
        const Encounter& e = d.encounters[size_t(s.encounter)];
        std::vector<Item> items;
        for (int k = 0; k < s.lines; ++k) {
            Item it = a.exam(e, exams[size_t(rnd.below(int(exams.size())))]);
            // Falls back to RateA, where exam() priced a room class at zero.
            if (it.price.isZero())
                it.price = d.exam(it.id).rate[0];
            items.push_back(it);
        }
        const int roll = rnd.below(100);
        // 65% paid, 10% revoked, 25% left open.
        const State state = roll < 65 ? State::Paid : roll < 75 ? State::Revoked : State::Open;
        a.assess(e, items, fromSeconds(s.at), users[rnd.percent(80) ? 0 : 1], state);
    }
}

} // namespace

// Fixed cases go first so that they hold the lowest numbers. finish() writes the last partial
// batch.
void BuildAssessments(Demo& d)
{
    Assessments a(d);
    buildFixed(a);
    buildGenerated(a);
    a.rows.finish();
}

} // namespace his::db::demo::detail
