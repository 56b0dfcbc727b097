// Requests of the nursing stations to the department: coded ward requests
// (pending, charged, revoked, accepted as referrals, cash communications)
// and free-typed requests.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

namespace his::db::demo::detail {

namespace {

// Pool from which each coded request line and each free-typed request picks its RequestBy at
// random.
const char* const kNurses[] = {"RN JOANNA LIM", "RN PETER SY", "RN CLARISSE GO", "RN VINCENT ONG", "RN LOVELY TAN"};

// One line of a coded request, before it is written as a tbNurseCommunicationFile row.
struct RequestLine {
    QString revenue, item, description;
    Quantity quantity;
    Money price;
    // Set for exam lines whose exam has no fixed price; written as OpenPrice "Y".
    bool openPrice = false;
    // -1 marks a line that is not a stock item; otherwise it is the index into d.items, which
    // request uses to fill LocationID and InvCode.
    int stock = -1;
};

// Holds the three inserters that every request of this file goes through, plus one random source
// shared by the fixed and generated builders.
class WardRequests {
public:
    // Each column list gives the order that the value lists of the matching add calls below must
    // follow, value for value.
    explicit WardRequests(Demo& d)
        : d(d), rnd(d.random(31)),
          comm(d.conn, QStringLiteral("station.tbNurseCommunicationFile"),
               {QStringLiteral("CommID"), QStringLiteral("RequestNum"), QStringLiteral("IdNum"), QStringLiteral("HospNum"),
                QStringLiteral("RevenueID"), QStringLiteral("ItemID"), QStringLiteral("Description"),
                QStringLiteral("Quantity"), QStringLiteral("Price"), QStringLiteral("Amount"), QStringLiteral("WithItems"),
                QStringLiteral("OpenPrice"), QStringLiteral("SearchInventory"), QStringLiteral("LocationID"),
                QStringLiteral("InvCode"), QStringLiteral("StationID"), QStringLiteral("RoomID"),
                QStringLiteral("RequestDate"), QStringLiteral("RequestBy"), QStringLiteral("DoctorID"),
                QStringLiteral("DoctorName"), QStringLiteral("Priority"), QStringLiteral("Remarks"),
                QStringLiteral("IsCash"), QStringLiteral("RecordStatus"), QStringLiteral("ProcessBy"),
                QStringLiteral("ProcessDate")}),
          referral(d.conn, QStringLiteral("clinical_area.tbPTReferral"),
                   {QStringLiteral("RequestNum"), QStringLiteral("IdNum"), QStringLiteral("HospNum"),
                    QStringLiteral("AcceptedBy"), QStringLiteral("AcceptedAt")}),
          typed(d.conn, QStringLiteral("station.tbNursePTRequestLink"),
                {QStringLiteral("RequestNum"), QStringLiteral("IDNum"), QStringLiteral("Remarks"),
                 QStringLiteral("RequestDocID"), QStringLiteral("RequestDate"), QStringLiteral("RequestBy"),
                 QStringLiteral("StationID"), QStringLiteral("Status"), QStringLiteral("ProcessBy"),
                 QStringLiteral("ProcessDate"), QStringLiteral("RevokeBy"), QStringLiteral("RevokeDate"),
                 QStringLiteral("RevokeReason")})
    {
    }

    // Exam line with revenue "PT", priced by d.priceOf for this encounter; its quantity defaults
    // to one.
    RequestLine exam(const Encounter& e, const QString& id, int quantity = 1)
    {
        const PTExam& x = d.exam(id);
        return {QStringLiteral("PT"), x.id, x.name, units(quantity), d.priceOf(x, e), !x.fixedPrice};
    }
    // Professional-fee line with revenue "MD": the item is the doctor's code and the description
    // carries the doctor's name. It keeps openPrice false and stock -1.
    RequestLine fee(const QString& doctorId, Money amount)
    {
        return {QStringLiteral("MD"), doctorId, QStringLiteral("PROFESSIONAL FEE - ") + d.doctor(doctorId).name(), units(1),
                amount};
    }
    // Stock line priced by encounter kind: admissions take priceIn and every other kind takes
    // priceOut. The item's index is kept so the written row gets its location.
    RequestLine stock(const Encounter& e, const QString& itemId, Quantity quantity)
    {
        const int k = d.itemIndex(itemId);
        const StockItem& it = d.items[size_t(k)];
        RequestLine l{it.revenue(), it.id, it.name, quantity, e.kind == Kind::Admission ? it.priceIn : it.priceOut};
        l.stock = k;
        return l;
    }
    // Rebuilds a request line from a charge line, so a charged request matches the slip it
    // produced.
    RequestLine fromCharge(const ChargeLine& c)
    {
        RequestLine l{c.revenue, c.item, c.description, c.quantity, Money()};
        // Back from the amount to the unit price (quantities here are whole).
        const long long q = c.quantity.units() / Quantity::unit();
        // The unit price is the amount divided by the whole quantity: an amount of 1500.00 over a
        // quantity of 2 gives 750.00. When the quantity has no whole units, the full amount is
        // used as the price.
        l.price = q > 0 ? Money::fromUnits(c.amount.units() / q) : c.amount;
        l.stock = c.stock;
        if (c.exam >= 0)
            l.openPrice = !d.exams[size_t(c.exam)].fixedPrice;
        return l;
    }

    // One request of one or more lines; returns its number ("PTC" + the first line's key).
    QString request(int encounter, const std::vector<RequestLine>& lines, const QDateTime& requested, const QString& priority,
                    const QString& status, const QString& processBy, const QDateTime& processed, bool cash = false,
                    const QString& remarks = QString())
    {
        const Encounter& e = d.encounters[size_t(encounter)];
        const Patient& p = d.patientOf(e);
        // Encounters without a room are filed under station "OPD".
        const QString station = e.room ? e.room->station : QStringLiteral("OPD");
        // An encounter with no doctor falls back to the default physiatrist, who is written as
        // DoctorID and also named in DoctorName.
        const QString doctorId = e.doctor.isEmpty() ? QString::fromLatin1(cases::DefaultPhysiatrist) : e.doctor;
        QString number;
        for (const RequestLine& l : lines) {
            // Every line takes its own COMM number as CommID. The request number comes from the
            // first line's number only, so all lines of one request share it.
            const long long id = d.take(QStringLiteral("station"), QStringLiteral("COMM"));
            if (number.isEmpty())
                number = QStringLiteral("PTC") + QString::number(id);
            const bool stockLine = l.stock >= 0;
            const QVariant location = stockLine ? QVariant(d.items[size_t(l.stock)].location()) : nullText();
            // Amount is price times quantity. WithItems is "N" only for "MD" lines. For stock
            // lines SearchInventory is 1 and the item's location fills both LocationID and
            // InvCode; for other lines both are Null.
            comm.add({id, number, e.idNum, p.hospNum, l.revenue, l.item, l.description, qty(l.quantity), money(l.price),
                      money(multiply(l.price, l.quantity)), l.revenue == QLatin1String("MD") ? QStringLiteral("N") : QStringLiteral("Y"),
                      l.openPrice ? QStringLiteral("Y") : QStringLiteral("N"), stockLine ? 1 : 0, location, location,
                      station, e.roomId(), requested, QString::fromLatin1(rnd.pick(kNurses)), doctorId, d.doctor(doctorId).name(),
                      priority, textOrNull(remarks), cash ? 1 : 0, status, textOrNull(processBy), when(processed)});
        }
        return number;
    }

    // Writes one free-typed request numbered "MR" plus the next MANUALREQ number.
    void freeTyped(int encounter, const QString& text, const QDateTime& at, const QString& status, const QString& by,
                   const QDateTime& done, const QString& reason = QString())
    {
        const Encounter& e = d.encounters[size_t(encounter)];
        // For status "R", `by` and `done` go to RevokeBy and RevokeDate and the Process columns
        // stay empty. For any other status they fill ProcessBy and ProcessDate instead.
        const bool revoked = status == QLatin1String("R");
        typed.add({QStringLiteral("MR") + QString::number(d.take(QStringLiteral("station"), QStringLiteral("MANUALREQ"))),
                   e.idNum, text, e.doctor.isEmpty() ? QString::fromLatin1(cases::DefaultPhysiatrist) : e.doctor, at,
                   QString::fromLatin1(rnd.pick(kNurses)), e.room ? e.room->station : QStringLiteral("OPD"), status,
                   revoked ? nullText() : textOrNull(by), revoked ? when(QDateTime()) : when(done),
                   revoked ? textOrNull(by) : nullText(), revoked ? when(done) : when(QDateTime()), textOrNull(reason)});
    }

    // Called once, after both builders have added all their rows.
    void finish()
    {
        comm.finish();
        referral.finish();
        typed.finish();
    }

    Demo& d;
    Random rnd;
    Inserter comm, referral, typed;
};

// Writes the hand-made cases that the named demo encounters rely on.
void buildFixed(WardRequests& w)
{
    Demo& d = w.d;
    const QDate t = d.today;
    auto enc = [&](const char* id) { return d.encounter(QString::fromLatin1(id)); };
    // Returns a copy of the encounter, found by its case code.
    auto e = [&](const char* id) -> Encounter { return d.encounters[size_t(enc(id))]; };
    // An empty status marks a coded request as still pending.
    const QString pending = QStringLiteral("");
    const QString routine = QStringLiteral("ROUTINE");
    const QString stat = QStringLiteral("STAT");

    // Charged: the requests behind the three request-mode slips.
    for (int s = 0; s < d.fixedSlips; ++s) {
        const ChargeSlipPlan& slip = d.slips[size_t(s)];
        // Only slips of source "R" came from a ward request.
        if (slip.source != QLatin1String("R"))
            continue;
        std::vector<RequestLine> lines;
        for (int li : slip.lines)
            lines.push_back(w.fromCharge(d.lines[size_t(li)]));
        // The request is dated two hours before its slip and is marked charged ("X") by the slip's
        // user at the slip's time.
        w.request(slip.encounter, lines, slip.at.addSecs(-2 * 3600), routine, QStringLiteral("X"), slip.user, slip.at);
    }

    // Pending: two STAT, one with a stock line, one with a professional fee.
    w.request(enc(cases::NoticeWithPending), {w.exam(e(cases::NoticeWithPending), QStringLiteral("1002"))},
              at(t, 7, 45), routine, pending, QString(), QDateTime());
    w.request(enc(cases::OpenWardA), {w.exam(e(cases::OpenWardA), QStringLiteral("1009"))}, at(t, 8, 5), stat, pending,
              QString(), QDateTime(), false, QStringLiteral("Post-op day 1, please start early ambulation."));
    w.request(enc(cases::OpenIcu),
              {w.exam(e(cases::OpenIcu), QStringLiteral("1011")),
               w.fee(QString::fromLatin1(cases::DefaultPhysiatrist), whole(500))},
              at(t, 8, 30), stat, pending, QString(), QDateTime());
    w.request(enc(cases::OpenWardB),
              {w.exam(e(cases::OpenWardB), QStringLiteral("1005")), w.stock(e(cases::OpenWardB), QStringLiteral("SUP005"), units(2))},
              at(t, 9, 10), routine, pending, QString(), QDateTime());
    w.request(enc(cases::OpenNur), {w.exam(e(cases::OpenNur), QStringLiteral("1007"))}, at(t, 9, 40), routine, pending,
              QString(), QDateTime());
    w.request(enc(cases::OpenHmo), {w.exam(e(cases::OpenHmo), QStringLiteral("1025"))}, at(t, 10, 20), routine, pending,
              QString(), QDateTime());

    // Revoked by the department, and one accepted as a referral.
    const QString revoked = w.request(enc(cases::OpenWardG), {w.exam(e(cases::OpenWardG), QStringLiteral("1003"))},
                                      at(t.addDays(-1), 11, 0), routine, QStringLiteral("R"),
                                      QString::fromLatin1(cases::ChiefTherapist), at(t.addDays(-1), 11, 45));
    // The audit line takes the same time and user as the revocation, and quotes the returned
    // request number.
    d.audit.push_back({at(t.addDays(-1), 11, 45), QString::fromLatin1(cases::ChiefTherapist),
                       QStringLiteral("Cancel Request : %1").arg(revoked)});
    // One time shared by the accepted request and its referral row, so the two records agree.
    const QDateTime accepted = at(t.addDays(-1), 14, 10);
    const QString referred = w.request(enc(cases::OpenWardE), {w.exam(e(cases::OpenWardE), QStringLiteral("1025"))},
                                       at(t.addDays(-1), 13, 30), routine, QStringLiteral("A"),
                                       QString::fromLatin1(cases::StaffTherapist), accepted, false,
                                       QStringLiteral("Referral for evaluation"));
    // The referral row is keyed by the same request number, linking it to the accepted coded
    // request.
    w.referral.add({referred, e(cases::OpenWardE).idNum, d.patientOf(e(cases::OpenWardE)).hospNum,
                    QString::fromLatin1(cases::StaffTherapist), accepted});

    // Cash communications: four lines under three references (an admission,
    // a visit and a registered walk-in).
    w.request(enc(cases::CashBasis),
              {w.exam(e(cases::CashBasis), QStringLiteral("1001")), w.exam(e(cases::CashBasis), QStringLiteral("1002"))},
              at(t, 10, 0), routine, pending, QString(), QDateTime(), true);
    w.request(enc(cases::PersonalVisit), {w.exam(e(cases::PersonalVisit), QStringLiteral("1009"))}, at(t, 10, 40), routine,
              pending, QString(), QDateTime(), true);
    // The walk-in exam is requested with a quantity of two, so its Amount is twice its price.
    w.request(enc(cases::WalkIn), {w.exam(e(cases::WalkIn), QStringLiteral("1010"), 2)}, at(t, 11, 15), routine, pending,
              QString(), QDateTime(), true);

    // Free-typed requests: three pending (one for a visit), two processed, one revoked.
    const QString chief = QString::fromLatin1(cases::ChiefTherapist);
    const QString staff = QString::fromLatin1(cases::StaffTherapist);
    w.freeTyped(enc(cases::OpenWardA), QStringLiteral("Please evaluate for ambulation training."), at(t, 8, 0),
                QStringLiteral("P"), QString(), QDateTime());
    w.freeTyped(enc(cases::OpenPicu), QStringLiteral("Chest physiotherapy twice a day, patient's mother will assist."),
                at(t, 9, 0), QStringLiteral("P"), QString(), QDateTime());
    w.freeTyped(enc(cases::CompanyVisit), QStringLiteral("Kindly see the patient for TENS before discharge from the clinic."),
                at(t, 9, 20), QStringLiteral("P"), QString(), QDateTime());
    w.freeTyped(enc(cases::OpenWardC), QStringLiteral("Range of motion exercises, both knees."), at(t.addDays(-1), 7, 30),
                QStringLiteral("X"), staff, at(t.addDays(-1), 8, 35));
    w.freeTyped(enc(cases::OpenIcu), QStringLiteral("Positioning every two hours; teach the relatives."),
                at(t.addDays(-2), 13, 0), QStringLiteral("X"), staff, at(t.addDays(-2), 13, 50));
    // Revoked free-typed request: the chief therapist goes to RevokeBy, together with the reason.
    w.freeTyped(enc(cases::OpenWardD), QStringLiteral("Gait training."), at(t.addDays(-1), 9, 0), QStringLiteral("R"), chief,
                at(t.addDays(-1), 9, 40), QStringLiteral("Already requested as a coded request."));
}

// Adds random ward requests in proportion to d.scale, on generated encounters and slips only.
void buildGenerated(WardRequests& w)
{
    Demo& d = w.d;
    // With scale 0 no generated requests are written at all.
    if (d.scale == 0)
        return;
    Random& rnd = w.rnd;
    // Charged requests: the request-mode slips.
    for (size_t s = size_t(d.fixedSlips); s < d.slips.size(); ++s) {
        const ChargeSlipPlan& slip = d.slips[s];
        if (slip.source != QLatin1String("R"))
            continue;
        std::vector<RequestLine> lines;
        for (int li : slip.lines)
            lines.push_back(w.fromCharge(d.lines[size_t(li)]));
        // The request falls 1 to 6 whole hours before its slip; about one in ten is STAT.
        const QDateTime requested = slip.at.addSecs(-rnd.between(1, 6) * 3600);
        w.request(slip.encounter, lines, requested, rnd.percent(10) ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"),
                  QStringLiteral("X"), slip.user, slip.at);
    }
    // Generated admissions split by whether they are still open, since pending requests go on open
    // stays and revoked ones on closed stays.
    RecordFile<qint32> open, closed;
    for (int i = d.fixedEncounters; i < int(d.encounters.size()); ++i) {
        const Encounter& e = d.encounters[size_t(i)];
        if (e.kind != Kind::Admission)
            continue;
        (e.isOpen() ? open : closed).push_back(i);
    }
    const QString chief = QString::fromLatin1(cases::ChiefTherapist);
    const QString staff = QString::fromLatin1(cases::StaffTherapist);
    // Only chargeable exams with a fixed price are drawn, so generated lines never set OpenPrice.
    std::vector<int> exams;
    for (size_t i = 0; i < d.exams.size(); ++i)
        if (d.exams[i].chargeable() && d.exams[i].fixedPrice)
            exams.push_back(int(i));
    // Each unit of scale adds up to 3 pending requests, 2 revoked requests and 20 free-typed
    // requests. Encounters are drawn with replacement, so one can receive several.
    for (int unit = 0; unit < d.scale; ++unit) {
        d.progress("ward requests", unit, d.scale);
        // A few still pending on open admissions, a few revoked on past ones.
        for (int k = 0; k < 3 && !open.empty(); ++k) {
            const int i = open[size_t(rnd.below(int(open.size())))];
            const Encounter& e = d.encounters[size_t(i)];
            const RequestLine line = w.exam(e, d.exams[size_t(rnd.pick(exams))].id);
            // The later of admission and one day ago caps the time. For example, with an admission
            // three days old and now at 12:00, a draw of 5 hours gives min(07:00, yesterday
            // 12:00), which is yesterday 12:00.
            const QDateTime requested = std::min(d.now.addSecs(-rnd.between(1, 8) * 3600), std::max(e.admitted, d.now.addDays(-1)));
            w.request(i, {line}, requested, rnd.percent(20) ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"),
                      QStringLiteral(""), QString(), QDateTime());
        }
        for (int k = 0; k < 2 && !closed.empty(); ++k) {
            const int i = closed[size_t(rnd.below(int(closed.size())))];
            const Encounter& e = d.encounters[size_t(i)];
            const QDateTime at = e.admitted.addSecs(rnd.between(1, 20) * 3600);
            const QString number = w.request(i, {w.exam(e, d.exams[size_t(rnd.pick(exams))].id)}, at,
                                             QStringLiteral("ROUTINE"), QStringLiteral("R"), chief, at.addSecs(3600));
            // As with the fixed case, a revocation is logged in the audit at the same time and by
            // the same user.
            d.audit.push_back({at.addSecs(3600), chief, QStringLiteral("Cancel Request : %1").arg(number)});
        }
        for (int k = 0; k < 20 && !closed.empty(); ++k) {
            const int i = closed[size_t(rnd.below(int(closed.size())))];
            const Encounter& e = d.encounters[size_t(i)];
            const QDateTime at = e.admitted.addSecs(rnd.between(1, 20) * 3600);
            // The first three free-typed requests of each unit are revoked 90 minutes after being
            // requested; the rest are processed by the staff therapist an hour after.
            if (k < 3)
                w.freeTyped(i, QStringLiteral("Please see the patient."), at, QStringLiteral("R"), chief, at.addSecs(5400),
                            QStringLiteral("Patient was transferred."));
            else
                w.freeTyped(i, QStringLiteral("Evaluate and treat."), at, QStringLiteral("X"), staff, at.addSecs(3600));
        }
    }
}

} // namespace

// The fixed cases are written before the generated ones, and finish runs last, after every row has
// been added.
void BuildWardRequests(Demo& d)
{
    WardRequests w(d);
    buildFixed(w);
    buildGenerated(w);
    w.finish();
}

} // namespace his::db::demo::detail
