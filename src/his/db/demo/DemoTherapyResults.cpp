// What the department records on its requests: rehab notes with their
// management codes, progress entries, soft goods, modality treatments, gym
// sheets, treatment sheets and medical certificates. A note or a completed
// modalities request changes its logbook line, written afterwards.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

#include <QSet>

namespace his::db::demo::detail {

namespace {

// Initial-evaluation texts, drawn at random for both rehab notes and progress entries; the two
// lists below supply the Progress and Endorsement columns the same way.
const char* const kEvaluations[] = {
    "Patient ambulates with a walker, fair standing balance.",
    "Limited range of motion of the right shoulder, pain 5/10 on elevation.",
    "Paraspinal muscle spasm, straight leg raise negative.",
    "Right hemiparesis, able to sit unsupported for 5 minutes.",
    "Decreased chest expansion, productive cough.",
    "Knee flexion limited to 90 degrees, mild effusion.",
};
const char* const kProgress[] = {
    "Tolerated the session well.",
    "Pain decreased to 3/10; range of motion improving.",
    "Able to walk 20 meters with a quad cane.",
    "Patient's endurance improved; no desaturation during exercise.",
    "Independent in bed mobility.",
};
const char* const kEndorsements[] = {"Continue the present program.", "Add strengthening exercises.",
                                     "For home program teaching.", "Progress to gait training without the walker."};

// Holds one inserter per department table and the single random stream every result draws from.
// Each method below adds rows for one request or encounter. A method that marks a line reads a
// copy from d.lines, changes it and sets it back. finish() is called once, after the last add.
class TherapyResults {
public:
    // Each inserter gets the connection, its table and its column list; every add call below
    // passes its values in exactly that column order. rnd comes from d.random(41), and each pick
    // in this file, fixed or generated, takes the next draw from it, so reordering calls changes
    // every later pick.
    explicit TherapyResults(Demo& d)
        : d(d), rnd(d.random(41)),
          notes(d.conn, QStringLiteral("clinical_area.tbPTRehabNotes"),
                {QStringLiteral("RequestNum"), QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("ItemID"),
                 QStringLiteral("RefNum"), QStringLiteral("DoctorID"), QStringLiteral("TransDate"),
                 QStringLiteral("InitialEvaluation"), QStringLiteral("Progress"), QStringLiteral("Endorsement"),
                 QStringLiteral("DischargeNote"), QStringLiteral("UserID"), QStringLiteral("SavedAt")}),
          mgmt(d.conn, QStringLiteral("clinical_area.tbPTRehabNoteMgmt"),
               {QStringLiteral("RequestNum"), QStringLiteral("SeqNo"), QStringLiteral("MgmtCode")}),
          progress(d.conn, QStringLiteral("clinical_area.tbPTProgress"),
                   {QStringLiteral("ProgressID"), QStringLiteral("IdNum"), QStringLiteral("ProgressDate"),
                    QStringLiteral("InitialEvaluation"), QStringLiteral("Progress"), QStringLiteral("Endorsement"),
                    QStringLiteral("UserID"), QStringLiteral("SavedAt")}),
          softGoods(d.conn, QStringLiteral("clinical_area.tbPT_SoftGoods"),
                    {QStringLiteral("RequestNum"), QStringLiteral("HospNum"), QStringLiteral("IdNum"),
                     QStringLiteral("SoftGoods"), QStringLiteral("UserID"), QStringLiteral("SavedAt")}),
          modalities(d.conn, QStringLiteral("clinical_area.tbPT_Modalities"),
                     {QStringLiteral("TreatmentID"), QStringLiteral("RequestNum"), QStringLiteral("HospNum"),
                      QStringLiteral("IdNum"), QStringLiteral("Modalities"), QStringLiteral("UserID"),
                      QStringLiteral("ResultID"), QStringLiteral("SavedAt")}),
          gym(d.conn, QStringLiteral("clinical_area.tbPT_Gym"),
              {QStringLiteral("RequestNum"), QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("Gym"),
               QStringLiteral("UserID"), QStringLiteral("AlertDate"), QStringLiteral("DueDate"), QStringLiteral("SavedAt")}),
          equipment(d.conn, QStringLiteral("clinical_area.tbPTTreatment"), sheetColumns()),
          byMod(d.conn, QStringLiteral("clinical_area.tbPTTreatmentByMod"), sheetColumns()),
          byModDetails(d.conn, QStringLiteral("clinical_area.tbPTByModDetails"),
                       {QStringLiteral("Idnum"), QStringLiteral("HospNum"), QStringLiteral("DoctorID"),
                        QStringLiteral("Doctor"), QStringLiteral("Diagnosis"), QStringLiteral("UpdatedAt")}),
          certificates(d.conn, QStringLiteral("clinical_area.tbPTMedCert"),
                       {QStringLiteral("requestnum"), QStringLiteral("HospNum"), QStringLiteral("RESULTDATE"),
                        QStringLiteral("Filenum"), QStringLiteral("Physiatrist"), QStringLiteral("Underwent"),
                        QStringLiteral("Followup"), QStringLiteral("result"), QStringLiteral("Diagnosis"),
                        QStringLiteral("PT"), QStringLiteral("OT"), QStringLiteral("ST"), QStringLiteral("Certify"),
                        QStringLiteral("Preparedby"), QStringLiteral("Position"), QStringLiteral("UserID"),
                        QStringLiteral("SavedAt")})
    {
    }

    // The equipment sheet table and the by-modality sheet table share these columns, so sheetDay
    // can write to either one.
    static QStringList sheetColumns()
    {
        return {QStringLiteral("IdNum"),     QStringLiteral("TreatmentDate"), QStringLiteral("HospNum"),
                QStringLiteral("MonthFirst"), QStringLiteral("MonthLast"),    QStringLiteral("UserID"),
                QStringLiteral("Flags"),      QStringLiteral("SavedAt")};
    }

    // Follows the line to its slip and the slip to its encounter, and returns the encounter by
    // value; callers binding it to a const reference keep that temporary alive.
    Encounter encounterOf(const ChargeLine& l) const { return d.encounters[size_t(d.slips[size_t(l.slip)].encounter)]; }

    // Writes one rehab note row for the request and then its management-code rows. It also sets
    // the line's result status to W and its result date to the note's moment. When discharge is
    // true the DischargeNote column gets a fixed text, otherwise Null.
    void note(int line, const QDateTime& at, const QString& user, int managementCodes, bool discharge = false)
    {
        // A copy, since the store hands out values; the change only takes effect through the
        // d.lines.set at the end.
        ChargeLine l = d.lines[size_t(line)];
        const ChargeSlipPlan s = d.slips[size_t(l.slip)];
        const Encounter& e = encounterOf(l);
        notes.add({l.requestNum, d.patientOf(e).hospNum, e.idNum, l.item, s.number, s.doctor, at,
                   QString::fromLatin1(rnd.pick(kEvaluations)), QString::fromLatin1(rnd.pick(kProgress)),
                   QString::fromLatin1(rnd.pick(kEndorsements)),
                   discharge ? QVariant(QStringLiteral("Discharged improved; home program given.")) : nullText(), user, at});
        // Codes in the order they were posted, at most ten.
        std::vector<int> order(size_t(d.managementCodes.size()));
        // Starts from every code index in catalogue order, so the partial shuffle below draws
        // without repeats.
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // A partial Fisher–Yates shuffle. Step k swaps a random not-yet-taken code into slot k and
        // stores it with SeqNo k. For example, managementCodes 3 gives SeqNo 0, 1 and 2 with three
        // different codes. Asking for more than ten still stores ten.
        for (int k = 0; k < managementCodes && k < 10; ++k) {
            // Positions k to size-1 are the codes not yet taken, so the chosen code never repeats
            // within one note.
            std::swap(order[size_t(k)], order[size_t(k + rnd.below(int(order.size()) - k))]);
            mgmt.add({l.requestNum, k, d.managementCodes[order[size_t(k)]]});
        }
        l.resultStatus = QStringLiteral("W");
        l.resultDate = at;
        d.lines.set(size_t(line), l);
    }

    // One progress row for the encounter, not tied to a line. Its ProgressID comes from a d.take
    // call with the PROGRESS key, made once per row.
    void progressEntry(const Encounter& e, const QDateTime& at, const QString& user)
    {
        progress.add({d.take(QStringLiteral("clinical_area"), QStringLiteral("PROGRESS")), e.idNum, at,
                      QString::fromLatin1(rnd.pick(kEvaluations)), QString::fromLatin1(rnd.pick(kProgress)),
                      QString::fromLatin1(rnd.pick(kEndorsements)), user, at});
    }

    // One soft-goods row per call. The line itself is left unchanged.
    void softGoodsResult(int line, const QDateTime& at, const QString& user)
    {
        const ChargeLine& l = d.lines[size_t(line)];
        const Encounter& e = encounterOf(l);
        softGoods.add({l.requestNum, d.patientOf(e).hospNum, e.idNum, flagString(rnd, 111, 8), user, at});
    }

    // Stores `count` treatments of a modalities request; numbered when it orders more than one.
    void treatments(int line, int count, const QDateTime& first, const QString& user)
    {
        // Copied so that the result flag can be set and written back after the loop.
        ChargeLine l = d.lines[size_t(line)];
        const Encounter& e = encounterOf(l);
        // The number of treatments the request ordered, in whole units of its quantity; a quantity
        // of three units gives 3.
        const int ordered = int(l.quantity.units() / Quantity::unit());
        for (int k = 0; k < count; ++k) {
            // Treatment k is saved k days after the first one: one treatment per day.
            const QDateTime at = first.addDays(k);
            // ResultID is numbered only for multi-treatment requests, and each numbered treatment
            // takes the next d.nextResultId. A single-treatment request stores an empty text.
            const QString number = ordered > 1 ? QString::number(d.nextResultId++) : QStringLiteral("");
            modalities.add({d.take(QStringLiteral("clinical_area"), QStringLiteral("MODTREATMENT")), l.requestNum,
                            d.patientOf(e).hospNum, e.idNum, flagString(rnd, 26, 25), user, number, at});
            // The result becomes W only when the stored treatments reach the ordered count.
            // Ordered 3 with count 2 stops at k+1 = 2 and leaves the result unchanged; ordered 1
            // with count 1 sets it at k = 0.
            if (k + 1 == ordered)
                l.result = QStringLiteral("W");
        }
        d.lines.set(size_t(line), l);
    }

    // One gym sheet row with its alert and due days. The line is not changed.
    void gymSheet(int line, const QDate& alert, const QDate& due, const QDateTime& at, const QString& user)
    {
        const ChargeLine& l = d.lines[size_t(line)];
        const Encounter& e = encounterOf(l);
        gym.add({l.requestNum, d.patientOf(e).hospNum, e.idNum, flagString(rnd, 31, 40), user, day(alert), day(due), at});
    }

    // One day's row of a treatment sheet in the given table. MonthFirst and MonthLast bound that
    // day's month: the 14th of February gives the 1st of February and the 1st of March less a day.
    // The row is saved at 17:00 of that day.
    void sheetDay(Inserter& sheet, const Encounter& e, const QDate& date, const QString& user, int boxes)
    {
        const QDate first(date.year(), date.month(), 1);
        sheet.add({e.idNum, day(date), d.patientOf(e).hospNum, day(first), day(first.addMonths(1).addDays(-1)), user,
                   flagString(rnd, boxes, 30), at(date, 17, 0)});
    }

    // The by-modality details row for an encounter. The doctor is always the default physiatrist,
    // looked up through d.doctor, and the diagnosis text is always the same.
    void modalitiesDetails(const Encounter& e, const QDateTime& at)
    {
        const Doctor& doc = d.doctor(QString::fromLatin1(cases::DefaultPhysiatrist));
        byModDetails.add({e.idNum, d.patientOf(e).hospNum, doc.id, doc.name(),
                          QStringLiteral("CEREBROVASCULAR DISEASE, INFARCT, LEFT MCA TERRITORY"), at});
    }

    // A medical certificate prepared by the first therapist, so d.therapists must not be empty.
    // Its number is PT followed by the incremented d.lastCertificate: if that was 7, this one is
    // PT8. Filenum is F- plus the encounter's number.
    void certificate(const Encounter& e, const QDateTime& at, const QString& user)
    {
        const Therapist& t = d.therapists.front();
        const QString number = QStringLiteral("PT") + QString::number(++d.lastCertificate);
        certificates.add({number, d.patientOf(e).hospNum, at, QStringLiteral("F-") + e.idNum,
                          QString::fromLatin1(cases::DefaultPhysiatrist),
                          QStringLiteral("twelve (12) sessions of physical therapy"), QStringLiteral("After two weeks"),
                          QStringLiteral("Improved"), QStringLiteral("LOW BACK PAIN"),
                          QStringLiteral("Hot moist pack, ultrasound, therapeutic exercises"), QStringLiteral(""),
                          QStringLiteral(""), QStringLiteral("This certifies that the patient's therapy was completed as stated."),
                          t.first + u' ' + t.last + QStringLiteral(", ") + t.title, QStringLiteral("PHYSICAL THERAPIST"), user,
                          at});
    }

    // Calls finish on each of the ten inserters in turn.
    void finish()
    {
        for (Inserter* i : {&notes, &mgmt, &progress, &softGoods, &modalities, &gym, &equipment, &byMod, &byModDetails,
                            &certificates})
            i->finish();
    }

    Demo& d;
    Random rnd;
    Inserter notes, mgmt, progress, softGoods, modalities, gym, equipment, byMod, byModDetails, certificates;
};

// The fixed line of an admission or visit charged with an exam.
int fixedLine(const Demo& d, const char* idNum, const char* exam)
{
    // Only the first d.fixedSlips slips are searched, and the first line whose item matches is
    // returned. When none matches, the DbError ends the build.
    const int e = d.encounter(QString::fromLatin1(idNum));
    for (int s = 0; s < d.fixedSlips; ++s) {
        if (d.slips[size_t(s)].encounter != e)
            continue;
        for (int li : d.slips[size_t(s)].lines)
            if (d.lines[size_t(li)].item == QLatin1String(exam))
                return li;
    }
    throw DbError(QStringLiteral("demo: no fixed line %1 / %2").arg(QLatin1String(idNum), QLatin1String(exam)));
}

// Results for the named fixed cases, at times counted back from today. These rows are what the
// department's lists show at every scale, including scale 0.
void buildFixed(TherapyResults& r)
{
    Demo& d = r.d;
    const QDate t = d.today;
    const QString staff = QString::fromLatin1(cases::StaffTherapist);
    const QString chief = QString::fromLatin1(cases::ChiefTherapist);

    // Six notes; the other requests stay on the entry list.
    r.note(fixedLine(d, cases::OpenWardA, "1001"), at(t.addDays(-2), 15, 0), staff, 3);
    // Ten codes, the most a note stores.
    r.note(fixedLine(d, cases::OpenWardA, "1002"), at(t.addDays(-2), 15, 20), staff, 10);
    r.note(fixedLine(d, cases::OpenWardB, "1003"), at(t.addDays(-1), 11, 0), staff, 2);
    r.note(fixedLine(d, cases::OpenHmo, "1004"), at(t.addDays(-1), 14, 30), chief, 5);
    r.note(fixedLine(d, cases::OpenWardC, "1007"), at(t, 9, 15), staff, 1);
    // The only fixed note with a discharge note.
    r.note(fixedLine(d, cases::CompanyVisit, "1012"), at(t, 11, 0), staff, 4, true);

    // Returns a copy of the encounter found by its number. sheetPatient below binds to that
    // temporary, which lives as long as the reference.
    auto enc = [&](const char* id) -> Encounter { return d.encounters[size_t(d.encounter(QString::fromLatin1(id)))]; };
    // Three entries on the days two before, one before and today, each at 16:00.
    for (int k = 0; k < 3; ++k)
        r.progressEntry(enc(cases::OpenWardA), at(t.addDays(-2 + k), 16, 0), staff);
    for (int k = 0; k < 2; ++k)
        r.progressEntry(enc(cases::OpenWardB), at(t.addDays(-1 + k), 16, 10), staff);
    r.progressEntry(enc(cases::OpenHmo), at(t.addDays(-1), 16, 20), chief);
    // Two entries today, at 11:30 and 12:30.
    for (int k = 0; k < 2; ++k)
        r.progressEntry(enc(cases::CompanyVisit), at(t, 11 + k, 30), staff);

    r.softGoodsResult(fixedLine(d, cases::OpenWardA, cases::SoftGoodsExam), at(t.addDays(-2), 10, 30), staff);
    r.softGoodsResult(fixedLine(d, cases::OpenWardD, "1020"), at(t.addDays(-1), 11, 30), staff);

    // Three treatments ordered, two stored; one ordered and stored.
    r.treatments(fixedLine(d, cases::OpenWardB, cases::ModalitiesExam), 2, at(t.addDays(-2), 13, 0), staff);
    r.treatments(fixedLine(d, cases::OpenPicu, "1022"), 1, at(t.addDays(-1), 13, 30), staff);

    // Two sheets whose alert is due today, one past its due date.
    r.gymSheet(fixedLine(d, cases::OpenHmo, cases::GymExam), t.addDays(-2), t.addDays(-1), at(t.addDays(-2), 12, 0), staff);
    // Alert yesterday and due in six days; the next sheet's alert is today.
    r.gymSheet(fixedLine(d, cases::OpenWardE, "1024"), t.addDays(-1), t.addDays(6), at(t.addDays(-1), 15, 30), staff);
    r.gymSheet(fixedLine(d, cases::ErHmoVisit, cases::GymExam), t, t.addDays(7), at(t, 10, 45), staff);

    const Encounter& sheetPatient = enc(cases::OpenWardB);
    // k runs 2 then 1, so the two days are written in date order, each into both sheet tables.
    for (int k = 2; k >= 1; --k) {
        r.sheetDay(r.equipment, sheetPatient, t.addDays(-k), staff, 30);
        r.sheetDay(r.byMod, sheetPatient, t.addDays(-k), staff, 21);
    }
    r.modalitiesDetails(sheetPatient, at(t.addDays(-2), 17, 0));

    // Certificates for two closed cases, forty and five days back.
    r.certificate(enc(cases::Discharged), at(t.addDays(-40), 11, 0), chief);
    r.certificate(enc(cases::BilledClosed), at(t.addDays(-5), 11, 0), chief);
}

// Picks up to n of the candidates, without repeats, in a seeded order: the
// first ones of the candidates when it returns, as many as it returns.
qint64 sample(Random& rnd, RecordFile<qint32>& candidates, long long n)
{
    // The count is capped at the number of candidates: asking 750 of 300 takes 300.
    const qint64 take = std::min<qint64>(n, candidates.size());
    for (qint64 i = 0; i < take; ++i) {
        // A partial Fisher–Yates over the file. Slot i receives a random one of the candidates not
        // yet taken (i to the end), and the two records are swapped through set.
        const qint64 j = i + rnd.below(int(candidates.size() - i));
        const qint32 a = candidates[i], b = candidates[j];
        candidates.set(i, b);
        candidates.set(j, a);
    }
    return take;
}

// Results for the generated requests, scaled by d.scale. The order is: notes, progress, soft
// goods, modalities, gym sheets, treatment sheets, certificates. The later parts draw only from
// the encounters that got a note.
void buildGenerated(TherapyResults& r)
{
    Demo& d = r.d;
    // At scale 0 only the fixed results exist.
    if (d.scale == 0)
        return;
    Random& rnd = r.rnd;
    // Line indices per kind of form, gathered in line order and shuffled by sample.
    RecordFile<qint32> noted, soft, mod, gymLines;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const ChargeLine l = d.lines[i];
        // Lines on fixed slips belong to the fixed cases. Fees have no exam, and cancelled lines
        // take no result, so all three are left out.
        if (l.slip < d.fixedSlips || l.exam < 0 || l.cancelledAt.isValid())
            continue;
        // The form decides the table: none gives a rehab note, S soft goods, M modalities, and any
        // other form a gym sheet.
        const QString& form = d.exams[size_t(l.exam)].form;
        (form.isEmpty() ? noted : form == QLatin1String("S") ? soft : form == QLatin1String("M") ? mod : gymLines)
            .push_back(int(i));
    }
    const QString users[] = {QString::fromLatin1(cases::StaffTherapist), QString::fromLatin1(cases::ChiefTherapist)};
    // The slip's moment plus between 1 and maxHours whole hours, never past d.now. A slip at 08:00
    // with a draw of 5 gives 13:00.
    auto after = [&](const ChargeLine& l, int maxHours) {
        return std::min(d.slips[size_t(l.slip)].at.addSecs(rnd.between(1, maxHours) * 3600), d.now);
    };

    // The encounter of each note, with repeats. An encounter with several noted lines is drawn
    // more often below.
    RecordFile<qint32> notedEncounters;
    for (qint64 k = 0, n = sample(rnd, noted, 750LL * d.scale); k < n; ++k) {
        const int li = noted[k];
        // Reports progress every 65536 notes (k = 65535, 131071, …).
        if ((k & 0xFFFF) == 0xFFFF)
            d.progress("rehab notes", k, n);
        const ChargeLine l = d.lines[size_t(li)];
        const QDateTime at = after(l, 48);
        const QString& user = users[rnd.below(2)];
        const int codes = rnd.between(1, 3);
        // One note in five, on average, carries a discharge note.
        r.note(li, at, user, codes, rnd.percent(20));
        notedEncounters.push_back(d.slips[size_t(l.slip)].encounter);
    }
    // Progress entries go to random noted encounters, repeats allowed, between 2 and 200 hours
    // after admission and capped at now.
    for (long long k = 0; k < 1000LL * d.scale && !notedEncounters.empty(); ++k) {
        const Encounter& e = d.encounters[size_t(notedEncounters[size_t(rnd.below(int(notedEncounters.size())))])];
        const QDateTime at = std::min(e.admitted.addSecs(rnd.between(2, 200) * 3600), d.now);
        r.progressEntry(e, at, users[rnd.below(2)]);
    }
    for (qint64 k = 0, n = sample(rnd, soft, 100LL * d.scale); k < n; ++k) {
        const int li = soft[k];
        const QDateTime at = after(d.lines[size_t(li)], 24);
        r.softGoodsResult(li, at, users[rnd.below(2)]);
    }
    for (qint64 k = 0, n = sample(rnd, mod, 100LL * d.scale); k < n; ++k) {
        const int li = mod[k];
        const ChargeLine l = d.lines[size_t(li)];
        const int ordered = int(l.quantity.units() / Quantity::unit());
        // Between one and all of the ordered treatments are stored. Only a draw of the full count
        // sets the line's result.
        const int stored = rnd.between(1, ordered);
        const QDateTime first = after(l, 6);
        r.treatments(li, stored, first, users[rnd.below(2)]);
    }
    for (qint64 k = 0, n = sample(rnd, gymLines, 100LL * d.scale); k < n; ++k) {
        const int li = gymLines[k];
        const ChargeLine l = d.lines[size_t(li)];
        const QDateTime saved = after(l, 24);
        // The alert falls 0 to 7 days after the save, and the due day 3 to 30 days after the
        // alert.
        const QDate alert = saved.date().addDays(rnd.between(0, 7));
        const QDate due = alert.addDays(rnd.between(3, 30));
        r.gymSheet(li, alert, due, saved, users[rnd.below(2)]);
    }

    // Treatment sheets: a few days of ticks for admissions that had therapy.
    // What each encounter has: a bit per day of its stay that has an equipment sheet (bits 0-30)
    // or a by-modality sheet (bits 32-62), and bit 63 for its by-modality details. Days past the
    // 31st of a stay (longer than the demo's stays) are kept aside.
    RecordFile<quint64> marks;
    // One mark word per encounter, at the encounter's own index.
    for (size_t i = 0; i < d.encounters.size(); ++i)
        marks.push_back(0);
    // Keys of (encounter, day of stay, sheet kind) for days 31 and later.
    QSet<qint64> laterDays;
    constexpr quint64 kDetailed = quint64(1) << 63;
    long long sheets = 0;
    // The guard caps the draws at 400 per scale step, since visits and days already sheeted add
    // nothing. The loop also stops at 200 sheets per scale step.
    for (int guard = 0; sheets < 200LL * d.scale && guard < 400 * d.scale && !notedEncounters.empty(); ++guard) {
        const qint64 ei = notedEncounters[rnd.below(int(notedEncounters.size()))];
        const Encounter& e = d.encounters[size_t(ei)];
        if (e.kind != Kind::Admission)
            continue;
        // Each draw writes one kind of sheet for every day of the stay, from admission to the last
        // chargeable day.
        const bool byModalities = rnd.percent(50);
        const QDate last = e.chargeableUntil(d.now).date();
        for (QDate date = e.admitted.date(); date <= last && sheets < 200LL * d.scale; date = date.addDays(1)) {
            // Day 0 is the admission day.
            const qint64 dayOfStay = e.admitted.date().daysTo(date);
            if (dayOfStay < 31) {
                // By-modality sheets use the upper half. Day 3 of a by-modality sheet is bit 35.
                const quint64 bit = quint64(1) << (dayOfStay + (byModalities ? 32 : 0));
                const quint64 m = marks[ei];
                // A day that already has this kind of sheet is skipped, so each day has at most
                // one sheet of each kind.
                if (m & bit)
                    continue;
                marks.set(ei, m | bit);
            } else {
                // Packs encounter, day and kind into one number. Encounter 5 on day 40 by modality
                // gives ((5 << 32) + 40) * 2 + 1.
                const qint64 key = ((ei << 32) + dayOfStay) * 2 + (byModalities ? 1 : 0);
                if (laterDays.contains(key))
                    continue;
                laterDays.insert(key);
            }
            r.sheetDay(byModalities ? r.byMod : r.equipment, e, date, users[rnd.below(2)], byModalities ? 21 : 30);
            ++sheets;
        }
        // Bit 63 makes the details row once per encounter, however many by-modality draws it gets.
        if (byModalities && !(marks[ei] & kDetailed)) {
            marks.set(ei, marks[ei] | kDetailed);
            r.modalitiesDetails(e, at(e.admitted.date(), 17, 0));
        }
    }

    // Certificates by the chief therapist, dated at the end of the encounter's chargeable time.
    // The same encounter may be drawn more than once.
    for (long long k = 0; k < 50LL * d.scale && !notedEncounters.empty(); ++k) {
        const Encounter& e = d.encounters[size_t(notedEncounters[size_t(rnd.below(int(notedEncounters.size())))])];
        r.certificate(e, e.chargeableUntil(d.now), users[1]);
    }
}

} // namespace

// The fixed part runs first, so its random picks come first from the stream and stay the same
// whatever the generated part draws. finish comes last, after every row has been added.
void BuildTherapyResults(Demo& d)
{
    TherapyResults r(d);
    buildFixed(r);
    buildGenerated(r);
    r.finish();
}

} // namespace his::db::demo::detail
