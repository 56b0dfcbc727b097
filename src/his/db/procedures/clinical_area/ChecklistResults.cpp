/*
 * Searches, reads and saves the PT result sheets kept per request: soft goods, modalities and the
 * gym sheet. Every search goes through searchRequests, which lists the logbook rows whose exam has
 * a given ResultForm; the inquiry variants join the result table, so only requests with a stored
 * result appear. Each save runs in one transaction: it reads the stored result under the save
 * lock, checks that the request is still posted and that the stored value matches what the window
 * read, and only then writes. The Stored readers supply the value that later returns as AsRead.
 */
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "his/db/Counter.h"
#include "his/db/Decimal.h"
#include "his/db/procedures/clinical_area/PostedRequest.h"

namespace his::db::clinical_area {

namespace {

QString as(const QString& name) { return Dialect::alias(name); }

// Which result a search lists, and which of a patient's requests.
struct RequestSearch {
    QString resultForm;  // the exams' ResultForm: "S", "M" or "G"
    QString extraColumns;  // columns 8 and 9 of an inquiry, with a leading comma
    // When given, this is an inner join, so it narrows the list to requests that have a row in the
    // joined table.
    QString extraJoin;
    QString order;       // after the request's date and number
};

// The typed text is tried three ways: as the exact hospital number, as the exact admission or
// visit number, or as a prefix of the last name. PT revenue rows only, and rows cancelled with
// ResultStatus "R" are left out.
RowSet searchRequests(Connection& conn, const RequestSearch& s, const QString& typed)
{
    const QString text = typed.trimmed();
    // A request with no master row gets a name of ",", since the blanks around the comma are
    // trimmed away. The exam's name is used when present, else the logbook description.
    QString sql =
        QStringLiteral("SELECT l.HospNum AS %1, l.IdNum AS %2, "
                       "TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                       "COALESCE(m.MiddleName, '')) AS %3, l.TransDate AS %4, l.requestnum AS %5, l.refnum AS %6, "
                       "COALESCE(e.PTExam, l.Description) AS %7")
            .arg(as(QStringLiteral("HospNum")), as(QStringLiteral("IdNum")), as(QStringLiteral("PatientName")),
                 as(QStringLiteral("TransDate")), as(QStringLiteral("RequestNum")), as(QStringLiteral("RefNum")),
                 as(QStringLiteral("Exam")));
    sql += s.extraColumns;
    sql += QStringLiteral(
               " FROM clinical_area.tbptlogbook l "
               "JOIN build_file.tbcoPTExam e ON e.PTExamID = l.ptexamid "
               "LEFT JOIN patient_data.tbmaster m ON m.HospNum = l.HospNum ")
           + s.extraJoin
           + QStringLiteral(" WHERE l.RevenueID = 'PT' AND e.ResultForm = ? AND l.ResultStatus <> 'R' "
                            "AND (l.HospNum = ? OR l.IdNum = ? OR ")
           + Dialect::likePrefix(QStringLiteral("m.LastName")) + QStringLiteral(")");
    // Rows are ordered by date and by the numeric part of the request number, then by s.order,
    // which the modalities inquiry sets to TreatmentID.
    sql += QStringLiteral(" ORDER BY ")
           + conn.dialect().inOrderMade(QStringLiteral("l.TransDate"), Dialect::prefixedNumber(QStringLiteral("l.requestnum")))
           + s.order;
    // Parameters follow the placeholders: ResultForm, the text twice, then its prefix pattern.
    return conn.query(sql, {s.resultForm, text, text, Dialect::prefixPattern(text)});
}

// Keys are stored trimmed, and never Null.
QString key(const QString& value)
{
    // A null QString becomes an empty one, so a blank key is written as '' and never as Null.
    const QString trimmed = value.trimmed();
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

std::optional<QString> softGoodsOf(Connection& conn, const QString& RequestNum, Reading how)
{
    // LockFor adds whatever lock how asks for. The saves pass Reading::ForSave, the Stored readers
    // Reading::ForWindow.
    const RowSet rows = conn.query(
        QStringLiteral("SELECT SoftGoods FROM clinical_area.tbPT_SoftGoods WHERE RequestNum = ?") + LockFor(conn, how),
        {key(RequestNum)});
    // nullopt means the request has no row. A stored empty text is returned as a value, not as
    // nullopt.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(0, QStringLiteral("SoftGoods"));
}

std::optional<StoredGymSheet> gymSheetOf(Connection& conn, const QString& RequestNum, Reading how)
{
    const RowSet rows = conn.query(QStringLiteral("SELECT Gym, AlertDate, DueDate FROM clinical_area.tbPT_Gym "
                                                  "WHERE RequestNum = ?")
                                       + LockFor(conn, how),
                                   {key(RequestNum)});
    if (rows.isEmpty())
        return std::nullopt;
    return StoredGymSheet{rows.text(0, QStringLiteral("Gym")), rows.date(0, QStringLiteral("AlertDate")),
                          rows.date(0, QStringLiteral("DueDate"))};
}

// A result is written on a posted charge: the save refuses one cancelled
// since its window read the request (PostedRequest.h).
void requestStillPosted(Connection& conn, const QString& requestNum)
{
    // Only the request number is given to RequestStillPosted; its other three fields are left
    // empty.
    SaveChecks{RequestStillPosted({requestNum, {}, {}, {}})}.require(conn);
}

} // namespace

// The plain searches list every matching request of that form, whether or not a sheet is stored
// for it.
RowSet spPT_SearchSoftGoods(Connection& conn, const QString& Search)
{
    return searchRequests(conn, {QStringLiteral("S"), {}, {}, {}}, Search);
}

RowSet spPT_SearchPTMod(Connection& conn, const QString& Search)
{
    return searchRequests(conn, {QStringLiteral("M"), {}, {}, {}}, Search);
}

RowSet spPT_SearchGym(Connection& conn, const QString& Search)
{
    return searchRequests(conn, {QStringLiteral("G"), {}, {}, {}}, Search);
}

// The inner join to tbPT_SoftGoods limits the inquiry to requests whose soft goods are stored. It
// adds no columns.
RowSet spPT_SearchSoftGoodsInquiry(Connection& conn, const QString& Search)
{
    return searchRequests(conn,
                          {QStringLiteral("S"), {}, QStringLiteral("JOIN clinical_area.tbPT_SoftGoods r ON r.RequestNum = l.requestnum"),
                           {}},
                          Search);
}

// Adds Quantity and ResultID as columns 8 and 9. There is one row per stored treatment, ordered by
// TreatmentID within a request.
RowSet spPT_SearchPTModInquiry(Connection& conn, const QString& Search)
{
    return searchRequests(conn,
                          {QStringLiteral("M"),
                           QStringLiteral(", l.Quantity AS %1, t.ResultID AS %2")
                               .arg(as(QStringLiteral("Quantity")), as(QStringLiteral("ResultID"))),
                           QStringLiteral("JOIN clinical_area.tbPT_Modalities t ON t.RequestNum = l.requestnum"),
                           QStringLiteral(", t.TreatmentID")},
                          Search);
}

// Adds AlertDate and DueDate as columns 8 and 9, one row per stored gym sheet.
RowSet spPT_SearchGymInquiry(Connection& conn, const QString& Search)
{
    return searchRequests(conn,
                          {QStringLiteral("G"),
                           QStringLiteral(", r.AlertDate AS %1, r.DueDate AS %2")
                               .arg(as(QStringLiteral("AlertDate")), as(QStringLiteral("DueDate"))),
                           QStringLiteral("JOIN clinical_area.tbPT_Gym r ON r.RequestNum = l.requestnum"), {}},
                          Search);
}

RecordName SoftGoodsRecordName(const QString& RequestNum)
{
    // The soft goods and modalities names pass true as the second field; the gym sheet leaves it
    // at its default.
    return {QStringLiteral("The soft goods of request ") + key(RequestNum), true};
}

RecordName GymRecordName(const QString& RequestNum)
{
    return {QStringLiteral("The gym sheet of request ") + key(RequestNum)};
}

RecordName ModalitiesRecordName(const QString& RequestNum, const QString& ResultID)
{
    // A blank ResultID names the request alone; otherwise both the treatment and the request
    // appear.
    return {key(ResultID).isEmpty()
                ? QStringLiteral("The modalities of request ") + key(RequestNum)
                : QStringLiteral("The modalities of treatment %1 of request %2").arg(key(ResultID), key(RequestNum)),
            true};
}

void spPT_SaveSoftGoods(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& RequestNum,
                        const QString& SoftGoods, const QString& UserID, const std::optional<QString>& AsRead)
{
    conn.transaction([&] {
        const RecordName record = SoftGoodsRecordName(RequestNum);
        // The stored row is read first, under the save lock. Then the request's posting and the
        // window's as-read value are checked, and only after both does StoreRowAsRead write.
        // now.has_value() tells it whether a row already exists.
        const std::optional<QString> now = softGoodsOf(conn, RequestNum, Reading::ForSave);
        requestStillPosted(conn, RequestNum);
        RequireAsRead(now, AsRead, record);
        // SavedAt takes the server's time, not the workstation's.
        const QDateTime at = conn.serverNow();
        StoreRowAsRead(conn, QStringLiteral("clinical_area.tbPT_SoftGoods"), {QStringLiteral("RequestNum")},
                       {QStringLiteral("RequestNum"), QStringLiteral("HospNum"), QStringLiteral("IdNum"),
                        QStringLiteral("SoftGoods"), QStringLiteral("UserID"), QStringLiteral("SavedAt")},
                       {key(RequestNum), key(HospNum), key(IdNum), SoftGoods, key(UserID), at}, now.has_value(),
                       record);
    });
}

QString spPT_SaveModalities(Connection& conn, const QString& Mode, const QString& HospNum, const QString& IdNum,
                            const QString& RequestNum, const QString& Modalities, const QString& UserID,
                            const QString& ResultID, const std::optional<QString>& AsRead)
{
    // Mode "1" changes a stored treatment and returns its ResultID. Mode "0" adds a treatment and
    // returns the result number it was given. Any other mode is refused before a transaction
    // starts.
    const QString request = key(RequestNum);
    if (Mode == QLatin1String("1")) {
        return conn.transaction([&] {
            // When several rows share the request and ResultID, the lowest TreatmentID is the one
            // compared and changed.
            const RowSet now = conn.query(
                QStringLiteral("SELECT TreatmentID, Modalities FROM clinical_area.tbPT_Modalities "
                               "WHERE TreatmentID = (SELECT MIN(TreatmentID) FROM clinical_area.tbPT_Modalities "
                               "WHERE RequestNum = ? AND ResultID = ?)")
                    + LockFor(conn, Reading::ForSave),
                {request, key(ResultID)});
            if (now.isEmpty())
                throw DbError(QStringLiteral("The treatment %1 of request %2 is not stored; nothing was saved.")
                                  .arg(key(ResultID), request));
            requestStillPosted(conn, request);
            // The row was found, so its stored text is passed as present.
            RequireAsRead(std::optional<QString>(now.text(0, QStringLiteral("Modalities"))), AsRead,
                          ModalitiesRecordName(request, ResultID));
            conn.exec(QStringLiteral("UPDATE clinical_area.tbPT_Modalities SET Modalities = ?, UserID = ? "
                                     "WHERE TreatmentID = ?"),
                      {Modalities, key(UserID), now.value(0, QStringLiteral("TreatmentID"))});
            return key(ResultID);
        });
    }
    if (Mode != QLatin1String("0"))
        throw DbError(QStringLiteral("spPT_SaveModalities: unknown mode \"%1\".").arg(Mode));

    return conn.transaction([&] {
        // Locking the logbook row makes additions to one request wait for each other, so the COUNT
        // below sees treatments committed while this one waited.
        const RowSet logbook = conn.query(
            QStringLiteral("SELECT Quantity FROM clinical_area.tbptlogbook WHERE requestnum = ?") + conn.dialect().forUpdate(),
            {request});
        if (logbook.isEmpty())
            throw DbError(QStringLiteral("The request %1 has no PT logbook entry; the treatment was not saved.").arg(request));
        requestStillPosted(conn, request);
        const Quantity ordered = Quantity::fromVariant(logbook.value(0, QStringLiteral("Quantity")));
        const long long stored =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_Modalities WHERE RequestNum = ?"), {request})
                .toLongLong();
        QString number = QStringLiteral("");
        // A result number is taken only when more than one session was ordered. With a quantity of
        // 3, each treatment gets the next number of the tbpt_ResultID counter; with a quantity of
        // 1, '' is stored and returned.
        if (ordered > Quantity::fromWhole(1))
            number = QString::number(TakeCounter(conn, QStringLiteral("clinical_area.tbpt_ResultID"),
                                                 QStringLiteral("ResultID"), QStringLiteral("RowNo"), 1, CounterMode::Next));
        // When this insert brings the stored count up to the ordered quantity, the logbook's
        // result becomes "W". For example, ordered 3 with 2 stored marks it on the third save. A
        // count already past the quantity never matches.
        if (ordered == Quantity::fromWhole(stored + 1))
            conn.exec(QStringLiteral("UPDATE clinical_area.tbptlogbook SET result = 'W' WHERE requestnum = ?"), {request});
        // The treatment key comes from the clinical_area MODTREATMENT series.
        const long long treatment = TakeSeries(conn, QStringLiteral("clinical_area"), QStringLiteral("MODTREATMENT"));
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPT_Modalities "
                                 "(TreatmentID, RequestNum, HospNum, IdNum, Modalities, UserID, ResultID, SavedAt) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, %1)")
                      .arg(conn.dialect().now()),
                  {treatment, request, key(HospNum), key(IdNum), Modalities, key(UserID), number});
        return number;
    });
}

void spPT_SaveGym(Connection& conn, const QString& HospNum, const QString& IdNum, const QString& RequestNum,
                  const QString& Gym, const QString& UserID, const QDate& AlertDate, const QDate& DueDate,
                  const std::optional<StoredGymSheet>& AsRead)
{
    // An invalid date is written as a Null of type QDate.
    const auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); };
    conn.transaction([&] {
        const RecordName record = GymRecordName(RequestNum);
        const std::optional<StoredGymSheet> now = gymSheetOf(conn, RequestNum, Reading::ForSave);
        requestStillPosted(conn, RequestNum);
        RequireAsRead(now, AsRead, record);
        const QDateTime at = conn.serverNow();
        StoreRowAsRead(conn, QStringLiteral("clinical_area.tbPT_Gym"), {QStringLiteral("RequestNum")},
                       {QStringLiteral("RequestNum"), QStringLiteral("HospNum"), QStringLiteral("IdNum"),
                        QStringLiteral("Gym"), QStringLiteral("UserID"), QStringLiteral("AlertDate"),
                        QStringLiteral("DueDate"), QStringLiteral("SavedAt")},
                       {key(RequestNum), key(HospNum), key(IdNum), Gym, key(UserID), date(AlertDate), date(DueDate), at},
                       now.has_value(), record);
    });
}

std::optional<QString> StoredSoftGoods(Connection& conn, const QString& RequestNum)
{
    // Read without the save lock, for a window to show and later send back as AsRead.
    return softGoodsOf(conn, RequestNum, Reading::ForWindow);
}

std::optional<StoredGymSheet> StoredGym(Connection& conn, const QString& RequestNum)
{
    return gymSheetOf(conn, RequestNum, Reading::ForWindow);
}

std::optional<StoredTreatment> StoredModalities(Connection& conn, const QString& RequestNum,
                                                const std::optional<QString>& ResultID)
{
    // Name is blank when UserID matches no employee in tbpasswordmain; otherwise it joins the
    // last, first and middle names.
    QString sql = QStringLiteral(
        "SELECT t.Modalities, t.UserID, "
        "CASE WHEN p.employeeid IS NULL THEN '' ELSE TRIM(COALESCE(p.Lastname, '') || ', ' || "
        "COALESCE(p.Firstname, '') || ' ' || COALESCE(p.Middlename, '')) END AS Name "
        "FROM clinical_area.tbPT_Modalities t "
        "LEFT JOIN password.tbpasswordmain p ON p.employeeid = t.UserID "
        "WHERE t.RequestNum = ?");
    QVariantList params{key(RequestNum)};
    // Without a ResultID, the request's first treatment by TreatmentID is given; with one, the
    // first treatment of that result.
    if (ResultID) {
        sql += QStringLiteral(" AND t.ResultID = ?");
        params << key(*ResultID);
    }
    sql += QStringLiteral(" ORDER BY t.TreatmentID LIMIT 1");
    const RowSet rows = conn.query(sql, params);
    if (rows.isEmpty())
        return std::nullopt;
    return StoredTreatment{rows.text(0, QStringLiteral("Modalities")), rows.text(0, QStringLiteral("UserID")),
                           rows.text(0, QStringLiteral("Name"))};
}

} // namespace his::db::clinical_area
