#pragma once
// What the charge-list and reprint windows work on: the patient their opener
// hands them, who acts, the hospital's name for the slip and the connection.
// A window lists, cancels and reprints for this patient only.
#include <QString>

namespace his::db { class Connection; }

namespace charging::chart {

class frmFinal;

struct ChargeListContext {
    QString HospNum;
    QString IdNum;
    QString PatientType;
    QString RoomID;
    QString EmployeeCode;
    QString EmployeeName;
    QString CompanyName;
    QString CompanyAddress;
    his::db::Connection* Connection = nullptr;

    // The logged-in user, the hospital and the program's connection; no
    // patient.
    static ChargeListContext FromProgramValues();
    // The patient of a chart window and who charges there.
    static ChargeListContext ForChart(const frmFinal& chart);
};

} // namespace charging::chart
