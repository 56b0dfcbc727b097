#pragma once
// The patient master search component (objPatientSearch): one instance for
// the whole run, attached to the connection at start-up. It holds one
// patient (PatientMaster), one admission (Admission) and one out-patient
// visit (PatientClass.clsOutPatient) at a time, each replaced by the next
// successful load and kept when a load finds nothing. It only reads
// (patient_data with the rooms, companies, doctors and towns of
// build_file).
//
// A date that is not set (not discharged, not billed) is an invalid
// QDateTime: the "0" the callers compare with.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace his::db { class Connection; }

namespace his::components {

class PatientSearch;

struct PatientSearchAddress {
    QString Street;
    QString Barangay;
    QString TownID;
    QString Town;
    QString Province;
    // Street, barangay, town and province joined by ", ", empty parts left out.
    QString CompleteAddress;
};

struct PatientSearchMaster {
    QString HospNum;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex;
    QDate BirthDate;
    QString AccountNum;
    PatientSearchAddress Address;
};

struct PatientSearchRoom {
    QString RoomID;
    QString RoomClassID;
    QString StationID;
    QString Description;
};

struct PatientSearchAccount {
    QString AccountNumber;  // the admission's or visit's account
    QString Company;        // "" for a personal account (no company row)
};

// The admission the component holds.
class PatientSearchAdmission {
public:
    QString IdNum;
    QString HospNum;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;  // invalid while not discharged
    QDateTime BillingDate;    // invalid while the account is open for charges
    PatientSearchRoom Room;
    PatientSearchAccount Account;
    QString AttendingDoctor1;
    QString AttendingDoctor2;
    QString AdmittingDoctor;
    // May the department still charge the account: true; 0 (cash basis)
    // false; Null (no flag row, or no value) nullopt.
    std::optional<bool> OkeyPT, OkeyLab, OkeyUltra, OkeyXray, OkeyCT, OkeyRTS, OkeyAU, OkeyHS, OkeyNU;

    bool isLoaded() const { return !IdNum.isEmpty(); }
    // Reads the held admission again, so the members show the account's
    // current state. Throws db::DbError when no admission is held or it is
    // no longer in the database.
    void Refresh();

private:
    friend class PatientSearch;
    PatientSearch* m_owner = nullptr;
};

// The out-patient visit the component holds.
class PatientSearchOutPatient {
public:
    QString IdNum;
    QString HospNum;
    QDateTime AdmissionDate;
    QDateTime DischargeDate;  // invalid while not discharged
    QDateTime BillingDate;
    PatientSearchAccount Account;
    QString DoctorID;

    // Loads the visit `idNum` of the patient `hospNum` (both trimmed and
    // written back so), and its patient into PatientMaster; false when there
    // is no such visit of that patient.
    bool OpenOutPatient(QString& idNum, QString& hospNum);

private:
    friend class PatientSearch;
    PatientSearch* m_owner = nullptr;
};

struct PatientSearchClasses {
    PatientSearchOutPatient clsOutPatient;
};

class PatientSearch {
public:
    PatientSearch();
    PatientSearch(const PatientSearch&) = delete;
    PatientSearch& operator=(const PatientSearch&) = delete;

    // Attaches the component to the connection and checks that the patient
    // tables answer; `server` becomes the database server's name (the
    // PostgreSQL host, the SQLite folder). False when they do not answer.
    bool InitConnection(db::Connection& conn, QString& server);
    bool Connected() const { return m_conn != nullptr; }
    db::Connection* connection() const { return m_conn; }

    // Loads the patient of this hospital number (trimmed and written back so);
    // false when there is none.
    bool ValidatePatient(QString& hospNum);
    // Loads the admission of this number (trimmed and written back so) and
    // its patient; false when there is none.
    bool ValidateAdmission(QString& idNum);

    PatientSearchMaster PatientMaster;
    PatientSearchAdmission Admission;
    PatientSearchClasses PatientClass;

private:
    friend class PatientSearchAdmission;
    friend class PatientSearchOutPatient;
    db::Connection& conn() const;
    // Reads the admission; false when there is none.
    bool loadAdmission(const QString& idNum);

    db::Connection* m_conn = nullptr;
};

} // namespace his::components
