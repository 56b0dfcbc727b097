/*
 * Turns a row of the billed-patient list into the receivable entry header, or into a refusal when
 * the account is closed to late charges. The closed check runs first, so a refused row reads
 * nothing more. Every text field is a trimmed copy of the row's, except the age and status, which
 * have fallbacks.
 */
#include "receivables/BilledPatientChoice.h"
#include "his/db/procedures/laboratory/Age.h"
#include "his/db/procedures/patient_data/LateCharges.h"

namespace receivables {

namespace pd = his::db::patient_data;

QString ReceivablePatientName(const charging::chart::BilledPatientRow& row)
{
    // An empty middle name still leaves the space after the first name.
    return row.LastName.trimmed() + QStringLiteral(", ") + row.FirstName.trimmed() + QStringLiteral(" ")
           + row.MiddleName.trimmed();
}

std::variant<ChoiceRefusal, ReceivablePatient> ChooseBilledPatient(his::db::Connection& conn,
                                                                   const charging::chart::BilledPatientRow& row,
                                                                   const QString& roomClass)
{
    const QString idNum = row.IdNum.trimmed();
    // The refusal shows as Information, titled "Message".
    if (pd::LateChargesOf(conn, idNum) == pd::LateChargeState::Closed)
        return ChoiceRefusal{QStringLiteral("Patient`s account has already been closed.\nIf you have charges to make, "
                                            "pls. notify the Credit/Collections for further instructions."),
                             platform::ui::MsgBoxStyle::Information, QStringLiteral("Message")};
    ReceivablePatient p;
    p.HospNum = row.HospNum.trimmed();
    p.IdNum = idNum;
    p.PatientName = ReceivablePatientName(row);
    p.Room = row.Room.trimmed();
    p.RoomClass = roomClass.trimmed();
    p.BirthDate = row.BirthDate.trimmed();
    // A blank, non-numeric or zero age parses to 0, so " " or "0" sends the birth date to the
    // laboratory's age procedure.
    if (row.Age.trimmed().toLongLong() != 0) {
        p.Age = row.Age.trimmed();
    } else {
        const auto age = his::db::laboratory::Lab_GetAge(conn, p.BirthDate);
        // No row back gives "0"; otherwise the "Age" column of its first row.
        p.Age = age.isEmpty() ? QStringLiteral("0") : age.text(0, QStringLiteral("Age"));
    }
    p.Sex = row.Sex.trimmed();
    p.Status = row.Status.trimmed().isEmpty() ? QStringLiteral("0") : row.Status.trimmed();
    p.Company = row.Company.trimmed();
    return p;
}

} // namespace receivables
