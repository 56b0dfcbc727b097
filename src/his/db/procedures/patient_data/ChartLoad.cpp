/*
 * Loads what the chart window shows for one patient; each reader runs one bound query and maps its
 * first row into a plain struct. The admission and visit headers share the master column list and
 * its joins, and both go through patientOf and doctorName. Those helpers build the address and the
 * "DR. " names by joining only the parts that are not blank. IsVisitId tells the two kinds of ID
 * apart by their last letter. The smaller readers (company, cell number, contact, diet, vital
 * signs) stand alone, and each gives nullopt or "" when no row matches.
 */
#include "his/db/procedures/patient_data/ChartLoad.h"

namespace his::db::patient_data {

namespace {

// Removes trailing whitespace only and keeps leading blanks, which QString::trimmed would drop: "
// ab  " becomes "  ab".
QString rtrim(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Trims each part and drops the ones left empty before joining, so Null or blank columns leave no
// doubled separator: {"12 Rd", "", " Town ", "Prov"} joined with ", " gives "12 Rd, Town, Prov".
QString joinNonEmpty(const QStringList& parts, const QString& sep)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(sep);
}

// Builds the name from the aliased columns prefix+First, prefix+Middle and prefix+Last. When all
// three are blank (no doctor code, or the LEFT JOIN found no doctor) it returns "" rather than a
// bare "DR. ".
QString doctorName(const RowSet& rs, int row, const QString& prefix)
{
    const QString name = joinNonEmpty({rs.text(row, prefix + QStringLiteral("First")),
                                       rs.text(row, prefix + QStringLiteral("Middle")),
                                       rs.text(row, prefix + QStringLiteral("Last"))},
                                      QStringLiteral(" "));
    return name.isEmpty() ? QString() : QStringLiteral("DR. ") + name;
}

// The master columns shared by both header queries, aliased with "m".
const char* const kMasterColumns =
    "m.HospNum AS MHospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, m.AccountNum AS MAccountNum, "
    "m.Street, m.Barangay, cs.CivilStatus, tw.Town, tw.Province ";
// Appended after each query's own joins. Both are LEFT joins, so a master row with no civil status
// or town still reads, with those columns blank.
const char* const kMasterJoins =
    "LEFT JOIN build_file.tbCoCivilStatus cs ON cs.CivilStatusID = m.CivilStatusID "
    "LEFT JOIN build_file.tbCoTown tw ON tw.TownID = m.TownID ";

// Reads the columns kMasterColumns selects. HospNum and AccountNum come from their M-prefixed
// aliases because the admission and visit queries also select same-named columns from their own
// tables.
ChartPatient patientOf(const RowSet& rs, int row)
{
    ChartPatient p;
    p.HospNum = rs.text(row, QStringLiteral("MHospNum"));
    p.LastName = rs.text(row, QStringLiteral("LastName"));
    p.FirstName = rs.text(row, QStringLiteral("FirstName"));
    p.MiddleName = rs.text(row, QStringLiteral("MiddleName"));
    p.Sex = rs.text(row, QStringLiteral("Sex"));
    p.CivilStatus = rs.text(row, QStringLiteral("CivilStatus"));
    p.BirthDate = rs.date(row, QStringLiteral("BirthDate"));
    p.AccountNumber = rs.text(row, QStringLiteral("MAccountNum"));
    p.CompleteAddress = joinNonEmpty({rs.text(row, QStringLiteral("Street")), rs.text(row, QStringLiteral("Barangay")),
                                      rs.text(row, QStringLiteral("Town")), rs.text(row, QStringLiteral("Province"))},
                                     QStringLiteral(", "));
    return p;
}

} // namespace

// Only an upper-case trailing B counts, and the ID is not trimmed, so an ID ending in "B " with a
// trailing blank reads as an admission.
bool IsVisitId(const QString& idNum)
{
    return idNum.endsWith(QLatin1Char('B'));
}

QString ChartPatient::AgeOn(const QDate& today) const
{
    if (!BirthDate.isValid())
        return {};
    // Counts calendar years, then takes one off while today's month and day come before the
    // birthday. Born in June of year Y: in May of Y+24 this gives 23, and from that June day on it
    // gives 24. A birth date after today is clamped to 0.
    int years = today.year() - BirthDate.year();
    if (today.month() < BirthDate.month() || (today.month() == BirthDate.month() && today.day() < BirthDate.day()))
        --years;
    return QString::number(std::max(years, 0));
}

// Each part loses its trailing blanks and so does the result. Last "AB  ", first "C", middle ""
// gives "AB, C"; with an empty first name the trailing blank of "AB, " is cut, leaving "AB,".
QString ChartPatient::DisplayName() const
{
    QString name = rtrim(LastName) + QStringLiteral(", ") + rtrim(FirstName);
    if (!rtrim(MiddleName).isEmpty())
        name += QLatin1Char(' ') + rtrim(MiddleName);
    return rtrim(name);
}

// One query joins the admission to its patient master, its room's class, its company, how it was
// admitted, three doctors and its history. The master join is inner, so an admission whose master
// row is missing reads as none. The lookup joins are LEFT, so a missing code leaves a blank rather
// than dropping the row.
std::optional<ChartAdmission> LoadChartAdmission(Connection& conn, const QString& idNum)
{
    const RowSet rs = conn.query(
        QStringLiteral("SELECT a.IdNum, a.HospNum, a.AdmDate, a.DcrDate, a.RoomID, r.RoomClassID, a.AccountNum1, "
                       "co.Company, ha.Description AS HowAdmitted, a.AttendingDoctor1, "
                       "d1.FirstName AS D1First, d1.MiddleName AS D1Middle, d1.LastName AS D1Last, "
                       "d2.FirstName AS D2First, d2.MiddleName AS D2Middle, d2.LastName AS D2Last, "
                       "d3.FirstName AS D3First, d3.MiddleName AS D3Middle, d3.LastName AS D3Last, "
                       "h.AdmittingDiagnosis, h.ChiefComplaint, h.AdmittingImpression, h.FinalDiagnosis, ")
            + QLatin1String(kMasterColumns)
            + QStringLiteral("FROM patient_data.tbPatient a "
                             "JOIN patient_data.tbmaster m ON m.HospNum = a.HospNum "
                             "LEFT JOIN build_file.TbCoRoom r ON r.RoomID = a.RoomID "
                             "LEFT JOIN build_file.tbCoCompany co ON co.AccountNum = a.AccountNum1 "
                             "LEFT JOIN build_file.tbCoHowAdmitted ha ON ha.HowAdmittedID = a.HowAdmittedID "
                             "LEFT JOIN build_file.tbCoDoctor d1 ON d1.DoctorID = a.AttendingDoctor1 "
                             "LEFT JOIN build_file.tbCoDoctor d2 ON d2.DoctorID = a.AttendingDoctor2 "
                             "LEFT JOIN build_file.tbCoDoctor d3 ON d3.DoctorID = a.AdmittingDoctor "
                             "LEFT JOIN patient_data.tbPatientHistory h ON h.IDNum = a.IdNum ")
            + QLatin1String(kMasterJoins) + QStringLiteral("WHERE a.IdNum = ?"),
        {idNum.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    ChartAdmission a;
    a.IdNum = rs.text(0, QStringLiteral("IdNum"));
    a.HospNum = rs.text(0, QStringLiteral("HospNum"));
    a.AdmissionDate = rs.dateTime(0, QStringLiteral("AdmDate"));
    a.DischargeDate = rs.dateTime(0, QStringLiteral("DcrDate"));
    a.RoomID = rs.text(0, QStringLiteral("RoomID"));
    a.RoomClassID = rs.text(0, QStringLiteral("RoomClassID"));
    a.AccountNumber = rs.text(0, QStringLiteral("AccountNum1"));
    a.Company = rs.text(0, QStringLiteral("Company"));
    a.HowAdmitted = rs.text(0, QStringLiteral("HowAdmitted"));
    a.AttendingDoctor1Code = rs.text(0, QStringLiteral("AttendingDoctor1"));
    // d1, d2 and d3 alias the first attending, second attending and admitting doctor, in the order
    // the query joins them.
    a.AttendingDoctor1 = doctorName(rs, 0, QStringLiteral("D1"));
    a.AttendingDoctor2 = doctorName(rs, 0, QStringLiteral("D2"));
    a.AdmittingDoctor = doctorName(rs, 0, QStringLiteral("D3"));
    a.AdmittingDiagnosis = rs.text(0, QStringLiteral("AdmittingDiagnosis"));
    a.ChiefComplaint = rs.text(0, QStringLiteral("ChiefComplaint"));
    a.AdmittingImpression = rs.text(0, QStringLiteral("AdmittingImpression"));
    a.FinalDiagnosis = rs.text(0, QStringLiteral("FinalDiagnosis"));
    a.Patient = patientOf(rs, 0);
    return a;
}

std::optional<ChartVisit> LoadChartVisit(Connection& conn, const QString& idNum, const QString& hospNum)
{
    // Here the master is LEFT joined, so a visit whose patient row is missing still loads. Both
    // IdNum and HospNum must match, so a visit filed under another patient number reads as none.
    const RowSet rs = conn.query(
        QStringLiteral("SELECT o.IdNum, o.HospNum, o.AdmDate, o.DcrDate, o.AccountNum, co.Company, o.DoctorID, "
                       "d1.FirstName AS D1First, d1.MiddleName AS D1Middle, d1.LastName AS D1Last, "
                       "ha.Description AS HowAdmitted, h.ChiefComplaint, h.BloodPressure, h.Temperature, h.Weight, ")
            + QLatin1String(kMasterColumns)
            + QStringLiteral("FROM patient_data.tbOutPatient o "
                             "LEFT JOIN patient_data.tbmaster m ON m.HospNum = o.HospNum "
                             "LEFT JOIN build_file.tbCoCompany co ON co.AccountNum = o.AccountNum "
                             "LEFT JOIN build_file.tbCoHowAdmitted ha ON ha.HowAdmittedID = o.HowAdmittedID "
                             "LEFT JOIN build_file.tbCoDoctor d1 ON d1.DoctorID = o.DoctorID "
                             "LEFT JOIN patient_data.tbOutPatientHistory h ON h.IDNum = o.IdNum ")
            + QLatin1String(kMasterJoins) + QStringLiteral("WHERE o.IdNum = ? AND o.HospNum = ?"),
        {idNum.trimmed(), hospNum.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    ChartVisit v;
    v.IdNum = rs.text(0, QStringLiteral("IdNum"));
    v.HospNum = rs.text(0, QStringLiteral("HospNum"));
    v.AdmissionDate = rs.dateTime(0, QStringLiteral("AdmDate"));
    v.DischargeDate = rs.dateTime(0, QStringLiteral("DcrDate"));
    v.AccountNumber = rs.text(0, QStringLiteral("AccountNum"));
    v.Company = rs.text(0, QStringLiteral("Company"));
    v.DoctorID = rs.text(0, QStringLiteral("DoctorID"));
    v.Doctor = doctorName(rs, 0, QStringLiteral("D1"));
    v.HowAdmitted = rs.text(0, QStringLiteral("HowAdmitted"));
    v.ChiefComplaint = rs.text(0, QStringLiteral("ChiefComplaint"));
    v.BloodPressure = rs.text(0, QStringLiteral("BloodPressure"));
    v.Temperature = rs.text(0, QStringLiteral("Temperature"));
    v.Weight = rs.text(0, QStringLiteral("Weight"));
    // A Null MHospNum means the LEFT JOIN found no master row, and Patient then stays nullopt
    // instead of holding all-blank fields.
    if (!rs.isNull(0, QStringLiteral("MHospNum")))
        v.Patient = patientOf(rs, 0);
    return v;
}

// Binds the account number untrimmed, unlike the patient readers. A row whose company is Null
// gives "" rather than nullopt.
std::optional<QString> AccountCompany(Connection& conn, const QString& accountNum)
{
    const RowSet rs =
        conn.query(QStringLiteral("SELECT Company FROM build_file.tbCoCompany WHERE AccountNum = ?"), {accountNum});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, QStringLiteral("Company"));
}

// A row with a Null CellNum gives "", so nullopt only marks a patient without a tbmaster2 row.
std::optional<QString> CellNumber(Connection& conn, const QString& hospNum)
{
    const RowSet rs = conn.query(QStringLiteral("SELECT CellNum FROM patient_data.tbmaster2 WHERE HospNum = ?"),
                                 {hospNum.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, QStringLiteral("CellNum"));
}

// The number is bound untrimmed, so it must be passed exactly as stored. A row whose contact
// columns are all Null still yields a contact made of blanks.
std::optional<EmergencyContact> EmergencyContactOf(Connection& conn, const QString& hospNum)
{
    const RowSet rs = conn.query(QStringLiteral("SELECT ContactName, ContactAddress, ContactRelation, ContactTelNum "
                                                "FROM patient_data.tbmaster2 WHERE HospNum = ?"),
                                 {hospNum});
    if (rs.isEmpty())
        return std::nullopt;
    return EmergencyContact{rs.text(0, QStringLiteral("ContactName")), rs.text(0, QStringLiteral("ContactAddress")),
                            rs.text(0, QStringLiteral("ContactRelation")), rs.text(0, QStringLiteral("ContactTelNum"))};
}

QString DietOf(Connection& conn, const QString& idNum)
{
    const RowSet rs = conn.query(QStringLiteral("SELECT d.Diet, p2.DietID FROM patient_data.tbPatient2 p2 "
                                                "LEFT JOIN build_file.tbCoDiet d ON d.DietID = p2.DietID "
                                                "WHERE p2.Idnum = ?"),
                                 {idNum});
    // A missing tbPatient2 row and a DietID that names no diet both give "". In the second case
    // the LEFT JOIN keeps the row with a Null Diet.
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("Diet"));
}

std::optional<VitalSigns> LatestVitalSigns(Connection& conn, const QString& idNum)
{
    // Newest by TRANSDATE, with VitalID breaking ties between readings taken at the same time;
    // LIMIT 1 keeps a single row.
    const RowSet rs = conn.query(QStringLiteral("SELECT TRANSDATE, BP, PulseRate, Temperature "
                                                "FROM station.tbNurseVitalSigns WHERE IdNum = ? "
                                                "ORDER BY TRANSDATE DESC, VitalID DESC LIMIT 1"),
                                 {idNum});
    if (rs.isEmpty())
        return std::nullopt;
    return VitalSigns{rs.dateTime(0, QStringLiteral("TRANSDATE")), rs.text(0, QStringLiteral("BP")),
                      rs.text(0, QStringLiteral("PulseRate")), rs.text(0, QStringLiteral("Temperature"))};
}

} // namespace his::db::patient_data
