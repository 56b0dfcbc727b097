/*
 * Holds the nursing logbook's order procedures: reading exam catalogues and rates, placing an
 * order, checking and cancelling pending orders, and listing requests for display. Orders live in
 * station.tbNurseLogBook, where RecordStatus '' means pending. spKidney_AppendKidneyLogBook writes
 * rows with '', Nurse_UpdateNurseLogBook turns '' into 'C', and the readers here filter on these
 * values. Request times pass as text through RequestTimeText and RequestTimeFromText, which share
 * one format.
 */
#include "his/db/procedures/station/Orders.h"
#include "his/db/Counter.h"
#include "his/dberror/DbError.h"

namespace his::db::station {

namespace {

// An empty text becomes a typed Null QVariant, so the column stores SQL Null rather than ''. Any
// other text is bound as it is.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// A room-class letter "A".."J" names its rate column; anything else reads class A.
QString rateColumn(const QString& roomClass)
{
    // Only a single letter from A to J, after trimming and upper-casing, picks its own column: "c"
    // gives RateC, while "", "K" or "AB" fall back to RateA. The result is always one of ten fixed
    // names, and the callers place it into the SQL text.
    const QString c = roomClass.trimmed().toUpper();
    if (c.size() == 1 && c.at(0) >= u'A' && c.at(0) <= u'J')
        return QStringLiteral("Rate") + c;
    return QStringLiteral("RateA");
}

} // namespace

RowSet ReadExamCatalogue(Connection& conn, ExamCatalogue catalogue)
{
    // Each catalogue reads its own table. All but Others return Status, Description and Code
    // sorted by description; Laboratory adds sectioncode, and Laboratory, Xray and Ultra add
    // Common. Others has no status and lists RevenueID and ItemName.
    switch (catalogue) {
    case ExamCatalogue::Laboratory:
        return conn.query(QStringLiteral("SELECT Status, Description, Code, sectioncode, Common FROM station.LaboratoryExams "
                                         "ORDER BY Description, Code"));
    case ExamCatalogue::Xray:
        return conn.query(QStringLiteral("SELECT Status, Description, Code, Common FROM station.XrayExams ORDER BY Description, Code"));
    case ExamCatalogue::Ultra:
        return conn.query(QStringLiteral("SELECT Status, Description, Code, Common FROM station.UltraExams ORDER BY Description, Code"));
    case ExamCatalogue::Others:
        return conn.query(QStringLiteral("SELECT RevenueID, ItemName FROM station.OtherExams ORDER BY ItemName, RevenueID"));
    case ExamCatalogue::PT:
        return conn.query(QStringLiteral("SELECT Status, Description, Code FROM station.PTExams ORDER BY Description, Code"));
    case ExamCatalogue::CT:
        return conn.query(QStringLiteral("SELECT Status, Description, Code FROM station.CTExams ORDER BY Description, Code"));
    case ExamCatalogue::RTS:
        return conn.query(QStringLiteral("SELECT Status, Description, Code FROM station.RTSExams ORDER BY Description, Code"));
    case ExamCatalogue::Audio:
        return conn.query(QStringLiteral("SELECT Status, Description, Code FROM station.AudioExams ORDER BY Description, Code"));
    case ExamCatalogue::HS:
        return conn.query(QStringLiteral("SELECT Status, Description, Code FROM station.HSExams ORDER BY Description, Code"));
    case ExamCatalogue::Nuclear:
        return conn.query(QStringLiteral("SELECT Status, Description, Code FROM station.NuclearExams ORDER BY Description, Code"));
    }
    // Reached only for a value outside the enum's cases, and gives an empty RowSet.
    return RowSet();
}

RowSet Nurse_CheckExamStatus(Connection& conn, const QString& IdNum, const QString& ItemID, const QString& RevenueID)
{
    // Any row means the same exam for the same department is already pending on this number; rows
    // come newest first. Item and department are upper-cased, while the number is only trimmed.
    return conn.query(QStringLiteral("SELECT Requestdate FROM station.tbNurseLogBook WHERE IdNum = ? AND ItemID = ? "
                                     "AND RevenueID = ? AND RecordStatus = '' ORDER BY Requestdate DESC"),
                      {IdNum.trimmed(), ItemID.trimmed().toUpper(), RevenueID.trimmed().toUpper()});
}

RowSet Nurse_GetExamAmount(Connection& conn, const QString& DeptCode, const QString& RoomClass, const QString& Code)
{
    const QString dept = DeptCode.trimmed().toUpper();
    // The room class picks the rate column through rateColumn, so an unknown class is priced at
    // RateA.
    const QString column = rateColumn(RoomClass);
    // PT prices come from the PT exam build file; every other department's come from
    // tbNurseExamRate, by department and code. Either way the single column is named amount, and
    // no row means the code has no rate.
    if (dept == QLatin1String("PT"))
        return conn.query(QStringLiteral("SELECT %1 AS amount FROM build_file.tbcoPTExam WHERE PTExamID = ?").arg(column),
                          {Code.trimmed().toUpper()});
    return conn.query(QStringLiteral("SELECT %1 AS amount FROM station.tbNurseExamRate WHERE DeptCode = ? AND Code = ?")
                          .arg(column),
                      {dept, Code.trimmed().toUpper()});
}

RowSet Nurse_CheckPatientRoom(Connection& conn, const QString& IdNum, const QString& /*HospNum*/, const QString& RoomID)
{
    // A row comes back only when the admission's current room is set and differs from RoomID. It
    // gives the new room and its station, which is '' when the room is not in TbCoRoom. No row
    // means the patient is still in RoomID, has no room, or is not admitted. HospNum is not used.
    return conn.query(QStringLiteral("SELECT p.RoomID AS RoomID, COALESCE(r.StationID, '') AS StationID "
                                     "FROM patient_data.tbPatient p LEFT JOIN build_file.TbCoRoom r ON r.RoomID = p.RoomID "
                                     "WHERE p.IdNum = ? AND p.RoomID IS NOT NULL AND p.RoomID <> ? "),
                      {IdNum.trimmed(), RoomID.trimmed()});
}

RowSet spKidney_AppendKidneyLogBook(Connection& conn, const QString& HospNum, const QString& IdNum,
                                    const QString& PatientType, const QString& ItemID, const std::optional<Money>& Amount,
                                    Quantity Quantity, const QString& /*Blank1*/, const QString& SectionCode,
                                    const QDateTime& Requestdate, const QString& RevenueID, const QString& DoctorID,
                                    const QString& /*Blank2*/, const QString& UserID, const QString& Remarks,
                                    const QString& ItemName, const QString& RequestingDept, const QString& Stat,
                                    const QString& /*Fixed*/)
{
    const QString dept = RevenueID.trimmed().toUpper();
    // Checked before the transaction, so a blank department or exam code takes no series number.
    if (dept.isEmpty() || ItemID.trimmed().isEmpty())
        throw DbError(QStringLiteral("An order needs its department and exam code."));
    return conn.transaction([&] {
        // The request number is the department code followed by the next LOGBOOK series value:
        // department "XR" with series 1234 gives "XR1234".
        const QString number = dept + QString::number(TakeSeries(conn, QStringLiteral("station"), QStringLiteral("LOGBOOK")));
        // RecordStatus '' makes the new row pending for the readers in this file. A blank section,
        // doctor, remarks or requesting department is stored as Null, and so is a missing Amount.
        // Stat is stored as "Y" only for "y" or "Y", otherwise as "N". Remarks are stored
        // untrimmed, and the Blank and Fixed arguments are ignored.
        conn.exec(QStringLiteral("INSERT INTO station.tbNurseLogBook (RequestNum, HospNum, IdNum, PatientType, ItemID, "
                                 "ItemName, RevenueID, SectionCode, Quantity, Amount, Requestdate, DoctorID, UserID, Remarks, "
                                 "RequestingDept, Stat, RecordStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                  {number, HospNum.trimmed(), IdNum.trimmed(), PatientType.trimmed().toUpper(), ItemID.trimmed().toUpper(),
                   ItemName.trimmed(), dept, textOrNull(SectionCode.trimmed().toUpper()), Quantity.toSql(),
                   Amount ? QVariant(Amount->toSql()) : QVariant(QMetaType(QMetaType::QString)), Requestdate,
                   textOrNull(DoctorID.trimmed()), UserID.trimmed(), textOrNull(Remarks), textOrNull(RequestingDept.trimmed()),
                   Stat.trimmed().toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N")});
        // The result is one row, RequestNum, holding the new number.
        RowSet out(QStringList{QStringLiteral("RequestNum")});
        out.appendRow({number});
        return out;
    });
}

int Nurse_UpdateNurseLogBook(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& ItemID,
                             const QString& RevenueID, const QDateTime& Requestdate, const QString& /*Blank*/,
                             const QDateTime& CancelDate, const QString& UserID)
{
    // The request time is part of the row's key, so an invalid one is refused before anything is
    // written.
    if (!Requestdate.isValid())
        throw DbError(QStringLiteral("The request has no valid date and time."));
    return conn.transaction([&] {
        // Only pending rows change, to 'C', with the cancel time and the user. Every pending row
        // with the same patient, item, department and request time matches, so more than one row
        // may be cancelled.
        const int changed = conn.exec(
            QStringLiteral("UPDATE station.tbNurseLogBook SET RecordStatus = 'C', CancelDate = ?, CancelBy = ? "
                           "WHERE HospNum = ? AND IdNum = ? AND ItemID = ? AND RevenueID = ? AND Requestdate = ? "
                           "AND RecordStatus = ''"),
            {CancelDate, UserID.trimmed(), HospNum.trimmed(), IdNum.trimmed(), ItemID.trimmed().toUpper(),
             RevenueID.trimmed().toUpper(), Requestdate});
        // No pending row matched: the order was already processed or cancelled, or the key does
        // not fit. This is reported as an error rather than returned as 0.
        if (changed == 0)
            throw DbError(QStringLiteral("The request is no longer pending: it was processed or cancelled elsewhere."));
        return changed;
    });
}

RowSet PendingLogBookOrders(Connection& conn, const QString& IdNum, const QString& ItemID)
{
    // Returns all columns of the item's pending orders on this number, newest request first.
    return conn.query(QStringLiteral("SELECT * FROM station.tbNurseLogBook WHERE IdNum = ? AND ItemID = ? AND RecordStatus = '' "
                                     "ORDER BY Requestdate DESC"),
                      {IdNum.trimmed(), ItemID.trimmed().toUpper()});
}

QString RequestTimeText(const QDateTime& at)
{
    // Times are shown to the second, in 12-hour form with AM/PM. An invalid time gives "".
    return at.isValid() ? at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
}

QDateTime RequestTimeFromText(const QString& text)
{
    // Reads the format that RequestTimeText writes, so its text turns back into a time to the
    // second. Text in any other form gives an invalid QDateTime.
    return QDateTime::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

RowSet GetRequests(Connection& conn, const QString& IdNum, const QString& Kind)
{
    RowSet out(QStringList{QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("qty"), QStringLiteral("DEPT"),
                           QStringLiteral("REQUEST DATE/TIME"), QStringLiteral("Code"), QStringLiteral("REQUESTED BY"),
                           QStringLiteral("PROCESS DATE/TIME"), QStringLiteral("PROCESSED BY")});
    QString condition;
    const QString kind = Kind.trimmed();
    // Kind "2" lists pending orders and "1" those with RecordStatus 'X'. Kind "3" lists the 'X'
    // orders that have a radiology, laboratory or heart-station result under their request number.
    // Any other kind returns the headed columns with no rows.
    if (kind == QLatin1String("2"))
        condition = QStringLiteral("o.RecordStatus = ''");
    else if (kind == QLatin1String("1"))
        condition = QStringLiteral("o.RecordStatus = 'X'");
    else if (kind == QLatin1String("3"))
        condition = QStringLiteral(
            "o.RecordStatus = 'X' AND (EXISTS (SELECT 1 FROM radiology.tbRadioResult r WHERE r.TransNum = o.RequestNum) "
            "OR EXISTS (SELECT 1 FROM laboratory.tbLabResult l WHERE l.RequestNum = o.RequestNum) "
            "OR EXISTS (SELECT 1 FROM station.tbHeartStationResult h WHERE h.RequestNum = o.RequestNum))");
    else
        return out;
    // Package lines are the ward's charges, not the department's orders.
    const RowSet rs = conn.query(
        QStringLiteral("SELECT o.ItemName, o.Quantity, o.RevenueID, o.Requestdate, o.ItemID, o.UserID, o.ProcessDate, "
                       "o.ProcessBy FROM station.tbNurseLogBook o WHERE o.IdNum = ? AND COALESCE(o.Packageid, '') = '' AND %1 "
                       "ORDER BY o.Requestdate, o.RequestNum")
            .arg(condition),
        {IdNum.trimmed()});
    out.reserve(size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVariant qty;
        if (!rs.isNull(r, QStringLiteral("Quantity"))) {
            const Quantity q = Quantity::fromVariant(rs.value(r, QStringLiteral("Quantity")));
            // A whole quantity is shown without decimals, so a quantity of exactly 2 reads "2". A
            // fractional one keeps Quantity's own text, and a Null quantity stays an empty
            // QVariant.
            qty = q.units() % Quantity::unit() == 0 ? QString::number(q.units() / Quantity::unit()) : q.toString();
        }
        // Null columns stay Null QVariants rather than "", so a missing value remains distinct
        // from an empty one.
        auto textOf = [&](const char* column) {
            return rs.isNull(r, QLatin1String(column)) ? QVariant() : QVariant(rs.text(r, QLatin1String(column)));
        };
        auto timeOf = [&](const char* column) {
            return rs.isNull(r, QLatin1String(column)) ? QVariant()
                                                      : QVariant(RequestTimeText(rs.dateTime(r, QLatin1String(column))));
        };
        out.appendRow({textOf("ItemName"), qty, textOf("RevenueID"), timeOf("Requestdate"), textOf("ItemID"),
                       textOf("UserID"), timeOf("ProcessDate"), textOf("ProcessBy")});
    }
    return out;
}

} // namespace his::db::station

namespace his::db::clinical_area {

int Rehab_UpdateNurseLogBook(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& ItemID,
                             const QString& RevenueID, const QDateTime& Requestdate, const QString& Blank,
                             const QDateTime& CancelDate, const QString& UserID)
{
    // Gives the same refusals and result as the station procedure, which receives every argument
    // unchanged.
    return station::Nurse_UpdateNurseLogBook(conn, HospNum, IdNum, ItemID, RevenueID, Requestdate, Blank, CancelDate, UserID);
}

} // namespace his::db::clinical_area
