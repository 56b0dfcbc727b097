// Results of the other departments that the clinical summary and the
// results tabs show: x-ray, ultrasound, CT, nuclear medicine, pulmonary,
// laboratory and heart station, with the processed orders behind some.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

#include <algorithm>

namespace his::db::demo::detail {

namespace {

// Texts picked at random as interpretations of radiology and heart station results.
const char* const kReadings[] = {
    "No significant abnormality seen.",
    "Mild degenerative changes; no fracture or dislocation.",
    "Findings consistent with the clinical impression; suggest correlation.",
    "Interval improvement compared with the previous study.",
};

// Holds a random stream (seed 71), logbook orders with the shared nurse log-book columns, and the
// radiology, laboratory and heart station result tables. buildFixed and buildGenerated fill it,
// and finish() must run at the end.
class OtherResults {
public:
    explicit OtherResults(Demo& d)
        : d(d), rnd(d.random(71)), orders(d.conn, QStringLiteral("station.tbNurseLogBook"), NurseLogBookColumns()),
          radio(d.conn, QStringLiteral("radiology.tbRadioResult"),
                {QStringLiteral("TransNum"), QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("SectionCode"),
                 QStringLiteral("ExamCode"), QStringLiteral("ExamName"), QStringLiteral("TransDate"),
                 QStringLiteral("ResultDate"), QStringLiteral("ReaderID"), QStringLiteral("NoOfFilms"),
                 QStringLiteral("Interpretation")}),
          lab(d.conn, QStringLiteral("laboratory.tbLabResult"),
              {QStringLiteral("RequestNum"), QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("LabExamID"),
               QStringLiteral("SectionCode"), QStringLiteral("RESULTDATE"), QStringLiteral("ResultText")}),
          heart(d.conn, QStringLiteral("station.tbHeartStationResult"),
                {QStringLiteral("RequestNum"), QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("ExamCode"),
                 QStringLiteral("ExamName"), QStringLiteral("TransDate"), QStringLiteral("ResultDate"),
                 QStringLiteral("FormCode"), QStringLiteral("AttendingDoctorID"), QStringLiteral("CardiologistID"),
                 QStringLiteral("Interpretation"), QStringLiteral("rhythm"), QStringLiteral("ventric"),
                 QStringLiteral("pr_inter"), QStringLiteral("qrs"), QStringLiteral("interpret")})
    {
    }

    // Department prefix plus the next station LOGBOOK count, the same counter the nursing orders
    // use.
    QString number(const QString& dept) { return dept + QString::number(d.take(QStringLiteral("station"), QStringLiteral("LOGBOOK"))); }

    // An order the target department has done or the ward cancelled; returns its number.
    QString order(const Encounter& e, const QString& dept, const OtherExam& x, const QDateTime& at, const QString& status)
    {
        const QString n = number(dept);
        // Only status X counts as done. It is processed three hours after the order by the
        // department's user, e.g. "XR01". Any other status is written as cancelled half an hour
        // after the order by the staff therapist.
        const bool done = status == QLatin1String("X");
        const QString by = dept + QStringLiteral("01");
        orders.add({n, d.patientOf(e).hospNum, e.idNum, e.patientType(), x.code, x.name, dept, textOrNull(x.section),
                    qty(units(1)), money(x.rate), at, e.doctor, QString::fromLatin1(cases::StaffTherapist), nullText(),
                    QStringLiteral("Rehabilitation Medicine"), QStringLiteral("N"), status,
                    done ? when(at.addSecs(3 * 3600)) : when(QDateTime()), done ? QVariant(by) : nullText(),
                    done ? when(QDateTime()) : when(at.addSecs(1800)),
                    done ? nullText() : QVariant(QString::fromLatin1(cases::StaffTherapist)), nullText(), nullText(),
                    nullText(), when(QDateTime())});
        // Returned so that a result can carry the same request number.
        return n;
    }

    // One result; `request` empty: a result without an order of the department.
    void result(const Encounter& e, const QString& dept, const OtherExam& x, const QDateTime& at, QString request = QString())
    {
        // Without a request number the result gets a fresh one that no logbook row holds.
        if (request.isEmpty())
            request = number(dept);
        const Patient& p = d.patientOf(e);
        // Every result is dated four hours after the exam time.
        const QDateTime done = at.addSecs(4 * 3600);
        // LB goes to the laboratory table and HS to the heart station table; every other
        // department goes to radiology.
        if (dept == QLatin1String("LB")) {
            lab.add({request, e.idNum, p.hospNum, x.code, x.section, done, QStringLiteral("Within normal limits.")});
        } else if (dept == QLatin1String("HS")) {
            static const char forms[] = {'A', 'B', 'C', 'D'};
            // The form comes from the digits after the code's first character. "H004" gives 4 - 1
            // = 3, form D. Clamping maps any code that gives less to A and any code that gives
            // more to D.
            const int form = std::clamp(x.code.mid(1).toInt() - 1, 0, 3);
            // Only form D gets the rhythm, rate, interval and ECG reading fields; the others get
            // nulls.
            const bool ecg = forms[form] == 'D';
            heart.add({request, e.idNum, p.hospNum, x.code, x.name, at, done, QString(QChar(forms[form])),
                       e.doctor, QString::fromLatin1(cases::Cardiologist), QString::fromLatin1(rnd.pick(kReadings)),
                       ecg ? QVariant(QStringLiteral("SINUS RHYTHM")) : nullText(),
                       ecg ? QVariant(QStringLiteral("78/min")) : nullText(),
                       ecg ? QVariant(QStringLiteral("0.16 sec")) : nullText(),
                       ecg ? QVariant(QStringLiteral("0.08 sec")) : nullText(),
                       ecg ? QVariant(QStringLiteral("Normal ECG")) : nullText()});
        } else {
            // The reader is the sonologist for US, 312 for PA, and the radiologist otherwise.
            const QString reader = dept == QLatin1String("US")   ? QString::fromLatin1(cases::Sonologist)
                                   : dept == QLatin1String("PA") ? QStringLiteral("312")
                                                                 : QString::fromLatin1(cases::Radiologist);
            radio.add({request, e.idNum, p.hospNum, dept, x.code, x.name, at, done, reader,
                       dept == QLatin1String("XR") ? QVariant(rnd.between(1, 3)) : QVariant(QMetaType(QMetaType::Int)),
                       QString::fromLatin1(rnd.pick(kReadings))});
        }
    }

    void finish()
    {
        // Finishes all four inserters.
        orders.finish();
        radio.finish();
        lab.finish();
        heart.finish();
    }

    Demo& d;
    Random rnd;
    Inserter orders, radio, lab, heart;
};

void buildFixed(OtherResults& r)
{
    Demo& d = r.d;
    const QDate t = d.today;
    auto enc = [&](const char* id) -> Encounter { return d.encounters[size_t(d.encounter(QString::fromLatin1(id)))]; };
    auto x = [&](const char* dept, const char* code) -> const OtherExam& {
        return d.otherExam(QString::fromLatin1(dept), QString::fromLatin1(code));
    };
    // The discharged, ICU and ward A admissions carry most fixed results.
    const Encounter& past = enc(cases::Discharged);
    const Encounter& icu = enc(cases::OpenIcu);
    const Encounter& ward = enc(cases::OpenWardA);
    // The discharged patient's results fall from the day after admission.
    const QDateTime stay = past.admitted.addDays(1);

    // The discharged patient's orders, done, with their results.
    const struct {
        const char *dept, *code;
    } done[] = {{"LB", "L001"}, {"XR", "X001"}, {"US", "U001"}, {"CT", "C003"}};
    // k spaces the four done orders an hour apart.
    int k = 0;
    for (const auto& o : done) {
        const QDateTime at = stay.addSecs(3600 * k++);
        // Each done order's number is passed to its result, linking the two.
        const QString n = r.order(past, QString::fromLatin1(o.dept), x(o.dept, o.code), at, QStringLiteral("X"));
        r.result(past, QString::fromLatin1(o.dept), x(o.dept, o.code), at, n);
    }
    // These three results have no order of the department.
    r.result(past, QStringLiteral("LB"), x("LB", "L008"), stay.addDays(1));
    r.result(past, QStringLiteral("NU"), x("NU", "N001"), stay.addDays(2));
    r.result(past, QStringLiteral("HS"), x("HS", "H001"), stay.addDays(2));

    // The ICU results start two days ago at 07:00.
    const QDateTime icuDay = at(t.addDays(-2), 7, 0);
    r.result(icu, QStringLiteral("XR"), x("XR", "X002"), icuDay);
    r.result(icu, QStringLiteral("US"), x("US", "U002"), icuDay.addSecs(3600));
    r.result(icu, QStringLiteral("NU"), x("NU", "N002"), icuDay.addDays(1));
    r.result(icu, QStringLiteral("PA"), x("PA", "R001"), icuDay.addDays(1));
    // One request number shared by two laboratory results.
    const QString icuLab = r.number(QStringLiteral("LB")); // one request, two exams
    r.result(icu, QStringLiteral("LB"), x("LB", "L001"), icuDay, icuLab);
    r.result(icu, QStringLiteral("LB"), x("LB", "L009"), icuDay, icuLab);
    r.result(icu, QStringLiteral("HS"), x("HS", "H002"), icuDay.addDays(1));
    r.result(icu, QStringLiteral("HS"), x("HS", "H004"), icuDay.addDays(1));

    // The ward A results fall on yesterday from 07:30.
    const QDateTime wardDay = at(t.addDays(-1), 7, 30);
    r.result(ward, QStringLiteral("XR"), x("XR", "X004"), wardDay);
    r.result(ward, QStringLiteral("CT"), x("CT", "C001"), wardDay);
    r.result(ward, QStringLiteral("PA"), x("PA", "R002"), wardDay.addSecs(3600));
    r.result(ward, QStringLiteral("LB"), x("LB", "L016"), wardDay);
    r.result(ward, QStringLiteral("HS"), x("HS", "H003"), wardDay.addSecs(7200));

    // Patient 0000001's admission a year ago: one result of each kind the clinical summary lists.
    const Encounter& earlier = enc(cases::EarlierAdmission);
    // The earlier admission's results begin a day after it was admitted.
    const QDateTime earlierDay = earlier.admitted.addDays(1);
    r.result(earlier, QStringLiteral("XR"), x("XR", "X001"), earlierDay);
    r.result(earlier, QStringLiteral("US"), x("US", "U001"), earlierDay.addSecs(3600));
    r.result(earlier, QStringLiteral("CT"), x("CT", "C003"), earlierDay.addSecs(7200));

    // An x-ray result the department recorded without a transaction number,
    // the ward patient's first.
    r.radio.add({QStringLiteral(""), ward.idNum, d.patientOf(ward).hospNum, QStringLiteral("XR"), x("XR", "X001").code,
                 x("XR", "X001").name, wardDay.addDays(-1), wardDay.addDays(-1).addSecs(3600),
                 QString::fromLatin1(cases::Radiologist), 1, QStringLiteral("No transaction number was recorded.")});

    // The patient whose name holds an apostrophe: an ECG.
    r.result(enc(cases::ApostropheName), QStringLiteral("HS"), x("HS", "H004"), at(t.addDays(-1), 9, 0));
}

// Adds 420 results or orders per scale unit, only for closed generated admissions. With scale 0 or
// no closed admission it adds nothing.
void buildGenerated(OtherResults& r)
{
    Demo& d = r.d;
    if (d.scale == 0)
        return;
    Random& rnd = r.rnd;
    RecordFile<qint32> closed;
    for (int i = d.fixedEncounters; i < int(d.encounters.size()); ++i) {
        const Encounter& e = d.encounters[size_t(i)];
        if (e.kind == Kind::Admission && !e.isOpen())
            closed.push_back(i);
    }
    if (closed.empty())
        return;
    // LB and XR appear twice, so each is picked about 2 times in 9.
    const QString depts[] = {QStringLiteral("LB"), QStringLiteral("LB"), QStringLiteral("XR"), QStringLiteral("XR"),
                             QStringLiteral("US"), QStringLiteral("CT"), QStringLiteral("NU"), QStringLiteral("PA"),
                             QStringLiteral("HS")};
    for (int unit = 0; unit < d.scale; ++unit) {
        d.progress("other departments' results", unit, d.scale);
        for (int k = 0; k < 420; ++k) {
            const Encounter& e = d.encounters[size_t(closed[size_t(rnd.below(int(closed.size())))])];
            const QString& dept = rnd.pick(depts);
            const std::vector<OtherExam>& list = d.otherExams.at(dept);
            const OtherExam& x = list[size_t(rnd.below(int(list.size())))];
            // The usable span is the stay minus four hours, at least one hour, so a result four
            // hours later mostly stays before discharge. For example, a 3-day stay gives 259200 -
            // 14400 = 244800 s.
            const qint64 span = std::max<qint64>(3600, e.admitted.secsTo(e.discharged) - 4 * 3600);
            // The span is capped so that it fits the int that below() takes.
            const QDateTime at = e.admitted.addSecs(rnd.below(int(std::min<qint64>(span, 2000000000))));
            // About half were ordered by the department; some orders were cancelled by the ward instead.
            if (k < 180) {
                r.result(e, dept, x, at, r.order(e, dept, x, at, QStringLiteral("X")));
            } else if (k < 200) {
                r.order(e, dept, x, at, QStringLiteral("C"));
            } else {
                r.result(e, dept, x, at);
            }
        }
    }
}

} // namespace

// Writes the fixed results, then the generated ones, then finishes the inserters.
void BuildOtherResults(Demo& d)
{
    OtherResults r(d);
    buildFixed(r);
    buildGenerated(r);
    r.finish();
}

} // namespace his::db::demo::detail
