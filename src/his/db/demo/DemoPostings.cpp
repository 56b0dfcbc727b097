// PT postings: slips and their lines as the posting procedures leave them
// (the PT logbook, the charge ledger, the stock card for stock rows,
// reversals of cancelled lines, the receivable summary of late charges).
// Slips are planned first; results and ward requests then mark their
// lines; WritePostings writes everything.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

#include <algorithm>

namespace his::db::demo::detail {

namespace {

// kPT is the revenue code of every exam line and the PostingDept of reversal rows. kMD marks
// professional-fee lines, whose item is a doctor id; WritePostings tells the two apart by this
// code.
const QString kPT = QStringLiteral("PT");
const QString kMD = QStringLiteral("MD");

// Appends slips and lines to the Demo it holds and returns their indices into d.slips and d.lines.
// Each new line is registered with its slip, so a slip's lines list stays in posting order. The
// Demo must outlive the maker.
class SlipMaker {
public:
    explicit SlipMaker(Demo& d) : d(d) {}

    // Returns the new slip's index. The doctor comes from the encounter and falls back to the
    // default physiatrist when the encounter has none. The encounter argument is an index into
    // d.encounters and must be in range.
    int slip(int encounter, const QDateTime& when, const QString& user, const QString& source, const QString& number,
             const QString& therapist, const QString& referring)
    {
        ChargeSlipPlan s;
        s.number = number;
        s.encounter = encounter;
        s.at = when;
        s.user = user;
        s.source = source;
        s.therapist = therapist;
        s.referringDoctor = referring;
        const Encounter& e = d.encounters[size_t(encounter)];
        s.doctor = e.doctor.isEmpty() ? QString::fromLatin1(cases::DefaultPhysiatrist) : e.doctor;
        d.slips.push_back(s);
        return int(d.slips.size()) - 1;
    }

    // Uses the typed price when one is given and the price list rule (priceOf for this encounter)
    // otherwise, then multiplies it by the quantity in whole units. For example, quantity 3 at 400
    // gives an amount of 1200. The exam index is kept on the line.
    int exam(int slip, const QString& id, int quantity = 1, std::optional<Money> typed = {})
    {
        const int x = d.examIndex(id);
        const Encounter& e = d.encounters[size_t(d.slips[size_t(slip)].encounter)];
        const Money price = typed ? *typed : d.priceOf(d.exams[size_t(x)], e);
        ChargeLine l = line(slip, kPT, id, d.exams[size_t(x)].name, units(quantity), multiply(price, units(quantity)));
        l.exam = x;
        return push(l);
    }

    // A fee line has revenue MD and the doctor id as its item. Its quantity is one unit and its
    // amount is taken as given, without any price list lookup.
    int fee(int slip, const QString& doctorId, Money amount)
    {
        return push(line(slip, kMD, doctorId, QStringLiteral("PROFESSIONAL FEE - ") + d.doctor(doctorId).name(), units(1),
                         amount));
    }

    // An encounter of kind Admission pays the item's priceIn; every other kind pays priceOut. The
    // line records the item index in stock, which WritePostings uses to count stock lines and to
    // write stock-card movements for reversals.
    int stock(int slip, const QString& itemId, Quantity quantity)
    {
        const int k = d.itemIndex(itemId);
        const StockItem& it = d.items[size_t(k)];
        const bool admitted = d.encounters[size_t(d.slips[size_t(slip)].encounter)].kind == Kind::Admission;
        ChargeLine l = line(slip, it.revenue(), it.id, it.name, quantity, multiply(admitted ? it.priceIn : it.priceOut, quantity));
        l.stock = k;
        return push(l);
    }

private:
    // Takes the next request number from d on every call, so request numbers rise in the order
    // lines are made. WritePostings derives ledger ids from this order. PlanPostings later
    // overwrites resultStatus with "R" on cancelled lines.
    ChargeLine line(int slip, const QString& revenue, const QString& item, const QString& description, Quantity q, Money a)
    {
        ChargeLine l;
        l.slip = slip;
        l.requestNum = d.takeRequestNum();
        l.revenue = revenue;
        l.item = item;
        l.description = description;
        l.quantity = q;
        l.amount = a;
        // A request charged from a ward request is created already processed.
        l.resultStatus = d.slips[size_t(slip)].source == QLatin1String("R") ? QStringLiteral("X") : QStringLiteral("");
        l.result = QStringLiteral("");
        return l;
    }

    // Lines are stored by value. The index returned is the only handle callers have for changing a
    // line later, through d.lines.set.
    int push(const ChargeLine& l)
    {
        d.lines.push_back(l);
        const int i = int(d.lines.size()) - 1;
        d.slips.addLine(size_t(l.slip), i);
        return i;
    }

    Demo& d;
};

// Posts the hand-made slips for the named cases, with times counted back from d.today. Therapists
// are read at indices 0 to 5, so activeTherapistTexts must return at least six entries. The number
// of slips made here is stored in d.fixedSlips at the end.
void planFixed(Demo& d, SlipMaker& m)
{
    const QDate t = d.today;
    const QStringList therapists = d.activeTherapistTexts();
    const QString chief = QString::fromLatin1(cases::ChiefTherapist);
    const QString staff = QString::fromLatin1(cases::StaffTherapist);
    const QString clerk = QString::fromLatin1(cases::ChargeClerk);
    const QString physiatrist = QString::fromLatin1(cases::DefaultPhysiatrist);
    const QString second = QString::fromLatin1(cases::SecondPhysiatrist);
    // Turns a case id from DemoCases.h into its encounter index.
    auto enc = [&](const char* id) { return d.encounter(QString::fromLatin1(id)); };

    // Direct mode from the chart window.
    int s = m.slip(enc(cases::OpenWardA), at(t.addDays(-2), 9, 10), staff, QStringLiteral("D"), d.takeChartSlip(),
                   therapists[0], physiatrist);
    m.exam(s, QStringLiteral("1001"));
    m.exam(s, QStringLiteral("1002"));
    m.exam(s, QStringLiteral("1019"));
    m.fee(s, physiatrist, whole(500));

    s = m.slip(enc(cases::OpenWardB), at(t.addDays(-2), 10, 5), clerk, QStringLiteral("D"), d.takeChartSlip(), therapists[1],
               physiatrist);
    m.exam(s, QStringLiteral("1003"));
    m.exam(s, QStringLiteral("1021"), 3); // three modality treatments ordered
    m.stock(s, QStringLiteral("SUP001"), units(2));
    m.stock(s, QStringLiteral("MED001"), units(10));

    s = m.slip(enc(cases::OpenHmo), at(t.addDays(-2), 11, 20), staff, QStringLiteral("D"), d.takeChartSlip(), therapists[2],
               physiatrist);
    m.exam(s, QStringLiteral("1004"));
    m.exam(s, QStringLiteral("1023"));
    m.stock(s, QStringLiteral("MED002"), Quantity::fromUnits(6500)); // 6.5 tablets

    s = m.slip(enc(cases::OpenIcu), at(t.addDays(-2), 14, 0), chief, QStringLiteral("D"), d.takeChartSlip(), therapists[3],
               second);
    m.exam(s, QStringLiteral("1005"));
    // The index is kept so this line can be marked cancelled once all three lines of the slip
    // exist.
    const int cancelled = m.exam(s, QStringLiteral("1006"));
    m.stock(s, QStringLiteral("SUP003"), units(1));
    // Lines are copied out, changed and written back with set. Editing the copy alone would change
    // nothing. A cancelled line later gets result status "R" and a reversal row.
    ChargeLine cancelledLine = d.lines[size_t(cancelled)];
    cancelledLine.cancelledAt = at(t.addDays(-1), 9, 0);
    cancelledLine.cancelledBy = chief;
    d.lines.set(size_t(cancelled), cancelledLine);

    // A package posted by the ward: its lines wait in the nursing logbook for the slip to be printed.
    s = m.slip(enc(cases::OpenWardF), at(t.addDays(-2), 16, 0), chief, QStringLiteral("P"), d.takeChartSlip(), QString(),
               QString());
    m.exam(s, QStringLiteral("1014"));
    m.exam(s, QStringLiteral("1015"));

    // Request mode: the three charged ward requests.
    s = m.slip(enc(cases::OpenWardC), at(t.addDays(-1), 8, 40), staff, QStringLiteral("R"), d.takeChartSlip(), therapists[0],
               physiatrist);
    m.exam(s, QStringLiteral("1007"));
    m.exam(s, QStringLiteral("1001"));
    m.fee(s, second, whole(600));
    s = m.slip(enc(cases::OpenPicu), at(t.addDays(-1), 9, 30), staff, QStringLiteral("R"), d.takeChartSlip(), therapists[4],
               second);
    m.exam(s, QStringLiteral("1008"));
    m.exam(s, QStringLiteral("1022"), 1);
    s = m.slip(enc(cases::OpenWardD), at(t.addDays(-1), 10, 15), clerk, QStringLiteral("R"), d.takeChartSlip(), therapists[1],
               physiatrist);
    m.exam(s, QStringLiteral("1009"));
    m.exam(s, QStringLiteral("1020"));

    // A late charge to a billed account, through the receivable entry.
    s = m.slip(enc(cases::BilledLateCharges), at(t.addDays(-1), 13, 0), chief, QStringLiteral("L"), d.takeReceivableSlip(),
               therapists[2], physiatrist);
    m.exam(s, QStringLiteral("1010"));
    m.stock(s, QStringLiteral("SUP004"), units(1));

    // One slip numbered in the tax-registration series (the switch was on that day).
    s = m.slip(enc(cases::OpenWardE), at(t.addDays(-1), 15, 0), clerk, QStringLiteral("D"), d.takeTaxSlip(true), therapists[5],
               physiatrist);
    m.exam(s, QStringLiteral("1011"));
    m.exam(s, QStringLiteral("1025"));
    m.exam(s, QStringLiteral("1024"));

    // The printed package.
    s = m.slip(enc(cases::OpenWardG), at(t.addDays(-1), 16, 30), chief, QStringLiteral("P"), d.takeChartSlip(), QString(),
               QString());
    m.exam(s, QStringLiteral("1009"));

    // Out-patients.
    s = m.slip(enc(cases::CompanyVisit), at(t, 9, 0), staff, QStringLiteral("D"), d.takeChartSlip(), therapists[3], physiatrist);
    m.exam(s, QStringLiteral("1012"));
    // The open-price exam bypasses priceOf: the typed 450 becomes the line price.
    m.exam(s, QString::fromLatin1(cases::OpenPriceExam), 1, whole(450)); // typed over the list price
    m.fee(s, physiatrist, whole(400));
    s = m.slip(enc(cases::ErHmoVisit), at(t, 10, 30), staff, QStringLiteral("D"), d.takeChartSlip(), therapists[4], second);
    m.exam(s, QStringLiteral("1013"));
    m.exam(s, QStringLiteral("1023"));

    // Check-box results still to record: soft goods, three modality treatments, a gym sheet.
    s = m.slip(enc(cases::ResultsToRecord), at(t, 11, 15), staff, QStringLiteral("D"), d.takeChartSlip(), therapists[2],
               physiatrist);
    m.exam(s, QString::fromLatin1(cases::SoftGoodsExam));
    m.exam(s, QString::fromLatin1(cases::ModalitiesExam), 3);
    m.exam(s, QString::fromLatin1(cases::GymExam));
    // Marks where the fixed slips end; the generated slips follow.
    d.fixedSlips = int(d.slips.size());
}

// A generated slip before it gets its numbers (slips are numbered in time order).
struct PlannedSlip {
    qint64 at;
    qint32 encounter;
    qint8 lines, user;
    char source; // D, R or L
};

// Adds a random offset drawn with rnd.below from the span. The span is capped at 2,000,000,000
// seconds so it fits an int. A span of a minute or less, including a negative one, returns from
// unchanged; for example, from 10:00:00 to 10:00:30 gives 10:00:00.
QDateTime between(Random& rnd, const QDateTime& from, const QDateTime& to)
{
    const qint64 span = from.secsTo(to);
    return span <= 60 ? from : from.addSecs(rnd.below(int(std::min<qint64>(span, 2000000000))));
}

// Draws slips for the generated encounters from random stream 21 until about 3000 lines per unit
// of scale are planned. The plan is sorted by time and then turned into slips, so slip and request
// numbers rise with the slip time. Scale 0 posts nothing.
void planGenerated(Demo& d, SlipMaker& m)
{
    if (d.scale == 0)
        return;
    Random rnd = d.random(21);
    RecordFile<qint32> eligible;
    for (int i = d.fixedEncounters; i < int(d.encounters.size()); ++i) {
        const Encounter& e = d.encounters[size_t(i)];
        // Cash-basis admissions and personal-account visits go through the cash assessment.
        if (e.kind == Kind::WalkIn || e.cashBasis || (e.kind == Kind::Visit && e.personal))
            continue;
        // Charges fall inside the stay, at least half an hour from either end.
        if (e.admitted.secsTo(e.chargeableUntil(d.now)) < 3600)
            continue;
        eligible.push_back(i);
    }
    if (eligible.empty())
        return;

    // The target counts lines, not slips. The last slip can overshoot it by up to three lines;
    // with scale 2 the loop stops once at least 6000 lines are planned.
    const long long target = 3000LL * d.scale;
    RecordFile<PlannedSlip> queue;
    long long planned = 0;
    while (planned < target) {
        PlannedSlip s{};
        s.encounter = eligible[rnd.below(int(eligible.size()))];
        const Encounter& e = d.encounters[size_t(s.encounter)];
        s.lines = qint8(rnd.between(1, 4));
        s.user = qint8(rnd.below(10));
        // The late-charge draw happens only when the encounter is billed, has late charges, and
        // was billed more than two hours before now. Because the && chain short-circuits,
        // reordering these tests would change which random numbers are consumed and so all later
        // data.
        const bool late = e.billed.isValid() && e.lateCharges != 0 && e.billed.secsTo(d.now) > 2 * 3600 && rnd.percent(3);
        if (late) {
            s.source = 'L';
            // A late slip falls between an hour after billing and 20 days after it, but no later
            // than now.
            s.at = toSeconds(between(rnd, e.billed.addSecs(3600), std::min(e.billed.addDays(20), d.now)));
        } else {
            // About 2% of ordinary slips come from ward requests ("R"); the rest are direct. Their
            // time lies inside the chargeable stay with 30 minutes kept clear at each end.
            s.source = rnd.percent(2) ? 'R' : 'D';
            s.at = toSeconds(between(rnd, e.admitted.addSecs(1800), e.chargeableUntil(d.now).addSecs(-1800)));
        }
        queue.push_back(s);
        planned += s.lines;
        // Reports progress once every 65536 planned slips.
        if ((queue.size() & 0xFFFF) == 0)
            d.progress("charge slips planned", planned, target);
    }
    SortRecords(queue, [](const PlannedSlip& a, const PlannedSlip& b) { return a.at < b.at; }, d.batch());

    const QStringList therapists = d.activeTherapistTexts();
    // p.user values 0 to 2 pick the chief therapist, 3 to 6 the staff therapist, and the rest the
    // charge clerk, as mapped in the slip call below.
    const QString users[] = {QString::fromLatin1(cases::ChiefTherapist), QString::fromLatin1(cases::StaffTherapist),
                             QString::fromLatin1(cases::ChargeClerk)};
    std::vector<int> chargeable;
    for (size_t i = 0; i < d.exams.size(); ++i)
        if (d.exams[i].chargeable())
            chargeable.push_back(int(i));
    // Items with an on-hand case are left out so their special on-hand figures are never disturbed
    // by generated movements.
    std::vector<int> stock;
    for (size_t i = 0; i < d.items.size(); ++i)
        if (!d.items[i].onHandCase)
            stock.push_back(int(i));
    const QString physiatrists[] = {QString::fromLatin1(cases::DefaultPhysiatrist), QString::fromLatin1(cases::SecondPhysiatrist)};

    long long posted = 0;
    for (qint64 q = 0; q < queue.size(); ++q) {
        const PlannedSlip p = queue[q];
        posted += p.lines;
        if ((q & 0xFFFF) == 0xFFFF)
            d.progress("charge slips posted", posted, target);
        const Encounter& e = d.encounters[size_t(p.encounter)];
        // Late slips draw from the receivable series; all other sources draw from the chart
        // series.
        const QString number = p.source == 'L' ? d.takeReceivableSlip() : d.takeChartSlip();
        const QString& therapist = therapists[rnd.below(int(therapists.size()))];
        const QString& referring = physiatrists[rnd.below(2)];
        const int s = m.slip(p.encounter, fromSeconds(p.at), users[p.user < 3 ? 0 : p.user < 7 ? 1 : 2],
                             QString(QLatin1Char(p.source)), number, therapist, referring);
        std::vector<int> used;
        bool feeDone = false;
        // Draws 0 to 99 for each line. Below 80 tries an exam. 80 to 87 posts a fee, at most once
        // per slip. Any other draw, including a second fee draw, posts a stock item.
        for (int k = 0; k < p.lines; ++k) {
            const int kind = rnd.below(100);
            if (kind < 80) {
                const int x = chargeable[size_t(rnd.below(int(chargeable.size())))];
                const PTExam& ex = d.exams[size_t(x)];
                // An exam already on this slip, or one with no price for this patient, falls
                // through to the stock branch instead of being skipped.
                if (std::find(used.begin(), used.end(), x) == used.end() && d.priceOf(ex, e) > Money()) {
                    used.push_back(x);
                    // Exams with form "M" take 1 to 5 treatments; all others take one.
                    const int q = ex.form == QLatin1String("M") ? rnd.between(1, 5) : 1;
                    if (ex.fixedPrice)
                        m.exam(s, ex.id, q);
                    else
                        m.exam(s, ex.id, q, whole(100 * rnd.between(3, 9)));
                    continue;
                }
            } else if (kind < 88 && !feeDone) {
                feeDone = true;
                const QString& doctor = physiatrists[rnd.below(2)];
                m.fee(s, doctor, whole(50 * rnd.between(6, 16)));
                continue;
            }
            // A supply or a medicine (also when the exam drawn had no price for this patient).
            const StockItem& it = d.items[size_t(stock[size_t(rnd.below(int(stock.size())))])];
            // Medicines take 1 to 20 units and supplies 1 to 3.
            m.stock(s, it.id, it.medicine ? units(rnd.between(1, 20)) : units(rnd.between(1, 3)));
        }
        // About one charge in fifty is cancelled from the list of charges within two days.
        for (int li : d.slips[size_t(s)].lines) {
            if (rnd.percent(2)) {
                ChargeLine l = d.lines[size_t(li)];
                // The cancellation time is 10 minutes to 48 hours after the slip, capped at now so
                // no cancellation lies in the future.
                l.cancelledAt = std::min(fromSeconds(p.at).addSecs(rnd.between(600, 48 * 3600)), d.now);
                l.cancelledBy = rnd.percent(70) ? QString::fromLatin1(cases::ChiefTherapist) : QString::fromLatin1(cases::ChargeClerk);
                d.lines.set(size_t(li), l);
            }
        }
    }
}

} // namespace

// The fixed plan runs first, so the case slips and lines hold the lowest indices and request
// numbers. Cancelled lines are marked "R" only after both plans, because both plans cancel lines.
void PlanPostings(Demo& d)
{
    SlipMaker m(d);
    planFixed(d, m);
    planGenerated(d, m);
    for (size_t i = 0; i < d.lines.size(); ++i) {
        ChargeLine l = d.lines[i];
        if (l.cancelledAt.isValid()) {
            l.resultStatus = QStringLiteral("R");
            d.lines.set(i, l);
        }
    }
}

// Writes one logbook row per line, slip by slip, then lets SQL copy those rows into the charge
// ledger and the stock card. It then writes a reversal for each cancelled line, the on-hand counts
// and the late-charge summary. d.audit and the id series are updated along the way.
void WritePostings(Demo& d)
{
    Connection& c = d.conn;
    const QString billing = QStringLiteral("billing");
    const QString inventory = QStringLiteral("inventory");

    // Ledger rows are numbered as the lines were posted: one charge per request number.
    const long long firstLabnum = d.lines.empty() ? 0 : d.lines[0].requestNum.mid(2).toLongLong();
    // try_emplace keeps an existing series value and starts a missing series at 1.
    const long long firstCharge = d.series.try_emplace(billing + QStringLiteral(".CHARGE"), 1).first->second;
    // Line i's charge is firstCharge + i.
    d.series[billing + QStringLiteral(".CHARGE")] = firstCharge + (long long)d.lines.size();

    Inserter logbook(c, QStringLiteral("clinical_area.tbptlogbook"),
                     {QStringLiteral("requestnum"), QStringLiteral("refnum"), QStringLiteral("ptexamid"),
                      QStringLiteral("RevenueID"), QStringLiteral("Description"), QStringLiteral("HospNum"),
                      QStringLiteral("IdNum"), QStringLiteral("PatientType"), QStringLiteral("Quantity"),
                      QStringLiteral("Amount"), QStringLiteral("TransDate"), QStringLiteral("UserID"),
                      QStringLiteral("DoctorID"), QStringLiteral("Therapist"), QStringLiteral("ReferringDocID"),
                      QStringLiteral("RoomID"), QStringLiteral("Source"), QStringLiteral("ResultStatus"),
                      QStringLiteral("result"), QStringLiteral("ResultDate")});
    // Each encounter's late charges, by its index: how many, their amount, the last one's time.
    struct Late {
        qint64 count, amount, last;
    };
    RecordFile<Late> late;
    for (size_t i = 0; i < d.encounters.size(); ++i)
        late.push_back({0, 0, kNoMoment});
    long long stockLines = 0;
    // Slips are walked in index order, and each slip's lines were pushed right after it. The
    // logbook rows therefore come out in line order, which the ChargeID mapping relies on.
    for (size_t si = 0; si < d.slips.size(); ++si) {
        if ((si & 0xFFFF) == 0xFFFF)
            d.progress("charge slips written", qint64(si), qint64(d.slips.size()));
        const ChargeSlipPlan s = d.slips[si];
        const Encounter& e = d.encounters[size_t(s.encounter)];
        const Patient p = d.patientOf(e);
        for (int li : s.lines) {
            const ChargeLine& l = d.lines[size_t(li)];
            logbook.add({l.requestNum, s.number, l.item, l.revenue, l.description, p.hospNum, e.idNum, e.patientType(),
                         qty(l.quantity), money(l.amount), s.at, s.user, s.doctor, textOrNull(s.therapist),
                         textOrNull(s.referringDoctor), e.roomId(), s.source, l.resultStatus, l.result, when(l.resultDate)});
            if (l.stock >= 0)
                ++stockLines;
            // The count includes lines that are cancelled later; the reversal loop below only
            // takes back their amount.
            if (s.source == QLatin1String("L")) {
                Late x = late[s.encounter];
                ++x.count;
                x.amount += l.amount.units();
                x.last = std::max(x.last, toSeconds(s.at));
                late.set(s.encounter, x);
            }
        }
        // Ward packages ("P") leave no "Save Charges" audit entry.
        if (s.source != QLatin1String("P"))
            d.audit.push_back({s.at, s.user, QStringLiteral("Save Charges for Patient: %1 - %2; Slip %3")
                                                 .arg(p.hospNum, p.name(), s.number)});
    }
    logbook.finish();

    // Each charge's ledger row and (for a stock line) its stock movement hold the logbook row's
    // values: SQL copies them rather than binding every value twice. The codes written here
    // are those of a posting: "D" a charge, "O" out to the patient, "PRN" the dosage text.
    c.exec(QStringLiteral(
               "INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, "
               "Description, Quantity, Amount, TransType, ChargeSlip, RequestNum, TransDate, UserID, RoomID, DoctorID, "
               "DoctorName, PostingDept, Source, ARCode, ReversalOf) "
               "SELECT CAST(SUBSTR(l.requestnum, 3) AS BIGINT) - ?, l.HospNum, l.IdNum, l.PatientType, l.RevenueID, "
               "l.ptexamid, l.Description, l.Quantity, l.Amount, 'D', l.refnum, l.requestnum, l.TransDate, l.UserID, "
               "l.RoomID, doc.DoctorID, 'DR. ' || doc.FirstName || ' ' || doc.LastName, 'PT', l.Source, NULL, NULL "
               "FROM clinical_area.tbptlogbook l LEFT JOIN build_file.tbCoDoctor doc "
               "ON doc.DoctorID = CASE WHEN l.RevenueID = 'MD' THEN l.ptexamid ELSE l.DoctorID END"),
           {firstLabnum - firstCharge});
    // Movement ids run from firstMovement in request-number order. Only rows whose revenue code
    // has a non-empty StockCardRevenueID are copied; in BuildPriceLists those codes are CS and PH.
    const long long firstMovement = d.series.try_emplace(inventory + QStringLiteral(".STOCKCARD"), 1).first->second;
    c.exec(QStringLiteral(
               "INSERT INTO inventory.tbStockCard (MovementID, HospNum, IdNum, ItemID, MoveDate, RefNum, Quantity, "
               "Amount, UserID, DosageText, LocationID, RoomID, InventoryCode, MoveKind) "
               "SELECT ? - 1 + ROW_NUMBER() OVER (ORDER BY CAST(SUBSTR(l.requestnum, 3) AS BIGINT)), l.HospNum, "
               "l.IdNum, l.ptexamid, l.TransDate, l.refnum, l.Quantity, l.Amount, l.UserID, 'PRN', r.LocationID, "
               "l.RoomID, r.InvCode, 'O' "
               "FROM clinical_area.tbptlogbook l JOIN build_file.tbCoRevenueCode r ON r.RevenueID = l.RevenueID "
               "WHERE r.StockCardRevenueID <> ''"),
           {firstMovement});
    // The series moves by the stock-line count from the logbook loop. This relies on the lines
    // with stock >= 0 being exactly the rows the WHERE above selects.
    d.series[inventory + QStringLiteral(".STOCKCARD")] = firstMovement + stockLines;

    // Reversals come after the charges they cancel: negative quantity and amount, and for a
    // stock line the movement back into the stock room.
    Inserter ledger(c, QStringLiteral("billing.tbBillCharges"),
                    {QStringLiteral("ChargeID"), QStringLiteral("HospNum"), QStringLiteral("IdNum"),
                     QStringLiteral("PatientType"), QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                     QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
                     QStringLiteral("TransType"), QStringLiteral("ChargeSlip"), QStringLiteral("RequestNum"),
                     QStringLiteral("TransDate"), QStringLiteral("UserID"), QStringLiteral("RoomID"),
                     QStringLiteral("DoctorID"), QStringLiteral("DoctorName"), QStringLiteral("PostingDept"),
                     QStringLiteral("Source"), QStringLiteral("ARCode"), QStringLiteral("ReversalOf")});
    Inserter card(c, QStringLiteral("inventory.tbStockCard"),
                  {QStringLiteral("MovementID"), QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"),
                   QStringLiteral("MoveDate"), QStringLiteral("RefNum"), QStringLiteral("Quantity"), QStringLiteral("Amount"),
                   QStringLiteral("UserID"), QStringLiteral("DosageText"), QStringLiteral("LocationID"),
                   QStringLiteral("RoomID"), QStringLiteral("InventoryCode"), QStringLiteral("MoveKind")});
    // Reversals are written in line order. Each one carries negated quantity and amount, the
    // cancellation time and user, and ReversalOf = firstCharge + li, which is the ChargeID its
    // charge received above.
    for (size_t li = 0; li < d.lines.size(); ++li) {
        const ChargeLine l = d.lines[li];
        if (!l.cancelledAt.isValid())
            continue;
        const ChargeSlipPlan s = d.slips[size_t(l.slip)];
        const Encounter e = d.encounters[size_t(s.encounter)];
        const Patient p = d.patientOf(e);
        const bool fee = l.revenue == kMD;
        // For a fee the doctor is the line's item; otherwise it is the slip's doctor.
        const Doctor& doc = d.doctor(fee ? l.item : s.doctor);
        ledger.add({d.take(billing, QStringLiteral("CHARGE")), p.hospNum, e.idNum, e.patientType(), l.revenue, l.item,
                    l.description, qty(-l.quantity), money(-l.amount), QStringLiteral("C"), s.number, l.requestNum,
                    l.cancelledAt, l.cancelledBy, e.roomId(), doc.id, doc.name(), kPT, s.source,
                    QStringLiteral("AR-") + l.revenue, firstCharge + (long long)li});
        // A cancelled stock line also gets a movement with negative quantity and amount, at the
        // item's location.
        if (l.stock >= 0) {
            const StockItem& it = d.items[size_t(l.stock)];
            card.add({d.take(inventory, QStringLiteral("STOCKCARD")), p.hospNum, e.idNum, it.id, l.cancelledAt, s.number,
                      qty(-l.quantity), money(-l.amount), l.cancelledBy, QStringLiteral("PRN"), it.location(), e.roomId(),
                      it.location(), QStringLiteral("O")});
        }
        // A cancelled late line lowers the late amount, but its count stays.
        if (s.source == QLatin1String("L")) {
            Late x = late[s.encounter];
            x.amount -= l.amount.units();
            late.set(s.encounter, x);
        }
        d.audit.push_back({l.cancelledAt, l.cancelledBy,
                           QStringLiteral("Cancel Charges for Patient: %1 - %2; Slip %3; Item %4")
                               .arg(p.hospNum, p.name(), s.number, l.item)});
    }
    ledger.finish();
    card.finish();

    // On-hand as the stock room counted it after these movements (receipts are not part of the demo).
    Inserter onHand(c, QStringLiteral("inventory.tbinvent"),
                    {QStringLiteral("ItemID"), QStringLiteral("LocationID"), QStringLiteral("OnHand")});
    for (const StockItem& it : d.items)
        if (it.onHand)
            onHand.add({it.id, it.location(), qty(*it.onHand)});
    onHand.finish();

    Inserter receivable(c, QStringLiteral("billing.tbReceivableOtherInfo"),
                        {QStringLiteral("IdNum"), QStringLiteral("LateChargeCount"), QStringLiteral("LateChargeAmount"),
                         QStringLiteral("Flag"), QStringLiteral("UpdatedAt")});
    // Encounters with no late lines get no row. UpdatedAt is the time of the latest late slip, and
    // the amount is net of reversals.
    for (qint64 enc = 0; enc < late.size(); ++enc) {
        const Late x = late[enc];
        if (x.count > 0)
            receivable.add({d.encounters[size_t(enc)].idNum, x.count, money(Money::fromUnits(x.amount)), QStringLiteral("0"),
                            fromSeconds(x.last)});
    }
    receivable.finish();
}

} // namespace his::db::demo::detail
