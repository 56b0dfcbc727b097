/*
 * Loads a patient's master record and one admission or out-patient visit from the patient tables
 * into the public records of PatientSearch. InitConnection must succeed first, because every
 * lookup goes through conn(), which throws a DbError until a connection is set. The constructor
 * gives Admission and the out-patient record a back pointer, so Refresh and OpenOutPatient can
 * reuse the owner's connection, loadAdmission and ValidatePatient. Loading an admission or a visit
 * also reloads PatientMaster for that visit's hospital number.
 */
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"

namespace his::components {

namespace {

using db::RowSet;

// Gives three states. A NULL column, which includes a missing tbPatient2 row from the LEFT JOIN,
// gives nullopt; otherwise any nonzero value is true.
std::optional<bool> flag(const RowSet& rs, const char* column)
{
    const QVariant& v = rs.value(0, QString::fromLatin1(column));
    if (v.isNull())
        return std::nullopt;
    return v.toInt() != 0;
}

QDateTime when(const RowSet& rs, const char* column) { return rs.dateTime(0, QString::fromLatin1(column)); }
QString text(const RowSet& rs, const char* column) { return rs.text(0, QString::fromLatin1(column)).trimmed(); }

// Joins the non-blank parts, each trimmed, with ", ". For example, a blank street with barangay
// "B", town "T" and province "P" gives "B, T, P".
QString joinParts(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QStringLiteral(", "));
}

} // namespace

PatientSearch::PatientSearch()
{
    // These back pointers let the nested records call back into this object, so they are set
    // before any of them can load.
    Admission.m_owner = this;
    PatientClass.clsOutPatient.m_owner = this;
}

bool PatientSearch::InitConnection(db::Connection& conn, QString& server)
{
    try {
        // A cheap probe of the patient master table. If it fails, the connection is not kept and
        // any earlier one stays in use.
        conn.query(QStringLiteral("SELECT 1 FROM patient_data.tbmaster LIMIT 1"));
    } catch (const db::DbError&) {
        return false;
    }
    m_conn = &conn;
    const auto& s = conn.setting();
    // The server text is the data folder for SQLite; otherwise it is the host, or "localhost" when
    // no host is set.
    if (s.engine == dbsetting::Engine::SQLite)
        server = s.folder;
    else
        server = s.host.isEmpty() ? QStringLiteral("localhost") : s.host;
    return true;
}

db::Connection& PatientSearch::conn() const
{
    if (!m_conn)
        throw db::DbError(QStringLiteral("The patient search is not connected to the database."));
    return *m_conn;
}

bool PatientSearch::ValidatePatient(QString& hospNum)
{
    // The number is trimmed in place, so the caller sees the form that was looked up.
    hospNum = hospNum.trimmed();
    const RowSet rs = conn().query(
        QStringLiteral("SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, m.AccountNum, "
                       "m.Street, m.Barangay, m.TownID, t.Town, t.Province "
                       "FROM patient_data.tbmaster m LEFT JOIN build_file.tbCoTown t ON t.TownID = m.TownID "
                       "WHERE m.HospNum = ?"),
        {hospNum});
    // When the patient is not found, PatientMaster stays as it was. When found, PatientMaster is
    // replaced whole, so no field from an earlier patient survives.
    if (rs.isEmpty())
        return false;
    PatientSearchMaster p;
    p.HospNum = text(rs, "HospNum");
    p.LastName = text(rs, "LastName");
    p.FirstName = text(rs, "FirstName");
    p.MiddleName = text(rs, "MiddleName");
    p.Sex = text(rs, "Sex");
    p.BirthDate = rs.date(0, QStringLiteral("BirthDate"));
    p.AccountNum = text(rs, "AccountNum");
    p.Address.Street = text(rs, "Street");
    p.Address.Barangay = text(rs, "Barangay");
    p.Address.TownID = text(rs, "TownID");
    p.Address.Town = text(rs, "Town");
    p.Address.Province = text(rs, "Province");
    p.Address.CompleteAddress = joinParts({p.Address.Street, p.Address.Barangay, p.Address.Town, p.Address.Province});
    PatientMaster = p;
    return true;
}

bool PatientSearch::loadAdmission(const QString& idNum)
{
    const RowSet rs = conn().query(
        QStringLiteral("SELECT p.IdNum, p.HospNum, p.AdmDate, p.DcrDate, p.BillingDate, p.RoomID, r.RoomClassID, "
                       "r.StationID, r.Description AS RoomDescription, p.AccountNum1, c.Company, "
                       "p.AttendingDoctor1, p.AttendingDoctor2, p.AdmittingDoctor, f.OkeyPT, f.OkeyLab, f.OkeyUltra, "
                       "f.OkeyXray, f.OkeyCT, f.OkeyRTS, f.OkeyAU, f.OkeyHS, f.OkeyNU "
                       "FROM patient_data.tbPatient p "
                       "LEFT JOIN build_file.TbCoRoom r ON r.RoomID = p.RoomID "
                       "LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = p.AccountNum1 "
                       "LEFT JOIN patient_data.tbPatient2 f ON f.Idnum = p.IdNum "
                       "WHERE p.IdNum = ?"),
        {idNum});
    // Because of the LEFT JOINs, a missing room, company or tbPatient2 row still loads the
    // admission, with blank texts and empty flags.
    if (rs.isEmpty())
        return false;
    PatientSearchAdmission& a = Admission;
    a.IdNum = text(rs, "IdNum");
    a.HospNum = text(rs, "HospNum");
    a.AdmissionDate = when(rs, "AdmDate");
    a.DischargeDate = when(rs, "DcrDate");
    a.BillingDate = when(rs, "BillingDate");
    a.Room = {text(rs, "RoomID"), text(rs, "RoomClassID"), text(rs, "StationID"), text(rs, "RoomDescription")};
    a.Account = {text(rs, "AccountNum1"), text(rs, "Company")};
    a.AttendingDoctor1 = text(rs, "AttendingDoctor1");
    a.AttendingDoctor2 = text(rs, "AttendingDoctor2");
    a.AdmittingDoctor = text(rs, "AdmittingDoctor");
    a.OkeyPT = flag(rs, "OkeyPT");
    a.OkeyLab = flag(rs, "OkeyLab");
    a.OkeyUltra = flag(rs, "OkeyUltra");
    a.OkeyXray = flag(rs, "OkeyXray");
    a.OkeyCT = flag(rs, "OkeyCT");
    a.OkeyRTS = flag(rs, "OkeyRTS");
    a.OkeyAU = flag(rs, "OkeyAU");
    a.OkeyHS = flag(rs, "OkeyHS");
    a.OkeyNU = flag(rs, "OkeyNU");
    return true;
}

bool PatientSearch::ValidateAdmission(QString& idNum)
{
    idNum = idNum.trimmed();
    // An empty number is refused without a query. The answer of the patient lookup is not used, so
    // the admission alone decides the result.
    if (idNum.isEmpty() || !loadAdmission(idNum))
        return false;
    QString hospNum = Admission.HospNum;
    ValidatePatient(hospNum);
    return true;
}

void PatientSearchAdmission::Refresh()
{
    if (!isLoaded())
        throw db::DbError(QStringLiteral("The patient search holds no admission to read again."));
    // A copy is passed so the number loadAdmission reads is not the IdNum field it writes.
    const QString id = IdNum;
    if (!m_owner->loadAdmission(id))
        throw db::DbError(QStringLiteral("Admission %1 is no longer in the database.").arg(id));
}

bool PatientSearchOutPatient::OpenOutPatient(QString& idNum, QString& hospNum)
{
    idNum = idNum.trimmed();
    hospNum = hospNum.trimmed();
    if (idNum.isEmpty())
        return false;
    QString sql = QStringLiteral("SELECT v.IdNum, v.HospNum, v.AdmDate, v.DcrDate, v.BillingDate, v.AccountNum, "
                                 "c.Company, v.DoctorID "
                                 "FROM patient_data.tbOutPatient v "
                                 "LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = v.AccountNum "
                                 "WHERE v.IdNum = ?");
    QVariantList params{idNum};
    // The hospital number is an extra filter only when given; when it is blank, the visit is
    // matched by its number alone.
    if (!hospNum.isEmpty()) {
        sql += QStringLiteral(" AND v.HospNum = ?");
        params << hospNum;
    }
    const db::RowSet rs = m_owner->conn().query(sql, params);
    if (rs.isEmpty())
        return false;
    IdNum = text(rs, "IdNum");
    HospNum = text(rs, "HospNum");
    AdmissionDate = when(rs, "AdmDate");
    DischargeDate = when(rs, "DcrDate");
    BillingDate = when(rs, "BillingDate");
    Account = {text(rs, "AccountNum"), text(rs, "Company")};
    DoctorID = text(rs, "DoctorID");
    // ValidatePatient trims its argument in place, so it gets a copy and HospNum stays as read.
    QString patient = HospNum;
    m_owner->ValidatePatient(patient);
    return true;
}

} // namespace his::components
