#pragma once
// Saving the examinations of a cash communication as charges of the patient
// found for it: the check before anything is written, and the one retried
// transaction that posts every row and marks the communication's lines
// charged. A communication already charged (by another workstation, say) is
// refused by the database and nothing of the save is left.
#include "charging/panel/ChargeMessage.h"

#include <QString>
#include <QVector>
#include <optional>

namespace his::db { class Connection; }

namespace cash {

// One row of the posted-examinations grid, as the grid shows it.
struct CashChargeRow {
    QString Code;
    QString Quantity;
    QString Amount;
};

struct CashChargeInput {
    QString HospNum;      // "Hospital No."
    QString IdNum;        // "Admission No."
    QString PatientType;  // "I" or "O"
    QString RoomID;       // "Room"
    QString DoctorID;     // the doctor the window shows; "" for none
    QString DoctorName;   // the name shown, kept with a doctor typed by hand ("0")
    QString Reference;    // "OR. No.", the communication
    QString UserID;       // who posts
    QVector<CashChargeRow> Rows;  // every data row, in grid order
};

// "Can't Save Blank transactions !" (title "Message") when no row has a
// code; a coded row whose quantity or amount cannot be read is refused by
// name. nullopt when the save may go on. Rows without a code are skipped.
std::optional<charging::panel::ChargeMessage> CheckCashCharges(const CashChargeInput& input);

// Posts every coded row in one transaction on conn (joining one already
// open). Call CheckCashCharges first. Returns the number of rows posted;
// throws his::db::DbError when anything fails (shared::RightRefused when the
// user lacks the charging right), nothing of the save stored.
int SaveCashCharges(his::db::Connection& conn, const CashChargeInput& input);

} // namespace cash
