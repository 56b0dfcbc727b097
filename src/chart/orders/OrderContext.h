#pragma once
// What the chart window hands its orders pages: the connection, the patient
// as its header shows him, the room class his exams are priced for, who
// orders, and the clock the orders are stamped with.
#include <QDateTime>
#include <QString>
#include <functional>

namespace his::db { class Connection; }
namespace his::components { class CodeSearch; class NurseRequest; }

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
    // The workstation's clock; tests set their own.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
};

} // namespace chart::orders
