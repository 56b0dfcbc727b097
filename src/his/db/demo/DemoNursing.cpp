// The nursing stations' side of a confinement: pending orders to other
// departments, package lines waiting for their slip, discharge notices,
// vital signs with the monitoring marker, nursing profiles, medications.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

namespace his::db::demo::detail {

// The column order of station.tbNurseLogBook rows. Nursing::pendingOrder, Nursing::packageLines
// and OtherResults::order each add their 25 values in exactly this order. A column added here must
// therefore be added to every row they build.
QStringList NurseLogBookColumns()
{
    return {QStringLiteral("RequestNum"),     QStringLiteral("HospNum"),          QStringLiteral("IdNum"),
            QStringLiteral("PatientType"),    QStringLiteral("ItemID"),           QStringLiteral("ItemName"),
            QStringLiteral("RevenueID"),      QStringLiteral("SectionCode"),      QStringLiteral("Quantity"),
            QStringLiteral("Amount"),         QStringLiteral("Requestdate"),      QStringLiteral("DoctorID"),
            QStringLiteral("UserID"),         QStringLiteral("Remarks"),          QStringLiteral("RequestingDept"),
            QStringLiteral("Stat"),           QStringLiteral("RecordStatus"),     QStringLiteral("ProcessDate"),
            QStringLiteral("ProcessBy"),      QStringLiteral("CancelDate"),       QStringLiteral("CancelBy"),
            QStringLiteral("Packageid"),      QStringLiteral("RefNum"),           QStringLiteral("RequestPrintedBy"),
            QStringLiteral("RequestPrintDate")};
}

namespace {

// Holds the nursing part's random stream (seed 61) and one Inserter per station table. buildFixed
// and buildGenerated call its row methods. finish() must run once after the last row so that all
// six inserters are finished.
class Nursing {
public:
    // Each inserter is given its table and column list. The values passed to add() by the row
    // methods below follow these lists position by position.
    explicit Nursing(Demo& d)
        : d(d), rnd(d.random(61)), orders(d.conn, QStringLiteral("station.tbNurseLogBook"), NurseLogBookColumns()),
          notices(d.conn, QStringLiteral("station.tbNurseDischargeNotice"),
                  {QStringLiteral("NoticeID"), QStringLiteral("IdNum"), QStringLiteral("HospNum"),
                   QStringLiteral("noticedate"), QStringLiteral("OrderedDate"), QStringLiteral("DischargeNurse"),
                   QStringLiteral("Doctor"), QStringLiteral("Remarks"), QStringLiteral("PTClearDate"),
                   QStringLiteral("PTClearBy"), QStringLiteral("PTClearRemarks")}),
          vitals(d.conn, QStringLiteral("station.tbNurseVitalSigns"),
                 {QStringLiteral("VitalID"), QStringLiteral("IdNum"), QStringLiteral("TRANSDATE"), QStringLiteral("BP"),
                  QStringLiteral("Temperature"), QStringLiteral("PulseRate"), QStringLiteral("RespRate"),
                  QStringLiteral("O2Sat"), QStringLiteral("Encoder"), QStringLiteral("Protocol"),
                  QStringLiteral("ProtocolCode"), QStringLiteral("Status"), QStringLiteral("Remarks")}),
          markers(d.conn, QStringLiteral("station.tbNurseMonitorMarker"),
                  {QStringLiteral("IdNum"), QStringLiteral("BP"), QStringLiteral("Temperature"), QStringLiteral("PulseRate"),
                   QStringLiteral("RespRate"), QStringLiteral("UserID"), QStringLiteral("Protocol"),
                   QStringLiteral("ProtocolCode"), QStringLiteral("Status"), QStringLiteral("UpdatedAt")}),
          profiles(d.conn, QStringLiteral("station.tbNurseProfile"),
                   {QStringLiteral("Hospnum"), QStringLiteral("IDNum"), QStringLiteral("PH1"), QStringLiteral("PH2"),
                    QStringLiteral("FH1"), QStringLiteral("PSH1"), QStringLiteral("briefhistory"), QStringLiteral("PEskin"),
                    QStringLiteral("PEheadneck"), QStringLiteral("PEthorax"), QStringLiteral("PEabdomen"),
                    QStringLiteral("PEextremeties"), QStringLiteral("PElympnodes"), QStringLiteral("PEgenitalia"),
                    QStringLiteral("PErectal"), QStringLiteral("PEneurological")}),
          medications(d.conn, QStringLiteral("station.tbNurseMedication"),
                      {QStringLiteral("MedID"), QStringLiteral("IdNum"), QStringLiteral("TRANSDATE"), QStringLiteral("ItemID"),
                       QStringLiteral("DrugName"), QStringLiteral("Dosage"), QStringLiteral("Quantity")})
    {
    }

    // An order of the department to another one, still pending.
    void pendingOrder(const Encounter& e, const QString& dept, const QString& code, const QDateTime& at, const QString& user,
                      bool stat)
    {
        // The exam looked up by department and code supplies the item code, name, section and rate
        // of the order.
        const OtherExam& x = d.otherExam(dept, code);
        // The request number is the department prefix plus the next station LOGBOOK count, the
        // same counter packageLines and OtherResults::number draw from. A pending order has an
        // empty RecordStatus and null process, cancel and print fields. It comes from
        // Rehabilitation Medicine and is flagged Y or N for stat.
        orders.add({dept + QString::number(d.take(QStringLiteral("station"), QStringLiteral("LOGBOOK"))),
                    d.patientOf(e).hospNum, e.idNum, e.patientType(), x.code, x.name, dept, textOrNull(x.section),
                    qty(units(1)), money(x.rate), at, e.doctor, user, nullText(), QStringLiteral("Rehabilitation Medicine"),
                    stat ? QStringLiteral("Y") : QStringLiteral("N"), QStringLiteral(""), when(QDateTime()), nullText(),
                    when(QDateTime()), nullText(), nullText(), nullText(), nullText(), when(QDateTime())});
    }

    // The package lines of a slip posted by the ward; printed or still waiting for the department's slip.
    void packageLines(const ChargeSlipPlan& s, const QString& package, bool printed)
    {
        // s.encounter is an index into d.encounters, and each entry of s.lines is an index into
        // d.lines.
        const Encounter& e = d.encounters[size_t(s.encounter)];
        // One logbook row per charge line of the slip, all sharing the slip's package id and
        // number.
        for (int li : s.lines) {
            const ChargeLine& l = d.lines[size_t(li)];
            const QDateTime printedAt = s.at.addSecs(3600);
            // The row is processed (status X) by the slip's user at the slip's time and was
            // requested half an hour earlier from the room's station. The printed-by and
            // print-date fields are filled only when printed is true.
            orders.add({QStringLiteral("PT") + QString::number(d.take(QStringLiteral("station"), QStringLiteral("LOGBOOK"))),
                        d.patientOf(e).hospNum, e.idNum, e.patientType(), l.item, l.description, QStringLiteral("PT"),
                        nullText(), qty(l.quantity), money(l.amount), s.at.addSecs(-1800), e.doctor,
                        QStringLiteral("RN-STN"), nullText(), d.room(e.roomId()).station, QStringLiteral("N"),
                        QStringLiteral("X"), s.at, s.user, when(QDateTime()), nullText(), package, s.number,
                        printed ? QVariant(QString::fromLatin1(cases::ChiefTherapist)) : nullText(),
                        printed ? when(printedAt) : when(QDateTime())});
        }
        // Only a printed slip leaves an audit event, at the same hour as its print date.
        if (printed)
            d.audit.push_back({s.at.addSecs(3600), QString::fromLatin1(cases::ChiefTherapist),
                               QStringLiteral("Print Package Slip : %1").arg(s.number)});
    }

    // Writes one discharge notice ordered half an hour before it was sent. The clearing date,
    // clearer and remarks are filled only when cleared is valid; otherwise `by` is stored as null
    // even if it was given.
    void notice(const Encounter& e, const QDateTime& at, const QDateTime& cleared, const QString& by)
    {
        const Doctor& doc = d.doctor(e.doctor);
        notices.add({d.take(QStringLiteral("station"), QStringLiteral("NOTICE")), e.idNum, d.patientOf(e).hospNum, at,
                     at.addSecs(-1800), QStringLiteral("RN JOANNA LIM"), doc.name(), QStringLiteral("May go home."),
                     when(cleared), textOrNull(cleared.isValid() ? by : QString()),
                     cleared.isValid() ? QVariant(QStringLiteral("Home program given; follow up at the OPD.")) : nullText()});
        // A clearance is also recorded in the shared audit list that BuildLogs later writes.
        if (cleared.isValid())
            d.audit.push_back({cleared, by, QStringLiteral("Clear Patient for Discharge : %1").arg(e.idNum)});
    }

    // One set of vital signs; the marker follows the newest set of each admission.
    void vitalSet(const Encounter& e, const QDateTime& at, const QString& encoder)
    {
        // Draws the values as text, for example "134/82" and "37.4". Each value consumes the
        // random stream in a fixed order, which keeps a given seed reproducible.
        const QString bp = QStringLiteral("%1/%2").arg(rnd.between(100, 160)).arg(rnd.between(60, 100));
        const QString temp = QStringLiteral("%1.%2").arg(rnd.between(36, 38)).arg(rnd.below(10));
        const QString pulse = QString::number(rnd.between(60, 110));
        const QString resp = QString::number(rnd.between(14, 24));
        vitals.add({d.take(QStringLiteral("station"), QStringLiteral("VITAL")), e.idNum, at, bp, temp, pulse, resp,
                    QString::number(rnd.between(92, 100)), encoder, QStringLiteral("EVERY 8 HOURS"), QStringLiteral("3"),
                    QStringLiteral("DONE"), QStringLiteral("")});
        // Remembers this set so that the next marker() call copies it. A marker therefore shows
        // whichever vitalSet ran last.
        m_lastVitals = {bp, temp, pulse, resp};
    }
    void marker(const Encounter& e, const QDateTime& at, const QString& user)
    {
        // If no vitalSet has run yet, the four values are empty strings.
        markers.add({e.idNum, m_lastVitals[0], m_lastVitals[1], m_lastVitals[2], m_lastVitals[3], user,
                     QStringLiteral("EVERY 8 HOURS"), QStringLiteral("3"), QStringLiteral("DONE"), at});
    }

    void profile(const Encounter& e)
    {
        // The history counts are random; the examination findings are the same for every profile.
        profiles.add({d.patientOf(e).hospNum, e.idNum, QString::number(rnd.between(1, 18)), QString::number(rnd.between(1, 18)),
                      QString::number(rnd.between(1, 8)), QString::number(rnd.between(1, 3)),
                      QStringLiteral("Admitted for weakness; known hypertensive for 10 years."), QStringLiteral("Warm, dry"),
                      QStringLiteral("Unremarkable"), QStringLiteral("Clear breath sounds"), QStringLiteral("Soft, non-tender"),
                      QStringLiteral("Weak right upper and lower extremities"), QStringLiteral("Not palpable"),
                      QStringLiteral("Not examined"), QStringLiteral("Not examined"), QStringLiteral("GCS 15, right hemiparesis")});
    }

    void medication(const Encounter& e, const QDateTime& at)
    {
        // Takes one of the first twelve entries of d.items, so d.items must hold at least twelve
        // items.
        const StockItem& it = d.items[size_t(rnd.below(12))]; // a medicine
        medications.add({d.take(QStringLiteral("station"), QStringLiteral("MED")), e.idNum, at, it.id, it.name,
                         QStringLiteral("1 tab every 8 hours"), qty(units(rnd.between(1, 3)))});
    }

    void finish()
    {
        // Finishes all six inserters in turn.
        for (Inserter* i : {&orders, &notices, &vitals, &markers, &profiles, &medications})
            i->finish();
    }

    Demo& d;
    Random rnd;
    Inserter orders, notices, vitals, markers, profiles, medications;

private:
    // BP, temperature, pulse and respiration of the latest vitalSet, in the order marker() writes
    // them.
    std::array<QString, 4> m_lastVitals;
};

// Writes the nursing rows of the named fixed cases, and records their audit events.
void buildFixed(Nursing& n)
{
    Demo& d = n.d;
    const QDate t = d.today;
    // enc returns a copy of the encounter. The const references below bind to that copy, which
    // lives as long as the reference.
    auto enc = [&](const char* id) -> Encounter { return d.encounters[size_t(d.encounter(QString::fromLatin1(id)))]; };
    const QString staff = QString::fromLatin1(cases::StaffTherapist);
    const QString chief = QString::fromLatin1(cases::ChiefTherapist);

    // Four orders of the department, not yet done.
    const Encounter& a = enc(cases::OpenWardA);
    // The four orders are one minute apart; only the X-ray order (X003) is stat.
    n.pendingOrder(a, QStringLiteral("LB"), QStringLiteral("L001"), at(t, 9, 0), staff, false);
    n.pendingOrder(a, QStringLiteral("XR"), QStringLiteral("X003"), at(t, 9, 1), staff, true);
    n.pendingOrder(a, QStringLiteral("US"), QStringLiteral("U006"), at(t, 9, 2), staff, false);
    n.pendingOrder(a, QStringLiteral("CT"), QStringLiteral("C001"), at(t, 9, 3), staff, false);

    // Two package lines waiting for their slip, one printed.
    bool first = true;
    // Scans only the fixed slips and keeps those with source P. The first gets package PKG01 and
    // stays unprinted. Every later one gets PKG02 and is printed.
    for (int s = 0; s < d.fixedSlips; ++s) {
        const ChargeSlipPlan& slip = d.slips[size_t(s)];
        if (slip.source != QLatin1String("P"))
            continue;
        n.packageLines(slip, first ? QStringLiteral("PKG01") : QStringLiteral("PKG02"), !first);
        first = false;
    }

    // The newest notice counts: this admission's older notice was never cleared.
    n.notice(enc(cases::ClearedByPT), at(t.addDays(-2), 8, 0), QDateTime(), QString());
    // A newer notice for the same admission, cleared two hours after it was sent. The notice two
    // days old stays uncleared.
    n.notice(enc(cases::ClearedByPT), at(t.addDays(-1), 9, 0), at(t.addDays(-1), 11, 0), chief);
    // Two more admissions whose notices today stay uncleared.
    n.notice(enc(cases::UnclearedNotice), at(t, 8, 30), QDateTime(), QString());
    n.notice(enc(cases::NoticeWithPending), at(t, 7, 30), QDateTime(), QString());

    // For each of the five open admissions: three vital sets, a marker at today 08:00 matching the
    // third set, an audit event five minutes later, and a profile.
    for (const char* id : {cases::OpenWardA, cases::OpenWardB, cases::OpenHmo, cases::OpenIcu, cases::OpenPicu}) {
        const Encounter& e = enc(id);
        n.vitalSet(e, at(t.addDays(-1), 8, 0), staff);
        n.vitalSet(e, at(t.addDays(-1), 16, 0), staff);
        n.vitalSet(e, at(t, 8, 0), staff);
        n.marker(e, at(t, 8, 0), staff);
        d.audit.push_back({at(t, 8, 5), staff,
                           QStringLiteral("Save Vital Signs for Patient: %1 - %2").arg(d.patientOf(e).hospNum, d.patientOf(e).name())});
        n.profile(e);
    }

    // ICU medications on the last three days at 08:00, and ward A medications yesterday and today
    // at 09:00.
    for (int k = 0; k < 3; ++k)
        n.medication(enc(cases::OpenIcu), at(t.addDays(-2 + k), 8, 0));
    for (int k = 0; k < 2; ++k)
        n.medication(enc(cases::OpenWardA), at(t.addDays(-1 + k), 9, 0));
    const Encounter& earlier = enc(cases::EarlierAdmission);
    // The earlier admission gets one dose on each of its first three days, an hour after the
    // admission time.
    for (int k = 0; k < 3; ++k)
        n.medication(earlier, earlier.admitted.addDays(k).addSecs(3600));
}

// Adds nursing rows for the generated admissions only. With scale 0 it adds nothing.
void buildGenerated(Nursing& n)
{
    Demo& d = n.d;
    if (d.scale == 0)
        return;
    Random& rnd = n.rnd;
    // Sorts generated admissions into open and closed lists of encounter indexes.
    RecordFile<qint32> open, closed;
    for (int i = d.fixedEncounters; i < int(d.encounters.size()); ++i) {
        const Encounter& e = d.encounters[size_t(i)];
        if (e.kind == Kind::Admission)
            (e.isOpen() ? open : closed).push_back(i);
    }
    // Without a closed admission nothing is generated, even when open ones exist.
    if (closed.empty())
        return;
    const QString users[] = {QString::fromLatin1(cases::StaffTherapist), QString::fromLatin1(cases::ChiefTherapist)};
    // Each scale unit adds 30 notices, 500 vital sets and 50 medications.
    for (int unit = 0; unit < d.scale; ++unit) {
        d.progress("nursing", unit, d.scale);
        for (int k = 0; k < 30; ++k) {
            // Mostly past discharges the department cleared; a few open admissions still waiting.
            if (k < 3 && !open.empty()) {
                const Encounter& e = d.encounters[size_t(open[size_t(rnd.below(int(open.size())))])];
                // Sent one to six hours ago, but not before an hour after admission. The min on
                // the next line keeps it from passing now. For example, an admission 30 minutes
                // ago gives admitted + 1 h, which lies after now, so the notice is dated now.
                const QDateTime sent = std::max(e.admitted.addSecs(3600), d.now.addSecs(-rnd.between(1, 6) * 3600));
                n.notice(e, std::min(sent, d.now), QDateTime(), QString());
                continue;
            }
            const Encounter& e = d.encounters[size_t(closed[size_t(rnd.below(int(closed.size())))])];
            // A closed admission's notice is sent three hours before discharge and cleared one
            // hour before it, by the staff or the chief therapist.
            n.notice(e, e.discharged.addSecs(-3 * 3600), e.discharged.addSecs(-3600), users[rnd.below(2)]);
        }
        // k advances inside the inner loop. Capping sets at 500 - k makes each unit write exactly
        // 500 sets.
        for (int k = 0; k < 500;) {
            const Encounter& e = d.encounters[size_t(closed[size_t(rnd.below(int(closed.size())))])];
            const int sets = std::min(500 - k, rnd.between(1, 4));
            QDateTime at = e.admitted.addSecs(3600);
            // Sets start an hour after admission, eight hours apart, and are clamped to the
            // discharge time. For example, a 10-hour stay with 3 sets gives +1 h, +9 h and the
            // discharge time.
            for (int s = 0; s < sets; ++s, ++k, at = at.addSecs(8 * 3600))
                n.vitalSet(e, std::min(at, e.discharged), users[rnd.below(2)]);
        }
        for (int k = 0; k < 50; ++k) {
            const Encounter& e = d.encounters[size_t(closed[size_t(rnd.below(int(closed.size())))])];
            // Medications fall 2 to 24 hours after admission.
            n.medication(e, e.admitted.addSecs(rnd.between(2, 24) * 3600));
        }
    }
}

} // namespace

// Runs the fixed cases, then the generated rows, and then finishes the inserters.
void BuildNursing(Demo& d)
{
    Nursing n(d);
    buildFixed(n);
    buildGenerated(n);
    // The allergy update goes directly through the connection, after all inserters are finished.
    n.finish();
    // The allergies the nursing profile of patient 0000001 shows: fish, penicillin, house dust.
    d.conn.exec(QStringLiteral("UPDATE patient_data.tbmaster SET Allergy1 = 'F1', Allergy2 = 'M1', Allergy3 = 'O2' "
                               "WHERE HospNum = ?"),
                {d.patientOf(d.encounters[size_t(d.encounter(QString::fromLatin1(cases::OpenWardA)))]).hospNum});
}

} // namespace his::db::demo::detail
