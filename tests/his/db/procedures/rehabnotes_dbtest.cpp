// The rehab-note procedures: reading a request's note, its management codes,
// storing a note (its codes, its logbook mark) and a progress entry, and the
// note templates.
#include "his/db/SaveChecks.h"
#include "his/db/procedures/clinical_area/NoteTemplates.h"
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "testkit/TestDatabase.h"

using namespace his::db;
using namespace his::db::clinical_area;

namespace {

// The fixture reads a note's management codes and a logbook result status, and stores a note of
// demo request PT5015.
class RehabNotes : public testkit::DbTest {
protected:
    // Returns the first column of every row, in the procedure's order. posted selects the codes
    // already stored ("Y") or the codes still to choose ("N").
    QStringList codes(const QString& idNum, const QString& refNum, const QString& item, const char* posted)
    {
        const RowSet rows = sp_Get_PTPatientManagement(conn(), idNum, refNum, item, QString::fromLatin1(posted));
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, 0);
        return out;
    }
    // Reads the logbook ResultStatus. toString on a Null or missing value gives an empty string,
    // which the tests compare with QString().
    QString status(const QString& request)
    {
        return conn().scalar(QStringLiteral("SELECT ResultStatus FROM clinical_area.tbptlogbook WHERE requestnum = ?"),
                             {request}).toString();
    }
    // A note of demo request PT5015 (LAUREL, 100006, slip C1005P, exam 1014),
    // stored over the note as read just before.
    void save(const QString& initial, const std::array<QString, 10>& mgmt, const QString& request,
              const QString& discharge = {})
    {
        // StoredRehabNoteOf is evaluated as an argument, so it reads the note before
        // sp_Save_PT_RehabNotes changes anything.
        sp_Save_PT_RehabNotes(conn(), QStringLiteral("0000006"), QStringLiteral("100006"), QStringLiteral("1014"),
                              QStringLiteral("C1005P"), QStringLiteral("295"), QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9)),
                              initial, mgmt, QStringLiteral("Progress of O'NEIL"), QStringLiteral("Endorsed"),
                              QStringLiteral("0002"), discharge, request,
                              StoredRehabNoteOf(conn(), QStringLiteral("100006"), QStringLiteral("C1005P"),
                                                QStringLiteral("1014"), request));
    }
};

TEST_F(RehabNotes, ThePatientInformationOfARequestWithAndWithoutItsNote)
{
    // A written note, by its four key texts.
    RowSet note = sp_Search_PTPatientInfo(conn(), QStringLiteral("0000001"), QStringLiteral("100001"),
                                          QStringLiteral("C1001P"), QStringLiteral("PT5001"));
    // A note that exists returns one row with the patient, exam code and request number filled in.
    ASSERT_EQ(note.rowCount(), 1);
    EXPECT_EQ(note.text(0, QStringLiteral("LastName")), QStringLiteral("SANTIAGO"));
    EXPECT_EQ(note.text(0, QStringLiteral("Code")), QStringLiteral("1001"));
    EXPECT_EQ(note.text(0, QStringLiteral("Tran")), QStringLiteral("PT5001"));
    EXPECT_FALSE(note.text(0, QStringLiteral("Initial")).isEmpty());
    EXPECT_FALSE(note.text(0, QStringLiteral("DOCTORNAME")).isEmpty());
    EXPECT_TRUE(note.dateTime(0, QStringLiteral("TRANSDATE")).isValid());

    // A request still waiting: its keys and dates, empty texts.
    RowSet waiting = sp_Search_PTPatientInfo(conn(), QStringLiteral("0000006"), QStringLiteral("100006"),
                                             QStringLiteral("C1005P"), QStringLiteral("PT5015"), QStringLiteral("1014"));
    // A waiting request still returns a row: its keys and dates are set and its note texts are
    // empty.
    ASSERT_EQ(waiting.rowCount(), 1);
    EXPECT_EQ(waiting.text(0, QStringLiteral("REFERENCE")), QStringLiteral("C1005P"));
    EXPECT_EQ(waiting.text(0, QStringLiteral("Initial")), QString());
    EXPECT_EQ(waiting.text(0, QStringLiteral("DischargeNotes")), QString());
    EXPECT_TRUE(waiting.dateTime(0, QStringLiteral("RESULTDATE")).isValid());

    // Keys that do not belong together find nothing.
    EXPECT_TRUE(sp_Search_PTPatientInfo(conn(), QStringLiteral("0000002"), QStringLiteral("100001"),
                                        QStringLiteral("C1001P"), QStringLiteral("PT5001"))
                    .isEmpty());
    // The exam code in the fifth argument must match too; 1015 is not PT5015's exam.
    EXPECT_TRUE(sp_Search_PTPatientInfo(conn(), QStringLiteral("0000006"), QStringLiteral("100006"),
                                        QStringLiteral("C1005P"), QStringLiteral("PT5015"), QStringLiteral("1015"))
                    .isEmpty());
}

TEST_F(RehabNotes, ManagementCodesPostedAndNotYetPosted)
{
    const QStringList posted = codes(QStringLiteral("100001"), QStringLiteral("C1001P"), QStringLiteral("1001"), "Y");
    // The demo note of PT5001 has three codes posted.
    EXPECT_EQ(posted.size(), 3);
    const QStringList choices = codes(QStringLiteral("100001"), QStringLiteral("C1001P"), QStringLiteral("1001"), "N");
    // The choices are the full management list minus the three posted codes, and no code appears
    // in both lists.
    EXPECT_EQ(choices.size(), sp_Get_PTManagement(conn()).rowCount() - 3);
    for (const QString& c : posted)
        EXPECT_FALSE(choices.contains(c)) << c.toStdString();
    // No note: nothing posted, every code to choose.
    EXPECT_TRUE(codes(QStringLiteral("100006"), QStringLiteral("C1005P"), QStringLiteral("1014"), "Y").isEmpty());
    // With no note, every code in the list is still to choose.
    EXPECT_EQ(codes(QStringLiteral("100006"), QStringLiteral("C1005P"), QStringLiteral("1014"), "N").size(),
              sp_Get_PTManagement(conn()).rowCount());
    // Any flag other than Y or N is rejected with DbError.
    EXPECT_THROW(codes(QStringLiteral("100001"), QStringLiteral("C1001P"), QStringLiteral("1001"), "X"), DbError);
}

TEST_F(RehabNotes, ANoteIsStoredAsTypedWithItsCodesAndItsLogbookMark)
{
    // Apostrophes, double quotes, a bare newline and a CRLF pair must all come back unchanged.
    const QString initial = QStringLiteral("Seen with Dr. O'NEIL.\nPain 6/10; can't raise the arm.\r\n\"Guarded\"");
    // The codes fill the first two of the ten slots; the other slots stay null.
    save(initial, {QStringLiteral("M03"), QStringLiteral("M01")}, QStringLiteral("PT5015"),
         QStringLiteral("Home program for Mrs. D'Souza"));
    RowSet back = sp_Search_PTPatientInfo(conn(), QStringLiteral("0000006"), QStringLiteral("100006"),
                                          QStringLiteral("C1005P"), QStringLiteral("PT5015"), QStringLiteral("1014"));
    ASSERT_EQ(back.rowCount(), 1);
    EXPECT_EQ(back.text(0, QStringLiteral("Initial")), initial);
    EXPECT_EQ(back.text(0, QStringLiteral("Progress")), QStringLiteral("Progress of O'NEIL"));
    EXPECT_EQ(back.text(0, QStringLiteral("ENDORSEMENT")), QStringLiteral("Endorsed"));
    EXPECT_EQ(back.text(0, QStringLiteral("DischargeNotes")), QStringLiteral("Home program for Mrs. D'Souza"));
    EXPECT_EQ(back.text(0, QStringLiteral("Doctor")), QStringLiteral("295"));
    EXPECT_EQ(back.dateTime(0, QStringLiteral("TRANSDATE")), QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9)));
    // Codes come back in the order they were given, M03 before M01, not sorted.
    EXPECT_EQ(codes(QStringLiteral("100006"), QStringLiteral("C1005P"), QStringLiteral("1014"), "Y"),
              (QStringList{QStringLiteral("M03"), QStringLiteral("M01")}));
    // Saving marks the request's logbook row W.
    EXPECT_EQ(status(QStringLiteral("PT5015")), QStringLiteral("W"));

    // Saved again: the same note, its codes replaced.
    save(QStringLiteral("Rewritten"), {QString(), QStringLiteral("M07")}, QStringLiteral("PT5015"));
    // A second save under the same keys updates the note instead of adding another one.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTRehabNotes WHERE IdNum = '100006'")).toInt(), 1);
    // The empty first slot is skipped and the earlier codes are dropped, leaving only M07.
    EXPECT_EQ(codes(QStringLiteral("100006"), QStringLiteral("C1005P"), QStringLiteral("1014"), "Y"),
              QStringList{QStringLiteral("M07")});

    // A progress entry of the admission, stamped by the connection's employee.
    conn().setEmployeeCode(QStringLiteral("0002"));
    // UserID is not a parameter; it comes from the employee code set on the connection just above.
    sp_Save_PTProgress(conn(), QDateTime(QDate(2026, 12, 14), QTime(14, 5)), QStringLiteral("100006"), initial,
                       QStringLiteral("p"), QStringLiteral("e"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT InitialEvaluation FROM clinical_area.tbPTProgress WHERE IdNum = ? "
                                           "AND UserID = '0002'"),
                            {QStringLiteral("100006")})
                  .toString(),
              initial);
}

TEST_F(RehabNotes, WithoutARequestNumberTheNoteIsStoredButNoLogbookRowIsMarked)
{
    // With an empty request number the procedure finds PT5015 from the other keys and stores it
    // with the note.
    save(QStringLiteral("By the request's keys"), {}, QString());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT RequestNum FROM clinical_area.tbPTRehabNotes WHERE ItemID = '1014' "
                                           "AND IdNum = '100006'"))
                  .toString(),
              QStringLiteral("PT5015"));
    // The logbook row keeps its empty status when no request number is passed.
    EXPECT_EQ(status(QStringLiteral("PT5015")), QString());

    // A cancelled charge takes no note and is never marked as resulted.
    const auto onCancelled = StoredRehabNoteOf(conn(), QStringLiteral("100011"), QStringLiteral("C1004P"),
                                               QStringLiteral("1006"), QStringLiteral("PT5013"));
    // PT5013's logbook status is R, so the save is refused with SaveRefused.
    EXPECT_THROW(sp_Save_PT_RehabNotes(conn(), QStringLiteral("0000011"), QStringLiteral("100011"), QStringLiteral("1006"),
                                       QStringLiteral("C1004P"), QString(), QDateTime(QDate(2026, 12, 14), QTime(9, 0)),
                                       QStringLiteral("x"), {}, {}, {}, QStringLiteral("0002"), {}, QStringLiteral("PT5013"),
                                       onCancelled),
                 SaveRefused);
    // The stored note still equals the snapshot taken before the refused save, so nothing was
    // written.
    EXPECT_EQ(StoredRehabNoteOf(conn(), QStringLiteral("100011"), QStringLiteral("C1004P"), QStringLiteral("1006"),
                                QStringLiteral("PT5013")),
              onCancelled);
    EXPECT_EQ(status(QStringLiteral("PT5013")), QStringLiteral("R"));
    // No request of those keys at all: refused, nothing stored.
    EXPECT_THROW(sp_Save_PT_RehabNotes(conn(), QStringLiteral("0000006"), QStringLiteral("100006"), QStringLiteral("9999"),
                                       QStringLiteral("C1005P"), QString(), QDateTime(), QStringLiteral("x"), {}, {}, {},
                                       QStringLiteral("0002"), {}, QString(), std::nullopt),
                 DbError);
    // Item 9999 has no request: the save throws DbError and no row with that item exists.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPTRehabNotes WHERE ItemID = '9999'")).toInt(), 0);
}

TEST_F(RehabNotes, TemplatesAreNumberedUpdatedAndListed)
{
    // An empty code asks for a new template, and its number comes back in the Code column.
    const QString code = sp_PT_Notes(conn(), QString(), QStringLiteral("It's \"guarded\".\nLine two"),
                                     QStringLiteral("O'NEIL PROTOCOL"), QString(), QString(), QStringLiteral("0001"), QString(),
                                     QStringLiteral("InActive"), QStringLiteral("0"))
                             .text(0, QStringLiteral("Code"));
    EXPECT_EQ(code, QStringLiteral("6"));  // after the demo's five
    EXPECT_EQ(PTNoteInterpretation(conn(), code).text(0, QStringLiteral("Interpretation")),
              QStringLiteral("It's \"guarded\".\nLine two"));
    // The new template is InActive, so the full list grows to six while only four are active.
    EXPECT_EQ(PTNotesList(conn()).rowCount(), 6);
    EXPECT_EQ(PTNotesActive(conn()).rowCount(), 4);
    // The search text is matched regardless of case.
    EXPECT_EQ(PTNotesList(conn(), QStringLiteral("o'neil")).text(0, QStringLiteral("Code")), code);

    // Passing the code updates that template, and the seventh argument, 0002, ends up in
    // UpdatedBy.
    sp_PT_Notes(conn(), code, QStringLiteral("New text"), QStringLiteral("O'NEIL PROTOCOL"), QString(), QString(), QString(),
                QStringLiteral("0002"), QStringLiteral("Active"), QStringLiteral("1"));
    const RowSet edited = PTNoteForEdit(conn(), code);
    EXPECT_EQ(edited.text(0, QStringLiteral("Status")), QStringLiteral("Active"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT UpdatedBy FROM clinical_area.tbPTNotes WHERE Code = ?"), {code}).toString(),
              QStringLiteral("0002"));
    // After the update the template is Active, and it is the one active match for "protocol".
    EXPECT_EQ(PTNotesActive(conn(), QStringLiteral("protocol")).rowCount(), 1);

    // Updating a code that does not exist throws.
    EXPECT_THROW(sp_PT_Notes(conn(), QStringLiteral("999"), {}, {}, {}, {}, {}, QStringLiteral("0002"),
                             QStringLiteral("Active"), QStringLiteral("1")),
                 DbError);
    // With the PTNOTES counter set to 32768, creating another template throws and the list stays
    // at six.
    conn().exec(QStringLiteral("UPDATE clinical_area.tbCounter SET NextValue = 32768 WHERE CounterName = 'PTNOTES'"));
    EXPECT_THROW(sp_PT_Notes(conn(), {}, {}, {}, {}, {}, QStringLiteral("0001"), {}, QStringLiteral("Active"),
                             QStringLiteral("0")),
                 DbError);
    EXPECT_EQ(PTNotesList(conn()).rowCount(), 6);
}

} // namespace
