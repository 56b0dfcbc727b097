/*
 * Reads and saves PT rehab notes together with their management codes and progress entries. A note
 * is keyed by a request number, found either directly or through its admission or visit, slip and
 * item. noteKey resolves that key and readNote loads a note with its ordered codes. The save locks
 * the note, runs the posted-request check, compares with what the window read, then writes the
 * note, replaces its codes and marks the logbook row, all in one transaction, with step naming the
 * stage that failed. Each progress save adds a new row.
 */
#include "his/db/procedures/clinical_area/RehabNotes.h"
#include "his/db/Counter.h"
#include "his/db/procedures/clinical_area/PostedRequest.h"

namespace his::db::clinical_area {

namespace {

QString as(const QString& name) { return Dialect::alias(name); }

// Reads the first PT logbook row of a slip for an admission or visit. It is narrowed by request
// number when one is given, and by item only when itemId is non-null. The row is joined with the
// patient's name, the exam name and the note, if one exists.
RowSet searchPatientInfo(Connection& conn, const QString& hospNum, const QString& idNum, const QString& refNum,
                         const QString& requestNum, const QString* itemId)
{
    // The note's doctor wins over the logbook's. This one expression feeds the doctor join, the
    // doctor's name and the Doctor column.
    const QString d = QStringLiteral("COALESCE(n.DoctorID, l.DoctorID)");
    QString sql = QStringLiteral("SELECT COALESCE(m.LastName, '') AS %1, COALESCE(m.FirstName, '') AS %2, "
                                 "COALESCE(m.MiddleName, '') AS %3, l.HospNum AS %4, l.IdNum AS %5, ")
                      .arg(as(QStringLiteral("LastName")), as(QStringLiteral("FirstName")),
                           as(QStringLiteral("MiddleName")), as(QStringLiteral("Hospital")), as(QStringLiteral("ADM")));
    // A doctor typed by hand ("0") is named as its charge was posted.
    sql += QStringLiteral("CASE WHEN %2 = '0' THEN COALESCE((SELECT c.DoctorName FROM billing.tbBillCharges c "
                          "WHERE c.ChargeSlip = l.refnum AND c.RequestNum = l.requestnum AND c.DoctorID = '0' "
                          "ORDER BY c.ChargeID LIMIT 1), '') "
                          "WHEN doc.DoctorID IS NULL THEN '' ELSE "
                          "TRIM(doc.LastName || ' ,' || doc.FirstName || ' ' || COALESCE(doc.MiddleName, '')) END AS %1, "
                          "COALESCE(%2, '') AS %3, l.ptexamid AS %4, COALESCE(l.RoomID, '') AS %5, l.refnum AS %6, ")
               .arg(as(QStringLiteral("DOCTORNAME")), d, as(QStringLiteral("Doctor")), as(QStringLiteral("Code")),
                    as(QStringLiteral("RoomID")), as(QStringLiteral("REFERENCE")));
    // Values come from the note where one is written, else from the logbook. A request without a
    // result date shows the current time.
    sql += QStringLiteral("COALESCE(e.PTExam, l.Description, '') AS %1, COALESCE(n.TransDate, l.TransDate) AS %2, "
                          "COALESCE(l.ResultDate, %3) AS %4, ")
               .arg(as(QStringLiteral("Procedure")), as(QStringLiteral("TRANSDATE")), conn.dialect().now(),
                    as(QStringLiteral("RESULTDATE")));
    sql += QStringLiteral("COALESCE(n.InitialEvaluation, '') AS %1, COALESCE(n.Progress, '') AS %2, "
                          "COALESCE(n.Endorsement, '') AS %3, l.requestnum AS %4, COALESCE(n.DischargeNote, '') AS %5 ")
               .arg(as(QStringLiteral("Initial")), as(QStringLiteral("Progress")), as(QStringLiteral("ENDORSEMENT")),
                    as(QStringLiteral("Tran")), as(QStringLiteral("DischargeNotes")));
    sql += QStringLiteral("FROM clinical_area.tbptlogbook l "
                          "LEFT JOIN clinical_area.tbPTRehabNotes n ON n.RequestNum = l.requestnum "
                          "LEFT JOIN patient_data.tbmaster m ON m.HospNum = l.HospNum "
                          "LEFT JOIN build_file.tbcoPTExam e ON e.PTExamID = l.ptexamid "
                          "LEFT JOIN build_file.tbCoDoctor doc ON doc.DoctorID = %1 "
                          "WHERE l.RevenueID = 'PT' AND l.HospNum = ? AND l.IdNum = ? AND l.refnum = ? ")
               .arg(d);
    // The three base keys are always bound, and each optional filter appends its clause and its
    // parameter in the same order.
    QVariantList params{hospNum.trimmed(), idNum.trimmed(), refNum.trimmed()};
    if (!requestNum.trimmed().isEmpty()) {
        sql += QStringLiteral("AND l.requestnum = ? ");
        params << requestNum.trimmed();
    }
    if (itemId) {
        sql += QStringLiteral("AND l.ptexamid = ? ");
        params << itemId->trimmed();
    }
    // Several rows can match a slip, and the lowest request number is returned.
    sql += QStringLiteral("ORDER BY l.requestnum LIMIT 1");
    return conn.query(sql, params);
}

// The key of the note of (idNum, refNum, itemId): the request number it is
// stored under, or "" when there is no note.
const QString kNoteOf = QStringLiteral(
    "SELECT n.RequestNum FROM clinical_area.tbPTRehabNotes n WHERE n.IdNum = ? AND n.RefNum = ? AND n.ItemID = ?");

// The key of the note a save of these keys stores over: the note under the
// request number, else the note of the request's keys; nullopt when none.
std::optional<QString> noteKey(Connection& conn, const QString& request, const QVariantList& triple, Reading how)
{
    // The request number is tried first. A note stored under another key for the same triple is
    // still found by the fallback below.
    if (!request.isEmpty()) {
        const RowSet found = conn.query(
            QStringLiteral("SELECT RequestNum FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?") + LockFor(conn, how),
            {request});
        if (!found.isEmpty())
            return found.text(0, 0);
    }
    // The triple must be ordered IdNum, RefNum, ItemID to match kNoteOf's placeholders. how
    // decides the lock that the lookup takes.
    const RowSet found = conn.query(kNoteOf + LockFor(conn, how), triple);
    if (!found.isEmpty())
        return found.text(0, 0);
    return std::nullopt;
}

StoredRehabNote readNote(Connection& conn, const QString& key)
{
    // The key comes from noteKey, so a row is expected, and every field is read from row 0.
    const RowSet n = conn.query(QStringLiteral("SELECT DoctorID, TransDate, InitialEvaluation, Progress, Endorsement, "
                                               "DischargeNote FROM clinical_area.tbPTRehabNotes WHERE RequestNum = ?"),
                                {key});
    StoredRehabNote note;
    note.DoctorID = n.text(0, QStringLiteral("DoctorID"));
    note.TransDate = n.dateTime(0, QStringLiteral("TransDate"));
    note.InitialEvaluation = n.text(0, QStringLiteral("InitialEvaluation"));
    note.Progress = n.text(0, QStringLiteral("Progress"));
    note.Endorsement = n.text(0, QStringLiteral("Endorsement"));
    note.DischargeNote = n.text(0, QStringLiteral("DischargeNote"));
    const RowSet codes = conn.query(
        QStringLiteral("SELECT SeqNo, MgmtCode FROM clinical_area.tbPTRehabNoteMgmt WHERE RequestNum = ? ORDER BY SeqNo"),
        {key});
    // Codes are appended in SeqNo order, each with its own sequence number, so gaps left by empty
    // slots keep their positions.
    for (int r = 0; r < codes.rowCount(); ++r)
        note.ManagementCodes.emplace_back(int(codes.integer(r, QStringLiteral("SeqNo"))),
                                          codes.text(r, QStringLiteral("MgmtCode")));
    return note;
}

// Runs one step of a save; a failure says which step it was. A note changed
// elsewhere passes as it is, for the window to ask about, and so does a
// refusal of the save's checks, in its own words.
template <class F>
void step(const QString& what, F&& work)
{
    // Only a DbError is wrapped. A failure "x" in the step "Saving the rehab note" becomes "Saving
    // the rehab note: x", with the same native code.
    try {
        work();
    } catch (const ChangedElsewhere&) {
        throw;
    } catch (const SaveRefused&) {
        throw;
    } catch (const DbError& e) {
        throw DbError(what + QStringLiteral(": ") + e.message(), e.nativeCode());
    }
}

} // namespace

RowSet sp_Search_PTPatientInfo(Connection& conn, const QString& hospNum, const QString& idNum, const QString& refNum,
                               const QString& requestNum)
{
    return searchPatientInfo(conn, hospNum, idNum, refNum, requestNum, nullptr);
}

RowSet sp_Search_PTPatientInfo(Connection& conn, const QString& hospNum, const QString& idNum, const QString& refNum,
                               const QString& requestNum, const QString& itemId)
{
    return searchPatientInfo(conn, hospNum, idNum, refNum, requestNum, &itemId);
}

RowSet sp_Get_PTPatientManagement(Connection& conn, const QString& idNum, const QString& refNum,
                                  const QString& itemId, const QString& posted)
{
    // The flag is uppercased, so "y" works like "Y". kNoteOf is inlined as a subquery bound to the
    // same triple.
    const QString flag = posted.trimmed().toUpper();
    const QVariantList key{idNum.trimmed(), refNum.trimmed(), itemId.trimmed()};
    // "Y" gives the codes stored on the note in slot order, each with its description where the
    // catalogue has one.
    if (flag == QLatin1String("Y"))
        return conn.query(QStringLiteral("SELECT g.MgmtCode AS %1, COALESCE(c.Description, '') AS %2 "
                                         "FROM clinical_area.tbPTRehabNoteMgmt g "
                                         "LEFT JOIN clinical_area.tbcoPTManagement c ON c.MgmtCode = g.MgmtCode "
                                         "WHERE g.RequestNum IN (%3) ORDER BY g.SeqNo")
                              .arg(as(QStringLiteral("CODE")), as(QStringLiteral("DESCRIPTION")), kNoteOf),
                          key);
    // "N" gives the active catalogue codes not yet on the note. With no note at all, every active
    // code is listed.
    if (flag == QLatin1String("N"))
        return conn.query(QStringLiteral("SELECT c.MgmtCode AS %1, c.Description AS %2 "
                                         "FROM clinical_area.tbcoPTManagement c WHERE c.Status = 'A' "
                                         "AND c.MgmtCode NOT IN (SELECT g.MgmtCode FROM clinical_area.tbPTRehabNoteMgmt g "
                                         "WHERE g.RequestNum IN (%3)) ORDER BY c.MgmtCode")
                              .arg(as(QStringLiteral("CODE")), as(QStringLiteral("DESCRIPTION")), kNoteOf),
                          key);
    throw DbError(QStringLiteral("sp_Get_PTPatientManagement: the flag must be \"N\" or \"Y\", not \"%1\".").arg(posted));
}

RowSet sp_Get_PTManagement(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT MgmtCode AS %1, Description AS %2 FROM clinical_area.tbcoPTManagement "
                                     "WHERE Status = 'A' ORDER BY MgmtCode")
                          .arg(as(QStringLiteral("CODE")), as(QStringLiteral("DESCRIPTION"))));
}

std::optional<StoredRehabNote> StoredRehabNoteOf(Connection& conn, const QString& IdNum, const QString& RefNum,
                                                 const QString& ItemID, const QString& RequestNum)
{
    // The key lookup and the note's reads run inside readTogether, with the window's kind of
    // reading.
    return conn.readTogether([&]() -> std::optional<StoredRehabNote> {
        const auto key = noteKey(conn, RequestNum.trimmed(), {IdNum.trimmed(), RefNum.trimmed(), ItemID.trimmed()},
                                 Reading::ForWindow);
        if (!key)
            return std::nullopt;
        return readNote(conn, *key);
    });
}

RecordName RehabNoteRecordName(const QString& requestNum)
{
    return {QStringLiteral("The rehab note of request ") + requestNum.trimmed()};
}

void sp_Save_PT_RehabNotes(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& ItemID,
                           const QString& RefNum, const QString& DoctorID, const QDateTime& TransDate,
                           const QString& InitialEvaluation, const std::array<QString, 10>& ManagementCodes,
                           const QString& Progress, const QString& Endorsement, const QString& EmployeeID,
                           const QString& DischargeNote, const QString& RequestNum,
                           const std::optional<StoredRehabNote>& AsRead)
{
    const QString request = RequestNum.trimmed();
    const QVariantList triple{IdNum.trimmed(), RefNum.trimmed(), ItemID.trimmed()};
    // Every step runs in this one transaction, so a refusal or error at any stage leaves the note,
    // its codes and the logbook row unwritten.
    conn.transaction([&] {
        // Which note: the one stored under the request number, else the one
        // of the request's keys, locked until the save ends; a new note is
        // stored under its request. It is stored over only as the window
        // read it.
        QString key;
        bool exists = false;
        // The note is written on a posted charge: one cancelled since the
        // window read it is refused, after the note itself is held.
        const SaveChecks checks{RequestStillPosted({request, IdNum, RefNum, ItemID})};
        step(QStringLiteral("Finding the note of the request"), [&] {
            // Reading::ForSave takes the lock on the found note before the posted-charge check
            // runs.
            if (const auto found = noteKey(conn, request, triple, Reading::ForSave)) {
                key = *found;
                exists = true;
                checks.require(conn);
                // The note as it is stored now is compared with AsRead before anything is written.
                RequireAsRead(std::optional<StoredRehabNote>(readNote(conn, key)), AsRead, RehabNoteRecordName(key));
                return;
            }
            checks.require(conn);
            // With no stored note, the comparison is made against none. The record is named by its
            // request, or, without one, by its slip and item.
            RequireAsRead(std::optional<StoredRehabNote>(), AsRead,
                          request.isEmpty() ? RecordName{QStringLiteral("The rehab note of slip %1, item %2")
                                                             .arg(RefNum.trimmed(), ItemID.trimmed())}
                                            : RehabNoteRecordName(request));
            key = request;
            // Without a request number, a new note takes the first logbook request of the triple,
            // and finding none is an error.
            if (key.isEmpty())
                key = conn.scalar(QStringLiteral("SELECT requestnum FROM clinical_area.tbptlogbook "
                                                 "WHERE RevenueID = 'PT' AND IdNum = ? AND refnum = ? AND ptexamid = ? "
                                                 "ORDER BY requestnum LIMIT 1"),
                                  triple)
                          .toString();
            if (key.isEmpty())
                throw DbError(QStringLiteral("there is no PT request of %1 under slip %2 for item %3.")
                                  .arg(IdNum.trimmed(), RefNum.trimmed(), ItemID.trimmed()));
        });

        // A blank doctor and an invalid date are stored as typed nulls.
        const QVariant doctor = DoctorID.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(DoctorID.trimmed());
        const QVariant when = TransDate.isValid() ? QVariant(TransDate) : QVariant(QMetaType(QMetaType::QDateTime));
        step(QStringLiteral("Saving the rehab note"), [&] {
            // exists tells StoreRowAsRead whether a row is already there under key. SavedAt is the
            // server's time.
            StoreRowAsRead(conn, QStringLiteral("clinical_area.tbPTRehabNotes"), {QStringLiteral("RequestNum")},
                           {QStringLiteral("RequestNum"), QStringLiteral("HospNum"), QStringLiteral("IdNum"),
                            QStringLiteral("ItemID"), QStringLiteral("RefNum"), QStringLiteral("DoctorID"),
                            QStringLiteral("TransDate"), QStringLiteral("InitialEvaluation"), QStringLiteral("Progress"),
                            QStringLiteral("Endorsement"), QStringLiteral("DischargeNote"), QStringLiteral("UserID"),
                            QStringLiteral("SavedAt")},
                           {key, HospNum.trimmed(), IdNum.trimmed(), ItemID.trimmed(), RefNum.trimmed(), doctor, when,
                            InitialEvaluation, Progress, Endorsement, DischargeNote, EmployeeID.trimmed(),
                            conn.serverNow()},
                           exists, RehabNoteRecordName(key));
        });

        step(QStringLiteral("Saving the note's management codes"), [&] {
            // The codes are replaced wholesale: the old ones are deleted, then each non-empty slot
            // is inserted with its index as SeqNo. Filled slots 0 and 3 give SeqNo 0 and 3.
            conn.exec(QStringLiteral("DELETE FROM clinical_area.tbPTRehabNoteMgmt WHERE RequestNum = ?"), {key});
            for (size_t i = 0; i < ManagementCodes.size(); ++i) {
                const QString code = ManagementCodes[i].trimmed();
                if (!code.isEmpty())
                    conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPTRehabNoteMgmt (RequestNum, SeqNo, MgmtCode) "
                                             "VALUES (?, ?, ?)"),
                              {key, int(i), code});
            }
        });

        // Only a save given a request number marks the logbook, and a cancelled row ("R") keeps
        // its status.
        if (!request.isEmpty())
            step(QStringLiteral("Marking the request in the PT logbook"), [&] {
                conn.exec(QStringLiteral("UPDATE clinical_area.tbptlogbook SET ResultStatus = 'W', ResultDate = %1 "
                                         "WHERE requestnum = ? AND ResultStatus <> 'R'")
                              .arg(conn.dialect().now()),
                          {request});
            });
    });
}

void sp_Save_PTProgress(Connection& conn, const QDateTime& ProgressDate, const QString& IdNum,
                        const QString& InitialEvaluation, const QString& Progress, const QString& Endorsement)
{
    conn.transaction([&] {
        step(QStringLiteral("Saving the progress entry"), [&] {
            // Each call takes a new ProgressID, so every save adds a row and nothing is updated.
            const long long id = TakeSeries(conn, QStringLiteral("clinical_area"), QStringLiteral("PROGRESS"));
            // An empty employee code is stored as null.
            const QVariant user =
                conn.employeeCode().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(conn.employeeCode());
            // An invalid ProgressDate falls back to the server's time. SavedAt uses the database's
            // own now expression.
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPTProgress (ProgressID, IdNum, ProgressDate, "
                                     "InitialEvaluation, Progress, Endorsement, UserID, SavedAt) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, %1)")
                          .arg(conn.dialect().now()),
                      {id, IdNum.trimmed(), ProgressDate.isValid() ? ProgressDate : conn.serverNow(), InitialEvaluation,
                       Progress, Endorsement, user});
        });
    });
}

} // namespace his::db::clinical_area
