#pragma once
// What the chart window hands its orders pages: the connection, the patient
// as its header shows him, the room class his exams are priced for, who
// orders, the department and hospital its ward reports name, the patient
// list's option the "Other Departments" check follows, and the clock the
// orders are stamped with.
#include <QDateTime>
#include <QString>
#include <functional>

namespace his::db { class Connection; }
namespace his::components { class CodeSearch; class NurseRequest; class PatientSearch; }

namespace chart::orders {

struct OrderContext {
    his::db::Connection* conn = nullptr;
    his::components::CodeSearch* codeSearch = nullptr;  // the exam search of the order entry (kinds 18 and 29)
    const his::components::NurseRequest* requests = nullptr;  // the request lists' reader; none: a default one
    QString IdNum;
    QString HospNum;
    QString RoomID;
    QString RoomClass;
    QString AttendingDoctorCode;
    QString EmployeeCode;
    QString DeptName;
    QString DeptCode;
    QString HospitalName;
    QString HospitalAddress;
    // The patient search the account check reads the admission or visit
    // through; none: one of the page's own on the connection.
    his::components::PatientSearch* patientSearch = nullptr;
    // The patient list's option when the chart was opened: "In Patient"
    // (true) or "Out Patient". The account check follows it, not the ID.
    bool InPatientList = true;
    // The workstation's clock; tests set their own.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
};

} // namespace chart::orders
