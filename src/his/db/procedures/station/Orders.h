#pragma once
// STATION: the orders of a patient to other departments. The exam
// catalogues, the pending check and the price of an exam, the room check
// before a save, the logbook append and cancel, and the requests component's
// three lists of a patient's orders.
#include "his/db/Connection.h"
#include "his/db/Decimal.h"

#include <QDateTime>
#include <optional>

namespace his::db::station {

// The ten exam catalogues, in the order the orders page fills its lists.
enum class ExamCatalogue { Laboratory, Xray, Ultra, Others, PT, CT, RTS, Audio, HS, Nuclear };

// The whole catalogue in description order. Laboratory: Status,
// Description, Code, sectioncode, Common; x-ray and ultrasound: Status,
// Description, Code, Common; Others: RevenueID, ItemName; the rest: Status,
// Description, Code.
RowSet ReadExamCatalogue(Connection& conn, ExamCatalogue catalogue);

// Pending orders of this exam of the department for the admission or
// visit: Requestdate, newest first. Any row means the exam is pending.
RowSet Nurse_CheckExamStatus(Connection& conn, const QString& IdNum, const QString& ItemID, const QString& RevenueID);

// The price of an exam for a room class: amount. "PT" reads the PT price
// list; an unknown class reads class A. No row for an unknown exam.
RowSet Nurse_GetExamAmount(Connection& conn, const QString& DeptCode, const QString& RoomClass, const QString& Code);

// One row (RoomID, StationID: where the patient lies now) when the
// admission's room is no longer the one given; none otherwise (a visit has
// no room).
RowSet Nurse_CheckPatientRoom(Connection& conn, const QString& IdNum, const QString& HospNum, const QString& RoomID);

// Appends one order to the logbook, its number the department code followed
// by the next LOGBOOK number (returned as RequestNum). Joins the caller's
// transaction.
RowSet spKidney_AppendKidneyLogBook(Connection& conn, const QString& HospNum, const QString& IdNum,
                                    const QString& PatientType, const QString& ItemID, const std::optional<Money>& Amount,
                                    Quantity Quantity, const QString& Blank1, const QString& SectionCode,
                                    const QDateTime& Requestdate, const QString& RevenueID, const QString& DoctorID,
                                    const QString& Blank2, const QString& UserID, const QString& Remarks,
                                    const QString& ItemName, const QString& RequestingDept, const QString& Stat,
                                    const QString& Fixed);

// Cancels the pending order(s) of the patient matching exam, department and
// request time: RecordStatus "C" with the cancel date and user. Throws
// DbError when no pending order matches (processed or cancelled elsewhere).
int Nurse_UpdateNurseLogBook(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& ItemID,
                             const QString& RevenueID, const QDateTime& Requestdate, const QString& Blank,
                             const QDateTime& CancelDate, const QString& UserID);

// The pending logbook orders of this exam for the patient, any department
// (the PT pick list's own check): every column, Requestdate among them.
RowSet PendingLogBookOrders(Connection& conn, const QString& IdNum, const QString& ItemID);

// The requests component: a patient's orders to other departments.
// Kind "2" pending, "1" processed, "3" processed with a result on file.
// Columns "ITEM DESCRIPTION", "qty", "DEPT", "REQUEST DATE/TIME", "Code",
// "REQUESTED BY", "PROCESS DATE/TIME", "PROCESSED BY", dates as
// "MM/dd/yyyy hh:mm:ss AP" text; oldest request first. An unknown kind gives
// no row.
RowSet GetRequests(Connection& conn, const QString& IdNum, const QString& Kind);

// The date-time form the request lists show and the cancel reads back.
QString RequestTimeText(const QDateTime& at);
QDateTime RequestTimeFromText(const QString& text);

} // namespace his::db::station

namespace his::db::clinical_area {
// The department's own copy of the cancel: the same arguments and body as
// station::Nurse_UpdateNurseLogBook.
int Rehab_UpdateNurseLogBook(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& ItemID,
                             const QString& RevenueID, const QDateTime& Requestdate, const QString& Blank,
                             const QDateTime& CancelDate, const QString& UserID);
} // namespace his::db::clinical_area
