/*
 * Fills a RehabNoteContext from a patient-information row and renders a stored note or an entered
 * note as text. That text is what the user compares when a save finds the note changed elsewhere.
 * SaveRehabNote stores a note inside one conn.transaction call. The rights check runs there first,
 * then the note save, then the progress save, so a refused employee or a failing step leaves
 * neither write in place.
 */
#include "results/notes/RehabNote.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "shared/rights/RightGuard.h"

namespace results {

RehabNoteContext RehabNoteContext::fromRow(const platform::RowSet& rs, int row)
{
    RehabNoteContext c;
    // A negative row or one past the end (so any row of an empty set) returns a context whose
    // texts are empty and whose dates are invalid QDateTimes.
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
    // The dates are read through dateTime, not text, so that applyNote can test isValid and keep
    // the window's current moment when the row has none.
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
    // This is a function-local static, built on first call and shared by every caller; the same
    // list is both checked by the save and named in the window's tooltip.
    static const std::vector<shared::Right> rights{shared::Right::RehabNotes, shared::Right::Notes,
                                                   shared::Right::Results};
    return rights;
}

namespace {

// A text of a note as the question shows it: whole up to 300 characters,
// else its start and "…".
QString Excerpt(const QString& text)
{
    constexpr int kShown = 300;
    const QString t = text.trimmed();
    // Trimming comes first, so the count excludes outer blanks. For example, 450 characters keep
    // their first 300 plus "…", and exactly 300 are shown whole.
    return t.size() <= kShown ? t : t.left(kShown) + QStringLiteral("…");
}

QString Words(const QString& doctor, const QDateTime& date, const QString& initial, const QString& progress,
              const QString& endorsement, const QString& discharge, const QStringList& codes)
{
    // Both NoteWords overloads end here, so the stored note and the entered note read the same
    // seven lines in the same order; an invalid date leaves the Date line empty.
    return QStringLiteral("Doctor: %1\nDate: %2\nInitial evaluation: %3\nProgress notes: %4\nEndorsements: %5\n"
                          "Discharge note: %6\nManagement: %7")
        .arg(doctor.trimmed(), date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString(),
             Excerpt(initial), Excerpt(progress), Excerpt(endorsement), Excerpt(discharge),
             codes.join(QStringLiteral(", ")));
}

} // namespace

QString NoteWords(const his::db::clinical_area::StoredRehabNote& n)
{
    QStringList codes;
    // Every stored code is kept, even a blank one, while the entry overload skips blank slots
    // among its ten.
    for (const auto& [seq, code] : n.ManagementCodes)
        codes << code.trimmed();
    return Words(n.DoctorID, n.TransDate, n.InitialEvaluation, n.Progress, n.Endorsement, n.DischargeNote, codes);
}

QString NoteWords(const RehabNoteEntry& e)
{
    QStringList codes;
    for (const QString& code : e.managementCodes)
        if (!code.trimmed().isEmpty())
            codes << code.trimmed();
    return Words(e.doctorCode, e.date, e.initial, e.progress, e.endorsement, e.dischargeNote, codes);
}

void SaveRehabNote(his::db::Connection& conn, const RehabNoteEntry& e)
{
    namespace ca = his::db::clinical_area;
    conn.transaction([&] {
        // Whatever list opened the note, only a user of note entry stores it.
        shared::RequireAnyRight(conn, e.employeeCode, NoteEntryRights());
        ca::sp_Save_PT_RehabNotes(conn, e.hospNum, e.idNum, e.itemCode, e.refNum, e.doctorCode, e.date, e.initial,
                                  e.managementCodes, e.progress, e.endorsement, e.employeeCode, e.dischargeNote,
                                  e.requestNum, e.asRead);
        // The progress entry takes only the date, admission number and the three texts.
        ca::sp_Save_PTProgress(conn, e.date, e.idNum, e.initial, e.progress, e.endorsement);
    });
}

} // namespace results
