// Patients, admissions, out-patient visits and walk-in registrations: the
// fixed cases of the test hospital first, then N × 1,000 generated patients
// whose stays spread over the two years before the reference date.
#include "his/db/demo/DemoBuilder.h"
#include "his/db/demo/DemoCases.h"

namespace his::db::demo::detail {

namespace {

// Generates the patient side of the demo database. It starts with a fixed set of named admissions,
// visits and walk-ins that the cases of DemoCases.h refer to, then adds 1,000 × scale random ones
// drawn from the name, address and complaint tables below. PatientBuilder creates each patient and
// encounter in Demo's shared lists, and writePending later turns every encounter not yet written
// into rows through the seven inserters of Writers. Fixed encounters are indexed by number so
// buildFixed can look them up and adjust them; this must happen before its writePending call,
// because write reads the fields at that moment. BuildPatients seeds the number series, runs the
// fixed part, then the generated part, and finishes the inserters last.
const char* const kLastNames[] = {
    "SANTOS",   "REYES",     "CRUZ",     "BAUTISTA", "OCAMPO",   "GARCIA",    "MENDOZA",  "TORRES",   "TOMAS",
    "ANDRADA",  "CASTILLO",  "FLORES",   "VILLANUEVA", "RAMOS",  "CASTRO",    "RIVERA",   "AQUINO",   "NAVARRO",
    "SALAZAR",  "MERCADO",   "AGUILAR",  "PASCUAL",  "SORIANO",  "DOMINGO",   "GUTIERREZ", "LOPEZ",   "GONZALES",
    "DELA CRUZ", "DE LEON",  "SAMONTE",  "MANALO",   "VALDEZ",   "PANGANIBAN", "ESTRADA", "DIZON",    "SISON",
    "TAN",      "LIM",       "CO",       "YAP",      "ILAGAN",   "MACARAIG",  "LACSAMANA", "QUIAMBAO", "BALUYOT",
    "CORPUZ",   "DAVID",     "FERNANDEZ", "HERNANDEZ", "JIMENEZ", "LEGASPI",  "MARQUEZ",  "NATIVIDAD", "ORTEGA",
    "PADILLA",  "QUINTO",    "ROQUE",    "SALVADOR", "UMALI",    "VELASCO",   "ZAMORA",   "ABAD",     "BERNAL"};
const char* const kMaleNames[] = {
    "JOSE",    "JUAN",    "ANTONIO", "EDUARDO", "RICARDO", "MARIO",    "ROBERTO", "DANILO",   "ERNESTO", "ROMEO",
    "RODEL",   "JERICHO", "MARVIN",  "KEVIN",   "JOSHUA",  "ANGELO",   "MIGUEL",  "GABRIEL",  "PAOLO",   "NESTOR",
    "ARNEL",   "ROLANDO", "BENJIE",  "CARLITO", "DENNIS",  "EMMANUEL", "FELIX",   "GILBERT",  "HECTOR",  "IGNACIO"};
const char* const kFemaleNames[] = {
    "MARIA",   "ANA",     "ROSARIO", "TERESITA", "LUZVIMINDA", "CORAZON", "ELENA",  "CRISTINA", "JOCELYN", "MARICEL",
    "JENNIFER", "KRISTINE", "ANGELICA", "PATRICIA", "NICOLE",  "ANDREA",  "BEATRIZ", "CAMILLE", "DIANA",   "ESTELA",
    "FLORDELIZA", "GLORIA", "HAZEL",   "IMELDA",  "JOSEFINA",  "KATHLEEN", "LEONORA", "MILAGROS", "NORMA",  "OFELIA"};
const char* const kStreets[] = {"SAMPAGUITA ST.", "MABINI ST.", "RIZAL AVE.", "ACACIA LANE", "NARRA ST.",
                                "MOLAVE ST.",     "LUNA ST.",   "DEL PILAR ST.", "GOMEZ ST.", "BONIFACIO AVE."};
const char* const kBarangays[] = {"POBLACION", "SAN ISIDRO", "SAN ROQUE", "SANTA CRUZ", "BAGONG SILANG",
                                  "MALIGAYA",  "SAN JOSE",   "SANTO NIÑO", "BUKID",     "DALAMPASIGAN"};
const char* const kRelations[] = {"SPOUSE", "PARENT", "SON", "DAUGHTER", "SIBLING", "GUARDIAN"};
const char* const kDiets[] = {"DAT", "SOFT", "LSLF", "DM", "NPO"};
const char* const kHowAdmitted[] = {"ER", "OPD", "DA"};
// One complaint is picked for each written admission or visit and reused as chief complaint,
// admitting diagnosis, impression and, once discharged, final diagnosis.
const char* const kComplaints[] = {"LOW BACK PAIN", "WEAKNESS OF THE RIGHT SIDE OF THE BODY", "NECK PAIN",
                                   "SHOULDER PAIN", "KNEE PAIN", "DIFFICULTY WALKING", "COUGH AND DIFFICULTY OF BREATHING",
                                   "NUMBNESS OF THE HANDS", "FACIAL ASYMMETRY", "PAIN AFTER A FALL"};

// Everything the patient part writes, one inserter per table.
struct Writers {
    // Each column list fixes the order in which the matching add() calls in addPatient and write
    // pass their values, so adding or moving a column means changing both places.
    explicit Writers(Connection& c)
        : master(c, QStringLiteral("patient_data.tbmaster"),
                 {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                  QStringLiteral("MiddleName"), QStringLiteral("BirthDate"), QStringLiteral("Sex"),
                  QStringLiteral("CivilStatusID"), QStringLiteral("Street"), QStringLiteral("Barangay"),
                  QStringLiteral("TownID"), QStringLiteral("AccountNum"), QStringLiteral("Allergy1"),
                  QStringLiteral("IsWalkIn"), QStringLiteral("RegisteredAt")}),
          contacts(c, QStringLiteral("patient_data.tbmaster2"),
                   {QStringLiteral("HospNum"), QStringLiteral("ContactName"), QStringLiteral("ContactAddress"),
                    QStringLiteral("ContactRelation"), QStringLiteral("ContactTelNum"), QStringLiteral("CellNum")}),
          admissions(c, QStringLiteral("patient_data.tbPatient"),
                     {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                      QStringLiteral("DcrDate"), QStringLiteral("BillingDate"), QStringLiteral("RoomID"),
                      QStringLiteral("AccountNum1"), QStringLiteral("AttendingDoctor1"), QStringLiteral("AttendingDoctor2"),
                      QStringLiteral("AdmittingDoctor"), QStringLiteral("HowAdmittedID"), QStringLiteral("PTDiagnosisID"),
                      QStringLiteral("PTDiagnosisOthers"), QStringLiteral("PTDiagnosisDate"), QStringLiteral("Latecharges"),
                      QStringLiteral("PHICMember")}),
          flags(c, QStringLiteral("patient_data.tbPatient2"),
                {QStringLiteral("Idnum"), QStringLiteral("DietID"), QStringLiteral("OkeyPT"), QStringLiteral("OkeyLab"),
                 QStringLiteral("OkeyUltra"), QStringLiteral("OkeyXray"), QStringLiteral("OkeyCT"), QStringLiteral("OkeyRTS"),
                 QStringLiteral("OkeyAU"), QStringLiteral("OkeyHS"), QStringLiteral("OkeyNU")}),
          history(c, QStringLiteral("patient_data.tbPatientHistory"),
                  {QStringLiteral("IDNum"), QStringLiteral("Precautions"), QStringLiteral("AdmittingDiagnosis"),
                   QStringLiteral("ChiefComplaint"), QStringLiteral("AdmittingImpression"), QStringLiteral("FinalDiagnosis")}),
          visits(c, QStringLiteral("patient_data.tbOutPatient"),
                 {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"), QStringLiteral("DcrDate"),
                  QStringLiteral("BillingDate"), QStringLiteral("AccountNum"), QStringLiteral("Varnesk"),
                  QStringLiteral("ERNum"), QStringLiteral("DoctorID"), QStringLiteral("HowAdmittedID"),
                  QStringLiteral("PTDiagnosisID"), QStringLiteral("PTDiagnosisOthers"), QStringLiteral("PTDiagnosisDate"),
                  QStringLiteral("Latecharges"), QStringLiteral("PHICMember")}),
          visitHistory(c, QStringLiteral("patient_data.tbOutPatientHistory"),
                       {QStringLiteral("IDNum"), QStringLiteral("Precautions"), QStringLiteral("ChiefComplaint"),
                        QStringLiteral("BloodPressure"), QStringLiteral("Temperature"), QStringLiteral("Weight")})
    {
    }
    // Calls finish on all seven inserters; BuildPatients does this once, after both the fixed and
    // the generated parts.
    void finish()
    {
        for (Inserter* i : {&master, &contacts, &admissions, &flags, &history, &visits, &visitHistory})
            i->finish();
    }
    Inserter master, contacts, admissions, flags, history, visits, visitHistory;
};

// A negative count means there is no late-charge value: it becomes a null QVariant of type int, so
// -1 is written as NULL while 0 and 1 are written as numbers.
QVariant lateChargesValue(int v) { return v < 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v); }

// Only the code "00" carries a free-text description; every other code yields a null string, which
// write passes through textOrNull.
QString diagnosisText(const QString& code) { return code == QLatin1String("00") ? QStringLiteral("POST-MASTECTOMY LYMPHEDEMA") : QString(); }

// Creates patients and encounters in Demo's lists and writes their rows. It owns one Random stream
// that is used both while generating and while writing, so the order of calls decides every value
// drawn.
class PatientBuilder {
public:
    // generalDoctors is copied once here; admissions, and visits not given the default
    // physiatrist, pick their doctor from it.
    explicit PatientBuilder(Demo& d) : d(d), w(d.conn), rnd(d.random(11)), generalDoctors(d.generalDoctors()) {}

    // Takes the next hospital number and fills a Patient with birth date, civil status and address
    // drawn from the random stream. It writes the master row and, unless the patient is a walk-in,
    // a contact row, then appends the patient to d.patients. The returned index is what encounters
    // keep in their patient field.
    int addPatient(const QString& last, const QString& first, const QString& middle, QChar sex, int age,
                   const QDateTime& registered, bool walkIn)
    {
        Patient p;
        p.hospNum = pad(d.take(QStringLiteral("patient_data"), QStringLiteral("HOSPNUM")), 7);
        p.last = last;
        p.first = first;
        p.middle = middle;
        p.sex = sex;
        // Goes back age whole years from the registration date, then a further number of days from
        // below(365); so age 0 gives a birth date within about a year before registration.
        p.birth = registered.date().addYears(-age).addDays(-rnd.below(365));
        // Anyone under 15 always gets status "0"; adults get 2 when the percent(55) draw holds,
        // otherwise whatever between(1, 5) yields.
        p.civilStatus = age < 15 ? QStringLiteral("0") : QString::number(rnd.percent(55) ? 2 : rnd.between(1, 5));
        p.street = QString::number(rnd.between(1, 999));
        p.street += u' ' + QString::fromLatin1(rnd.pick(kStreets));
        p.barangay = QStringLiteral("BRGY. ") + QString::fromUtf8(rnd.pick(kBarangays));
        // Town IDs are "T" plus a three-digit number, e.g. 7 → "T007".
        p.town = QStringLiteral("T") + pad(rnd.between(1, 10), 3);
        p.registered = registered;
        p.walkIn = walkIn;
        const bool allergic = rnd.percent(12);
        static const char* const allergies[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "M1", "M2", "M3", "O1", "O2"};
        // AccountNum repeats the hospital number, which is the personal account encounters start
        // with. The allergic draw happens before this row, and an allergy code is picked only when
        // it holds.
        w.master.add({p.hospNum, p.last, p.first, textOrNull(p.middle), day(p.birth), QString(p.sex), p.civilStatus,
                      p.street, p.barangay, p.town, p.hospNum,
                      allergic ? QVariant(QString::fromLatin1(rnd.pick(allergies))) : nullText(), walkIn ? 1 : 0,
                      registered});
        // Walk-ins get no contact row, and so draw nothing more here.
        if (!walkIn) {
            const QString contactFirst = QString::fromLatin1(rnd.percent(50) ? rnd.pick(kMaleNames) : rnd.pick(kFemaleNames));
            const QString relation = QString::fromLatin1(rnd.pick(kRelations));
            // Phone numbers take the form (000) 5NN-NNNN; the contact shares the patient's last
            // name and address.
            QString phone = QStringLiteral("(000) 5") + pad(rnd.below(100), 2);
            phone += u'-' + pad(rnd.below(10000), 4);
            w.contacts.add({p.hospNum, contactFirst + u' ' + p.last, p.street + QStringLiteral(", ") + p.barangay, relation,
                            phone, QStringLiteral("0900") + pad(rnd.below(10000000), 7)});
        }
        // The pushed element's position is the index returned, which callers pass back as the
        // patient of an encounter.
        d.patients.push_back(p);
        return int(d.patients.size()) - 1;
    }

    // The sex draw chooses the first-name table, percent(5) leaves the middle name null, and the
    // percent(10) branch gives ages 1–14 against 15–90 otherwise.
    int randomPatient(const QDateTime& registered, bool walkIn)
    {
        const bool male = rnd.percent(50);
        const QString first = QString::fromLatin1(male ? rnd.pick(kMaleNames) : rnd.pick(kFemaleNames));
        const QString middle = rnd.percent(5) ? QString() : QString::fromLatin1(rnd.pick(kLastNames));
        const int age = rnd.percent(10) ? rnd.between(1, 14) : rnd.between(15, 90);
        return addPatient(QString::fromLatin1(rnd.pick(kLastNames)), first, middle, male ? u'M' : u'F', age, registered,
                          walkIn);
    }

    // Opens an admission numbered from the ADMISSION series (seeded at 100001 in BuildPatients).
    // The account is the patient's own hospital number until setCompany replaces it, and the
    // doctor and diagnosis are drawn at random. The returned reference lets the caller adjust the
    // encounter before writePending writes it.
    Encounter& admission(int patient, const QString& roomId, const QDateTime& admitted)
    {
        Encounter e;
        e.patient = patient;
        e.kind = Kind::Admission;
        e.idNum = QString::number(d.take(QStringLiteral("patient_data"), QStringLiteral("ADMISSION")));
        e.admitted = admitted;
        // Keeps a pointer to the room; write reads its id for RoomID.
        e.room = &d.room(roomId);
        e.account = d.patients[size_t(patient)].hospNum;
        e.personal = true;
        e.doctor = rnd.pick(generalDoctors);
        e.diagnosis = d.activeDiagnoses[rnd.below(int(d.activeDiagnoses.size()))];
        return push(e);
    }

    // Out-patient numbers carry a trailing B, e.g. 200001 → "200001B". The percent(50) draw
    // chooses between the default physiatrist and a random general doctor.
    Encounter& visit(int patient, const QDateTime& admitted)
    {
        Encounter e;
        e.patient = patient;
        e.kind = Kind::Visit;
        e.idNum = QString::number(d.take(QStringLiteral("patient_data"), QStringLiteral("VISIT"))) + u'B';
        e.admitted = admitted;
        e.account = d.patients[size_t(patient)].hospNum;
        e.personal = true;
        e.doctor = rnd.percent(50) ? QString::fromLatin1(cases::DefaultPhysiatrist)
                                   : rnd.pick(generalDoctors);
        e.diagnosis = d.activeDiagnoses[rnd.below(int(d.activeDiagnoses.size()))];
        return push(e);
    }

    // Walk-in numbers are W plus seven digits, e.g. 1 → "W0000001". The encounter starts at the
    // patient's registration time and has no doctor or diagnosis. Its null diagnosis also makes
    // write leave the diagnosis date empty.
    Encounter& walkIn(int patient)
    {
        Encounter e;
        e.patient = patient;
        e.kind = Kind::WalkIn;
        e.idNum = QStringLiteral("W") + pad(d.take(QStringLiteral("patient_data"), QStringLiteral("WALKIN")), 7);
        e.admitted = d.patients[size_t(patient)].registered;
        e.account = d.patients[size_t(patient)].hospNum;
        e.personal = true;
        e.diagnosis = QString();
        return push(e);
    }

    // Moves the encounter to a company account. hmo is copied from the company with that account;
    // with no match it keeps its old value, and with several matches the last one wins.
    void setCompany(Encounter& e, const QString& account)
    {
        e.account = account;
        e.personal = false;
        for (const Company& c : d.companies)
            if (c.account == account)
                e.hmo = c.hmo;
    }

    // Writes the rows of every encounter made so far and not yet written.
    void writePending()
    {
        // m_written persists between calls, so each encounter is written once. Writing draws from
        // the same rnd as generation, so changing when this runs changes every generated value
        // that follows.
        for (; m_written < d.encounters.size(); ++m_written)
            write(d.encounters[m_written]);
        d.encounters.store();
    }

    void finish() { w.finish(); }

private:
    // Indexes the encounter by idNum while d.fixedEncounters is still 0, that is, until buildFixed
    // sets it after its last fixed encounter; generated encounters are never indexed.
    Encounter& push(Encounter& e)
    {
        // Only the fixed cases are looked up by their number.
        if (d.fixedEncounters == 0)
            d.encounterIndex.insert(e.idNum, int(d.encounters.size()));
        return d.encounters.push_back(e);
    }

    // Turns one encounter into rows according to its kind. The patient is copied out of
    // d.patients. How-admitted and complaint are drawn for every kind, walk-ins included, so each
    // encounter uses those two draws before its kind-specific ones.
    void write(const Encounter& e)
    {
        const Patient p = d.patients[size_t(e.patient)];
        const QVariant diagnosis = textOrNull(e.diagnosis);
        const QVariant others = textOrNull(diagnosisText(e.diagnosis));
        // A diagnosis date, one hour after admission, is written only when there is a diagnosis;
        // otherwise an invalid QDateTime goes to when().
        const QVariant diagnosedAt = e.diagnosis.isNull() ? when(QDateTime()) : when(e.admitted.addSecs(3600));
        const QVariant phic = e.phic ? QVariant(QStringLiteral("Y")) : QVariant(QStringLiteral("N"));
        const QString how = QString::fromLatin1(rnd.pick(kHowAdmitted));
        const QString complaint = QString::fromLatin1(rnd.pick(kComplaints));
        switch (e.kind) {
        case Kind::Admission:
            // The encounter's doctor fills both AttendingDoctor1 and AdmittingDoctor;
            // AttendingDoctor2 stays NULL.
            w.admissions.add({e.idNum, p.hospNum, e.admitted, when(e.discharged), when(e.billed), e.room->id, e.account,
                              e.doctor, nullText(), e.doctor, how, diagnosis, others, diagnosedAt,
                              lateChargesValue(e.lateCharges), phic});
            // OkeyPT is 0 only for cash-basis admissions; the other eight flags are always 1.
            w.flags.add({e.idNum, QString::fromLatin1(rnd.pick(kDiets)), e.cashBasis ? 0 : 1, 1, 1, 1, 1, 1, 1, 1, 1});
            // The final diagnosis is filled only once the stay has a valid discharge time.
            w.history.add({e.idNum, textOrNull(e.precautions), complaint, complaint,
                           QStringLiteral("TO CONSIDER ") + complaint, e.discharged.isValid() ? QVariant(complaint) : nullText()});
            break;
        case Kind::Visit:
            // Varnesk is 0 for a personal account and 1 for a company one; a six-digit ER number
            // is drawn only for ER visits.
            w.visits.add({e.idNum, p.hospNum, e.admitted, when(e.discharged), when(e.billed), e.account, e.personal ? 0 : 1,
                          e.er ? QVariant(pad(rnd.between(1, 999999), 6)) : nullText(), e.doctor, how, diagnosis, others,
                          diagnosedAt, lateChargesValue(e.lateCharges), phic});
            // Vital signs are drawn fresh for each row: blood pressure such as "120/80",
            // temperature "36." followed by a digit from between(4, 9), and weight from
            // between(40, 95).
            w.visitHistory.add({e.idNum, textOrNull(e.precautions), complaint,
                                QStringLiteral("%1/%2").arg(rnd.between(100, 150)).arg(rnd.between(60, 95)),
                                QStringLiteral("36.%1").arg(rnd.between(4, 9)), QString::number(rnd.between(40, 95))});
            break;
        case Kind::WalkIn:
            // As the walk-in registration writes it: a personal account and nothing else.
            w.visits.add({e.idNum, p.hospNum, e.admitted, when(e.discharged), nullText(), e.account, 0, nullText(),
                          nullText(), nullText(), nullText(), nullText(), when(QDateTime()), lateChargesValue(-1), nullText()});
            break;
        }
    }

public:
    Demo& d;
    Writers w;
    Random rnd;
    const QStringList generalDoctors;

private:
    size_t m_written = 0;
};

// Creates the named cases in the order DemoCases.h expects: 25 admissions, 15 visits, 2 walk-ins
// and two earlier stays of patient 0000001, 44 encounters in all. The cases are then looked up by
// number and adjusted, and all of that comes before the single writePending at the end.
void buildFixed(PatientBuilder& b)
{
    Demo& d = b.d;
    const QDate t = d.today;
    struct Person {
        const char *last, *first, *middle;
        char sex;
        int age;
    };
    // Patients 0000001 … 0000025: the admissions of DemoCases.h, in that order.
    const Person admitted[] = {
        {"SANTIAGO", "ROBERTO", "MANALO", 'M', 58},     {"DELOS REYES", "CARMEN", "SISON", 'F', 64},
        {"VILLAFLOR", "ARTURO", "DIAZ", 'M', 71},       {"MANANSALA", "LOURDES", "TAN", 'F', 45},
        {"BONIFACIO", "EDGARDO", "LIM", 'M', 39},       {"LAUREL", "PATRICIA", "CO", 'F', 52},
        {"HIZON", "FERDINAND", "YAP", 'M', 67},         {"ZAMORA", "BEATRIZ", "QUINTO", 'F', 80},
        {"ILUSTRE", "GERARDO", "ABAD", 'M', 49},        {"MAGBANUA", "CECILIA", "ORTEGA", 'F', 36},
        {"ALVAREZ", "DIOSDADO", "ROQUE", 'M', 74},      {"PUNZALAN", "MIGUELITO", "DAVID", 'M', 6},
        {"SERRANO", "NIDA", "BERNAL", 'F', 55},         {"TOLENTINO", "RENATO", "UMALI", 'M', 62},
        {"ESGUERRA", "VIRGINIA", "LEGASPI", 'F', 69},   {"QUIRINO", "BENITO", "PADILLA", 'M', 77},
        {"MALVAR", "SOCORRO", "NATIVIDAD", 'F', 83},    {"LUNA", "ANTONIO", "MARQUEZ", 'M', 60},
        {"ROXAS", "ELVIRA", "JIMENEZ", 'F', 47},        {"OSMENA", "DOLORES", "HERNANDEZ", 'F', 51},
        {"MACAPAGAL", "ISIDRO", "FERNANDEZ", 'M', 66},  {"O'NEILL", "ROSARIO", "CORPUZ", 'F', 44},
        {"GATCHALIAN", "NORBERTO", nullptr, 'M', 38},   {"AGONCILLO", "REMEDIOS", "BALUYOT", 'F', 72},
        {"ESPINO", "BABY BOY", "SALVADOR", 'M', 0},
    };
    const char* rooms[] = {"201", "203", "205", "302", "304", "306", "404", "P02", "P06", "301", "ICU1", "PICU1", "202",
                           "303", "305", "401", "402", "403", "204", "206", "405", "406", "P01", "302", "NUR1"};
    // Admission i starts 2 + i % 8 days ago at hour 8 + i % 10, minute 7i % 60; e.g. i = 9 gives 3
    // days ago at 17:03. Each patient registers 30 minutes before admission, and rooms[i] gives
    // the room.
    for (int i = 0; i < 25; ++i) {
        const Person& pp = admitted[i];
        const int daysIn = 2 + i % 8;
        const QDateTime in = at(t.addDays(-daysIn), 8 + i % 10, (i * 7) % 60);
        const int p = b.addPatient(QString::fromLatin1(pp.last), QString::fromLatin1(pp.first),
                                   pp.middle ? QString::fromLatin1(pp.middle) : QString(), QChar(pp.sex), pp.age,
                                   in.addSecs(-1800), false);
        Encounter& e = b.admission(p, QString::fromLatin1(rooms[i]), in);
        // phic is set for i = 0, 3, …, 24, nine admissions; the adjustments below can add more.
        e.phic = i % 3 == 0;
    }
    // adm finds a fixed encounter through the number index filled by push and returns its pending
    // entry, so edits made through it reach the rows written by writePending.
    auto adm = [&](const char* id) -> Encounter& { return d.encounters.pending(size_t(d.encounter(QString::fromLatin1(id)))); };
    adm(cases::OpenWardA).precautions = QStringLiteral("Fall risk: assist on every transfer.");
    b.setCompany(adm(cases::OpenHmo), QStringLiteral("HMO01"));
    adm(cases::OpenIcu).precautions = QStringLiteral("Patient's left arm carries an IV line; no heat modalities on it.");
    adm(cases::CashBasis).cashBasis = true;
    {
        Encounter& e = adm(cases::BilledLateCharges);
        // Like BilledClosed and Discharged below, this case moves the admission further back than
        // the loop set it, so the stay ends days before today and carries a billing time.
        e.admitted = at(t.addDays(-12), 9, 30);
        e.discharged = at(t.addDays(-3), 10, 0);
        e.billed = at(t.addDays(-3), 14, 0);
        e.lateCharges = 1;
        b.setCompany(e, QStringLiteral("CORP01"));
    }
    {
        Encounter& e = adm(cases::BilledClosed);
        e.admitted = at(t.addDays(-15), 11, 0);
        e.discharged = at(t.addDays(-5), 10, 0);
        e.billed = at(t.addDays(-5), 15, 30);
        e.lateCharges = 0;
    }
    adm(cases::NoDiagnosis).diagnosis = QString();
    adm(cases::DiagnosisOthers).diagnosis = QStringLiteral("00");
    adm(cases::PhicMember).phic = true;
    {
        Encounter& e = adm(cases::Discharged);
        e.admitted = at(t.addDays(-48), 7, 45);
        e.discharged = at(t.addDays(-40), 10, 30);
        e.billed = at(t.addDays(-40), 13, 0);
        // -1 makes lateChargesValue write NULL.
        e.lateCharges = -1;
    }

    // Patients 0000026 … 0000040: the visits.
    const Person visiting[] = {
        {"CAYETANO", "MARIBEL", "SY", 'F', 41},    {"RECTO", "FELIPE", "GO", 'M', 57},
        {"TANCHANCO", "LORNA", "UY", 'F', 33},     {"GUEVARRA", "ROGELIO", "ONG", 'M', 48},
        {"PALMA", "AURORA", "CHUA", 'F', 62},      {"SUMULONG", "VICENTE", "TIU", 'M', 29},
        {"ARELLANO", "PERLA", "KO", 'F', 54},      {"BALAGTAS", "FRANCISCO", "DY", 'M', 68},
        {"DAGOHOY", "CONCHITA", "LAO", 'F', 75},   {"ESCOLTA", "TEODORO", "WEE", 'M', 43},
        {"FORBES", "MERCEDES", "ANG", 'F', 37},    {"GALICIA", "WILFREDO", "SO", 'M', 52},
        {"HIDALGO", "ROSALINDA", "PO", 'F', 46},   {"IBARRA", "CRISOSTOMO", "TE", 'M', 59},
        {"JACINTO", "ESPERANZA", "HO", 'F', 66},
    };
    for (int i = 0; i < 15; ++i) {
        const Person& pp = visiting[i];
        // Visits 0, 1, 2, 4, 5 and 6 are open today at hour 8 + i, minute 15. The rest started 6 +
        // 4i days ago, e.g. i = 7 → 34 days ago at 10:00.
        const bool open = i < 3 || i == 4 || i == 5 || i == 6;
        const QDateTime in = open ? at(t, 8 + i, 15) : at(t.addDays(-(6 + 4 * i)), 9 + i % 6, 0);
        // Visiting patients register 400 days before their visit.
        const int p = b.addPatient(QString::fromLatin1(pp.last), QString::fromLatin1(pp.first), QString::fromLatin1(pp.middle),
                                   QChar(pp.sex), pp.age, in.addDays(-400), false);
        Encounter& e = b.visit(p, in);
        // Visits 1, 3, 7 and 11 stay personal; the others get companies[3 + i % 4], e.g. i = 0 →
        // companies[3], i = 2 → companies[5].
        if (i != 1 && i % 4 != 3)
            b.setCompany(e, d.companies[size_t(3 + i % 4)].account);
        if (!open) {
            e.discharged = in.addSecs(2 * 3600);
            // A closed visit is billed three hours in only if it is on a company account at this
            // point; setCompany calls made afterwards do not revisit the billing time.
            e.billed = e.personal ? QDateTime() : in.addSecs(3 * 3600);
        }
    }
    auto vis = [&](const char* id) -> Encounter& { return d.encounters.pending(size_t(d.encounter(QString::fromLatin1(id)))); };
    vis(cases::CompanyVisit).precautions = QStringLiteral("Hypertensive: take the blood pressure before exercise.");
    b.setCompany(vis(cases::CompanyVisit), QStringLiteral("CORP02"));
    {
        Encounter& e = vis(cases::ErHmoVisit);
        b.setCompany(e, QStringLiteral("HMO02"));
        e.er = true;
    }
    {
        Encounter& e = vis(cases::BilledVisit);
        b.setCompany(e, QStringLiteral("CORP01"));
        e.admitted = at(t.addDays(-6), 9, 0);
        e.discharged = at(t.addDays(-6), 11, 0);
        e.billed = at(t.addDays(-6), 12, 0);
    }
    b.setCompany(vis(cases::HmoVisit), QStringLiteral("HMO03"));

    // Patients 0000041, 0000042: walk-ins registered by the department.
    b.walkIn(b.addPatient(QStringLiteral("PAGTALUNAN"), QStringLiteral("ERLINDA"), QStringLiteral("MORALES"), u'F', 50,
                          at(t.addDays(-1), 9, 10), true));
    b.walkIn(b.addPatient(QStringLiteral("SARMIENTO"), QStringLiteral("JOVITO"), QStringLiteral("PINEDA"), u'M', 34,
                          at(t, 8, 40), true));
    // Patient 0000001's earlier stays, both closed: an admission a year ago and a visit half a year ago.
    {
        // These two stays are created after the walk-ins, so they take the series numbers
        // following all earlier fixed cases.
        const int santiago = adm(cases::OpenWardA).patient;
        Encounter& earlier = b.admission(santiago, QStringLiteral("203"), at(t.addDays(-380), 10, 20));
        earlier.discharged = at(t.addDays(-371), 11, 0);
        earlier.billed = at(t.addDays(-371), 14, 0);
        earlier.lateCharges = 0;
        Encounter& visit = b.visit(santiago, at(t.addDays(-190), 9, 30));
        visit.discharged = visit.admitted.addSecs(2 * 3600);
    }
    // Setting this stops push from indexing, so it has to happen before buildGenerated creates any
    // encounter.
    d.fixedEncounters = int(d.encounters.size());
    b.writePending();
}

// Generates 1,000 × scale encounters, each with a new random patient, and writes them in batches.
// Slots repeat every 20 as 11 admissions, 7 visits and 2 walk-ins. Times reach back up to two
// years before today.
void buildGenerated(PatientBuilder& b)
{
    Demo& d = b.d;
    Random& rnd = b.rnd;
    std::vector<QString> wardRooms, icuRooms;
    // Rooms are split by their icu flag so admissions can draw ICU rooms separately from ward
    // rooms.
    for (const Room& r : d.rooms)
        (r.icu ? icuRooms : wardRooms).push_back(r.id);
    const long long count = 1000LL * d.scale;
    for (long long n = 0; n < count; ++n) {
        const int slot = int(n % 20); // 11 admissions, 7 visits, 2 walk-ins in every 20
        // An encounter stays open (no discharge) when below(20) returns 0.
        const bool open = rnd.below(20) == 0;
        // Nothing happens after the demo's "now".
        auto before = [&](QDateTime t) { return t < d.now ? t : d.now.addSecs(-rnd.between(1, 8) * 3600); };
        if (slot < 11) {
            QDateTime in;
            // Open admissions began within the last 14 days and closed ones 16 to 730 days ago. A
            // closed stay lasts 1 to 14 days, so its discharge falls at least two days before
            // today.
            if (open)
                in = before(rnd.timeOn(d.today.addDays(-rnd.below(14)), 6, 21));
            else
                in = rnd.timeOn(d.today.addDays(-rnd.between(16, 730)), 6, 21);
            const int p = b.randomPatient(in.addSecs(-1800), false);
            Encounter& e = b.admission(p, rnd.percent(8) ? rnd.pick(icuRooms) : rnd.pick(wardRooms), in);
            // Account draw: 0–19 gives one of companies 0–2, 20–27 one of companies 3–6, and 28–99
            // keeps the personal account.
            const int account = rnd.below(100);
            if (account < 20)
                b.setCompany(e, d.companies[size_t(rnd.below(3))].account);
            else if (account < 28)
                b.setCompany(e, d.companies[size_t(3 + rnd.below(4))].account);
            // Only personal accounts can be cash basis.
            e.cashBasis = e.personal && rnd.percent(4);
            e.phic = rnd.percent(40);
            const int diag = rnd.below(100);
            // Diagnosis draw: under 10 gives none, 10–14 the free-text code "00", otherwise the
            // diagnosis admission() drew.
            e.diagnosis = diag < 10 ? QString() : diag < 15 ? QStringLiteral("00") : e.diagnosis;
            if (!open) {
                e.discharged = rnd.timeOn(in.date().addDays(rnd.between(1, 14)), 8, 16);
                e.billed = e.discharged.addSecs(rnd.between(1, 4) * 3600);
                const int late = rnd.below(100);
                // Late charges: under 85 → 1, 85–94 → 0, 95–99 → -1, which is written as NULL.
                e.lateCharges = late < 85 ? 1 : late < 95 ? 0 : -1;
            }
            if (rnd.percent(2))
                e.precautions = QStringLiteral("Watch for orthostatic hypotension.");
        } else if (slot < 18) {
            // Open visits started today or yesterday and are clamped before now; closed ones
            // started 1 to 730 days ago. The patient registered 0 to 900 days before the visit.
            const QDateTime in = open ? before(rnd.timeOn(d.today.addDays(-rnd.below(2)), 7, 16))
                                      : rnd.timeOn(d.today.addDays(-rnd.between(1, 730)), 7, 16);
            const int p = b.randomPatient(in.addDays(-rnd.between(0, 900)), false);
            Encounter& e = b.visit(p, in);
            if (rnd.percent(40))
                b.setCompany(e, d.companies[size_t(rnd.below(int(d.companies.size())))].account);
            e.er = rnd.percent(15);
            e.phic = rnd.percent(30);
            if (rnd.percent(10))
                e.diagnosis = QString();
            if (!open) {
                e.discharged = in.addSecs(rnd.between(1, 4) * 3600);
                // Only company visits get a billing time, half an hour after discharge.
                if (!e.personal)
                    e.billed = e.discharged.addSecs(1800);
            }
        } else {
            // The walk-in patient registers at this time, which walkIn copies as the encounter's
            // start.
            const QDateTime in = open ? rnd.timeOn(d.today, 7, 15) : rnd.timeOn(d.today.addDays(-rnd.between(1, 730)), 7, 16);
            Encounter& e = b.walkIn(b.randomPatient(in, true));
            if (!open)
                e.discharged = in.addSecs(2 * 3600);
        }
        // Every 1024 encounters (n = 1023, 2047, …) the batch is written and progress reported;
        // the writePending after the loop writes the remainder.
        if ((n & 1023) == 1023) {
            b.writePending();
            d.progress("patients", n + 1, count);
        }
    }
    b.writePending();
}

} // namespace

// Seeds the four number series, so hospital and walk-in numbers start at 1, admissions at 100001
// and visits at 200001. Fixed cases are built before generated ones so they take the first
// numbers; finish flushes every table last.
void BuildPatients(Demo& d)
{
    d.series[QStringLiteral("patient_data.HOSPNUM")] = 1;
    d.series[QStringLiteral("patient_data.ADMISSION")] = 100001;
    d.series[QStringLiteral("patient_data.VISIT")] = 200001;
    d.series[QStringLiteral("patient_data.WALKIN")] = 1;
    PatientBuilder b(d);
    buildFixed(b);
    buildGenerated(b);
    b.finish();
}

} // namespace his::db::demo::detail
