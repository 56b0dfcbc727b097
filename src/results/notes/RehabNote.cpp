#include "results/notes/RehabNote.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "shared/rights/RightGuard.h"

namespace results {

RehabNoteContext RehabNoteContext::fromRow(const platform::RowSet& rs, int row)
{
    RehabNoteContext c;
    if (row < 0 || row >= rs.rowCount())
        return c;
    const auto text = [&](const char* name) { return rs.text(row, QString::fromLatin1(name)); };
    c.lastName = text("LastName");
    c.firstName = text("FirstName");
    c.middleName = text("MiddleName");
    c.hospNum = text("Hospital");
    c.idNum = text("ADM");
    c.doctorName = text("DOCTORNAME");
    c.doctorCode = text("Doctor");
    c.itemCode = text("Code");
    c.roomId = text("RoomID");
    c.refNum = text("REFERENCE");
    c.procedure = text("Procedure");
    c.transDate = rs.dateTime(row, QStringLiteral("TRANSDATE"));
    c.resultDate = rs.dateTime(row, QStringLiteral("RESULTDATE"));
    c.initial = text("Initial");
    c.progress = text("Progress");
    c.endorsement = text("ENDORSEMENT");
    c.requestNum = text("Tran");
    c.dischargeNote = text("DischargeNotes");
    return c;
}

const std::vector<shared::Right>& NoteEntryRights()
{
    static const std::vector<shared::Right> rights{shared::Right::RehabNotes, shared::Right::Notes,
                                                   shared::Right::Results};
    return rights;
}

void SaveRehabNote(his::db::Connection& conn, const RehabNoteEntry& e)
{
    namespace ca = his::db::clinical_area;
    conn.transaction([&] {
        // Whatever list opened the note, only a user of note entry stores it.
        shared::RequireAnyRight(conn, e.employeeCode, NoteEntryRights());
        ca::sp_Save_PT_RehabNotes(conn, e.hospNum, e.idNum, e.itemCode, e.refNum, e.doctorCode, e.date, e.initial,
                                  e.managementCodes, e.progress, e.endorsement, e.employeeCode, e.dischargeNote,
                                  e.requestNum);
        ca::sp_Save_PTProgress(conn, e.date, e.idNum, e.initial, e.progress, e.endorsement);
    });
}

} // namespace results
