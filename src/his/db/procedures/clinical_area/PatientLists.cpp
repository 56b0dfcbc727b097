#include "his/db/procedures/clinical_area/PatientLists.h"
#include "his/db/Decimal.h"

#include <QSet>

#include <array>

namespace his::db::clinical_area {

namespace {

QString as(const QString& name) { return Dialect::alias(name); }

// "LAST, FIRST MIDDLE" of the patient master row `m` (no trailing blank
// without a middle name).
const QString kPatientName =
    QStringLiteral("m.LastName || ', ' || m.FirstName || COALESCE(' ' || m.MiddleName, '')");

// How a typed prefix is matched (see startsWith): by a range, or, when the
// upper-cased text ends in a character with no simple successor, from its
// lower bound with a LIKE; nothing for an empty text.
enum class Prefix { None, Range, Like };

Prefix prefixOf(const QString& typed)
{
    const QString text = typed.toUpper();
    if (text.isEmpty())
        return Prefix::None;
    return text.back().unicode() < 0xD7FF ? Prefix::Range : Prefix::Like;
}

struct Condition {
    QString sql;
    QVariantList params;
};

// A WHERE part that keeps the rows whose `expr` starts with `typed`, and the
// values it binds: the range of texts from `typed` (upper-cased) up to, not
// including, the same text with its last character one higher, in
// code-point order (PostgreSQL compares in byte order, as the indexes on
// these expressions hold them). The range is exactly the texts that start
// with `typed`, and an index on `expr` reads no more than them. A LIKE beside
// it would only mislead the planner, which multiplies the two estimates.
// Surrogates and the highest characters have no simple successor: then the
// lower bound narrows the search and the LIKE decides. The text depends only
// on prefixOf(typed), so a statement can be kept per kind of prefix.
QString startsWithSql(const Dialect& d, const QString& expr, const QString& likeExpr, Prefix how)
{
    const QString ordered = d.byteOrder(expr);
    return how == Prefix::Range ? QStringLiteral("%1 >= ? AND %1 < ?").arg(ordered)
                                : QStringLiteral("%1 >= ? AND %2").arg(ordered, Dialect::likePrefix(likeExpr));
}

void addStartsWithParams(QVariantList& params, const QString& typed)
{
    const QString text = typed.toUpper();
    params << text;
    if (prefixOf(text) == Prefix::Range) {
        QString above = text;
        above.back() = QChar(char16_t(above.back().unicode() + 1));
        params << above;
    } else {
        params << Dialect::prefixPattern(typed);
    }
}

Condition startsWith(const Connection& conn, const QString& expr, const QString& likeExpr, const QString& typed)
{
    Condition c{startsWithSql(conn.dialect(), expr, likeExpr, prefixOf(typed)), {}};
    addStartsWithParams(c.params, typed);
    return c;
}

// Patients in the order the lists show them: upper-cased last name, first
// and middle name, compared in byte order as the name index (migration 004)
// holds them, then the patient; followed by `then`.
QString nameOrder(const Dialect& d, const QString& then)
{
    return QStringLiteral("ORDER BY %1, %2, %3, m.HospNum")
               .arg(d.byteOrder(QStringLiteral("UPPER(m.LastName)")), d.byteOrder(QStringLiteral("m.FirstName")),
                    d.byteOrder(QStringLiteral("COALESCE(m.MiddleName, '')")))
        + (then.isEmpty() ? QString() : QStringLiteral(", ") + then);
}

void add(QStringList& where, QVariantList& params, const Condition& c)
{
    where << c.sql;
    params << c.params;
}

// The request rows of the result lists, filtered by `where` (which binds
// `params`), newest first.
RowSet requestRows(Connection& conn, const QStringList& where, const QVariantList& params)
{
    QString sql = QStringLiteral(
                      "SELECT %1 AS %2, l.HospNum AS %3, COALESCE(e.PTExam, l.Description) AS %4, l.IdNum AS %5, "
                      "l.ptexamid AS %6, l.TransDate AS %7, l.refnum AS %8, l.requestnum AS %9, ")
                      .arg(kPatientName, as(QStringLiteral("PATIENT NAME")), as(QStringLiteral("HOSP #")),
                           as(QStringLiteral("PROCEDURE")), as(QStringLiteral("ADM #")), as(QStringLiteral("CODE")),
                           as(QStringLiteral("TRANS DATE")), as(QStringLiteral("REF #")), as(QStringLiteral("REQUEST #")));
    sql += QStringLiteral("l.ResultDate AS %1 "
                          "FROM clinical_area.tbptlogbook l "
                          "JOIN build_file.tbcoPTExam e ON e.PTExamID = l.ptexamid "
                          "JOIN patient_data.tbmaster m ON m.HospNum = l.HospNum "
                          "WHERE l.RevenueID = 'PT' AND l.ResultStatus <> 'R' AND e.ResultForm = '' ")
               .arg(as(QStringLiteral("RESULT DATE")));
    for (const QString& w : where)
        sql += QStringLiteral("AND ") + w + u' ';
    sql += QStringLiteral("ORDER BY ")
           + conn.dialect().inOrderMade(QStringLiteral("l.TransDate"), Dialect::prefixedNumber(QStringLiteral("l.requestnum")),
                                        true);
    return conn.query(sql, params);
}

void byLastName(const Connection& conn, QStringList& where, QVariantList& params, const QString& name)
{
    const QString text = name.trimmed();
    if (!text.isEmpty())
        add(where, params, startsWith(conn, QStringLiteral("UPPER(m.LastName)"), QStringLiteral("m.LastName"), text));
}

// Whole years from `born` to `today`; Null without a birth date.
QVariant ageOn(const QDate& born, const QDate& today)
{
    if (!born.isValid())
        return {};
    int years = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --years;
    return years;
}

// The pending cash-communication lines filtered by `where` (binding
// `params`), newest first.
RowSet cashLines(Connection& conn, const QStringList& where, const QVariantList& params)
{
    QString sql = QStringLiteral("SELECT c.RequestNum AS %1, %2 AS %3, c.ItemID AS %4, c.Description AS %5, "
                                 "c.Amount AS %6 "
                                 "FROM station.tbNurseCommunicationFile c "
                                 "LEFT JOIN patient_data.tbmaster m ON m.HospNum = c.HospNum "
                                 "WHERE c.IsCash = 1 AND c.RecordStatus = '' ")
                      .arg(as(QStringLiteral("REFERENCE")), kPatientName, as(QStringLiteral("PATIENT NAME")),
                           as(QStringLiteral("CODE")), as(QStringLiteral("PROCEDURE")), as(QStringLiteral("AMOUNT")));
    for (const QString& w : where)
        sql += QStringLiteral("AND ") + w + u' ';
    sql += QStringLiteral("ORDER BY c.RequestDate DESC, c.RequestNum, c.CommID");
    return conn.query(sql, params);
}

// A quantity as a list shows it: no trailing zeros ("1", "2.5").
QString quantityText(const QVariant& v)
{
    QString t = Quantity::fromVariant(v).toString();
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

// By the patient's name as the cash lists show it, "LAST, FIRST MIDDLE": the
// text before a comma is a last-name prefix, and a text with a comma must
// also begin the whole name.
void byName(const Connection& conn, QStringList& where, QVariantList& params, const QString& name)
{
    const QString text = name.trimmed();
    const int comma = text.indexOf(u',');
    byLastName(conn, where, params, comma < 0 ? text : text.left(comma));
    if (comma >= 0) {
        where << Dialect::likePrefix(QStringLiteral("(%1)").arg(kPatientName));
        params << Dialect::prefixPattern(text);
    }
}

} // namespace

namespace {

// The patient list's statement for one shape of search: admissions or
// visits, and how each of the three texts is matched.
struct RehabMedsShape {
    bool visits;
    Prefix name, hosp, id;

    bool listsCurrent() const { return name == Prefix::None && hosp == Prefix::None && id == Prefix::None; }
};

QString rehabMedsSql(const Dialect& d, const RehabMedsShape& shape)
{
    QStringList where;
    if (shape.visits)
        where << QStringLiteral("p.IdNum NOT LIKE 'W%'");
    const QString table =
        shape.visits ? QStringLiteral("patient_data.tbOutPatient") : QStringLiteral("patient_data.tbPatient");
    QString from = QStringLiteral("FROM %1 p JOIN patient_data.tbmaster m ON m.HospNum = p.HospNum ").arg(table);
    // PostgreSQL: patients walked in name order, each patient's admissions
    // (those passing `filter`) asked for on their own, newest first (an
    // ordered subquery is not merged into the join).
    const auto eachPatientsAdmissions = [&](const QString& filter) {
        return QStringLiteral("FROM patient_data.tbmaster m JOIN LATERAL (SELECT * FROM %1 p WHERE p.HospNum = "
                              "m.HospNum%2 ORDER BY p.AdmDate DESC, p.IdNum) p ON TRUE ")
            .arg(table, filter.isEmpty() ? QString() : QStringLiteral(" AND ") + filter);
    };
    if (shape.listsCurrent()) {
        // Current admissions come in list order from the name index, the
        // patient's admissions tested on their covering index, and the walk
        // stops at the 1000th row. On SQLite the date indexes are kept out.
        // PostgreSQL would rather join every patient to the current
        // admissions by hash (or walk with parallel workers, each new process
        // paying again to map the shared pages it reads): each patient's
        // admissions are asked for on their own (an ordered subquery is not
        // merged into the join), which keeps the walk in one process. Most
        // patients walked have no current admission: each is first tested by
        // a subquery the server may answer two ways. While the patients with a
        // current admission fit in its hash memory it reads them once, from
        // the date indexes, and tests each patient in memory; in a larger
        // hospital it looks the patient up on the admissions' patient index.
        // (An IN list that did not fit was read through again for every
        // patient walked, and never finished at ten million patients.)
        // Written as "IS TRUE", the test stays a filter on the walk (a plain
        // EXISTS would become a join that loses the order). Each test binds
        // the start of the 30 days.
        const auto current = [&](const QString& a) {
            return QStringLiteral("(%1 IS NULL OR %2 >= ?)")
                .arg(d.notIndexed(a + QStringLiteral(".DcrDate")), d.notIndexed(a + QStringLiteral(".BillingDate")));
        };
        if (d.isSQLite()) {
            where << current(QStringLiteral("p"));
        } else {
            from = eachPatientsAdmissions(current(QStringLiteral("p")));
            where << QStringLiteral("(EXISTS (SELECT 1 FROM %1 c WHERE c.HospNum = m.HospNum AND %2%3)) IS TRUE")
                         .arg(table, current(QStringLiteral("c")),
                              shape.visits ? QStringLiteral(" AND c.IdNum NOT LIKE 'W%'") : QString());
        }
    }
    if (shape.name != Prefix::None) {
        // By name alone PostgreSQL walks the same way. Left to the planner,
        // the join read every admission into a hash whenever the plan guessed
        // many names, and the kept plan and one made for the text chose
        // differently, so one keystroke took 8 or 12 ms from run to run.
        if (!d.isSQLite() && shape.hosp == Prefix::None && shape.id == Prefix::None)
            from = eachPatientsAdmissions({});
        where << startsWithSql(d, QStringLiteral("UPPER(m.LastName)"), QStringLiteral("m.LastName"), shape.name);
    }
    if (shape.hosp != Prefix::None)
        where << startsWithSql(d, QStringLiteral("p.HospNum"), QStringLiteral("p.HospNum"), shape.hosp);
    if (shape.id != Prefix::None)
        where << startsWithSql(d, QStringLiteral("p.IdNum"), QStringLiteral("p.IdNum"), shape.id);

    const QString status =
        shape.visits ? QStringLiteral("CASE WHEN p.BillingDate IS NOT NULL THEN 'BILLED' "
                                      "WHEN p.AccountNum = p.HospNum AND p.Varnesk = 0 THEN 'SELF PAY' ELSE 'OKAY' END")
                     : QStringLiteral("CASE WHEN p.BillingDate IS NOT NULL THEN 'BILLED' "
                                      "WHEN f.OkeyPT = 0 THEN 'CASH BASIS' ELSE 'OKAY' END");
    QString sql = QStringLiteral("SELECT p.HospNum AS %1, p.IdNum AS %2, %3 AS %4, p.AdmDate AS %5, p.BillingDate AS %6, ")
                      .arg(as(QStringLiteral("Hospital #")), as(QStringLiteral("Admission #")), kPatientName,
                           as(QStringLiteral("Patient Name")), as(QStringLiteral("admission date")),
                           as(QStringLiteral("Billing Date")));
    sql += QStringLiteral("%1 AS %2, p.DcrDate AS %3 ")
               .arg(status, as(QStringLiteral("Status")), as(QStringLiteral("Discharge Date")));
    sql += from;
    if (!shape.visits)
        sql += QStringLiteral("LEFT JOIN patient_data.tbPatient2 f ON f.Idnum = p.IdNum ");
    if (!where.isEmpty())
        sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + u' ';
    // The order is the name index's, then each patient's admissions newest
    // first as their own index holds them: the rows come in the order shown
    // and the walk stops at the limit, with or without a text.
    sql += nameOrder(d, QStringLiteral("p.AdmDate DESC, p.IdNum")) + QStringLiteral(" LIMIT %1").arg(RehabMedsRowLimit);
    return sql;
}

// The statement of a shape, made once per thread: the list runs it at every
// keystroke.
const QString& rehabMedsStatement(const Dialect& d, const RehabMedsShape& shape)
{
    constexpr int kinds = 3;
    static thread_local std::array<QString, 2 * 2 * kinds * kinds * kinds> made;
    const int slot = (((int(d.isSQLite()) * 2 + int(shape.visits)) * kinds + int(shape.name)) * kinds +
                      int(shape.hosp)) * kinds + int(shape.id);
    QString& sql = made[size_t(slot)];
    if (sql.isEmpty())
        sql = rehabMedsSql(d, shape);
    return sql;
}

} // namespace

RowSet sp_Get_RehabMeds(Connection& conn, const QString& kind, const QString& lastName, const QString& hospNum,
                        const QString& idNum)
{
    const QString k = kind.trimmed().toUpper();
    if (k != QLatin1String("A") && k != QLatin1String("I") && k != QLatin1String("O"))
        throw DbError(QStringLiteral("sp_Get_RehabMeds: unknown patient kind \"%1\".").arg(kind));
    const QString name = lastName.trimmed();
    const QString hosp = hospNum.trimmed();
    const QString id = idNum.trimmed();
    const RehabMedsShape shape{k == QLatin1String("O"), prefixOf(name), prefixOf(hosp), prefixOf(id)};

    QVariantList params;
    if (shape.listsCurrent()) {
        const QDateTime billedSince = conn.serverNow().addDays(-30);
        params << billedSince;
        if (!conn.dialect().isSQLite())
            params << billedSince;
    }
    for (const QString* text : {&name, &hosp, &id})
        if (!text->isEmpty())
            addStartsWithParams(params, *text);
    return conn.query(rehabMedsStatement(conn.dialect(), shape), params);
}

namespace {

RowSet fourColumns(const RowSet& all)
{
    RowSet out(QStringList{QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("PatientName"),
                           QStringLiteral("AdmDate")});
    out.reserve(size_t(all.rowCount()));
    for (const auto& row : all.rows())
        out.appendRow({row[0], row[1], row[2], row[3]});
    return out;
}

} // namespace

RowSet sp_Get_PTPatient(Connection& conn, const QString& type) { return fourColumns(sp_Get_RehabMeds(conn, type, {}, {}, {})); }

RowSet sp_Get_PTPatient2(Connection& conn, const QString& type, const QString& by, const QString& text)
{
    const bool byName = by.trimmed() == QLatin1String("1");
    return fourColumns(sp_Get_RehabMeds(conn, type, byName ? text : QString(), byName ? QString() : text, {}));
}

RowSet sp_Get_AllPT_Patient(Connection& conn, const QString& mode, const QString& search)
{
    Q_UNUSED(mode);
    QStringList where{QStringLiteral("l.ResultStatus IN ('', 'X')")};
    QVariantList params;
    byLastName(conn, where, params, search);
    return requestRows(conn, where, params);
}

RowSet sp_Search_PTPatientWithResult(Connection& conn, const QString& name, const QString& mode)
{
    Q_UNUSED(mode);
    QStringList where{QStringLiteral("l.ResultStatus = 'W'")};
    QVariantList params;
    byLastName(conn, where, params, name);
    return requestRows(conn, where, params);
}

RowSet sp_Get_SearchWithResult(Connection& conn, const QString& name)
{
    RowSet all = sp_Search_PTPatientWithResult(conn, name, QStringLiteral("1"));
    RowSet out(all.columns());
    QSet<QString> seen;
    const int idCol = all.column(QStringLiteral("ADM #"));
    for (auto& row : all.rows()) {
        const QString id = row[size_t(idCol)].toString();
        if (seen.contains(id))
            continue;
        seen.insert(id);
        out.appendRow(std::move(row));
    }
    return out;
}

RowSet sp_Get_AllPTPatientWithResult(Connection& conn, const QString& idNum)
{
    return requestRows(conn, {QStringLiteral("l.ResultStatus = 'W'"), QStringLiteral("l.IdNum = ?")},
                       {idNum.trimmed()});
}

RowSet sp_Get_SearchPTPatient(Connection& conn, const QString& name)
{
    QStringList where;
    QVariantList params;
    byLastName(conn, where, params, name);
    QString sql = QStringLiteral("SELECT m.HospNum, %1 AS PatientName, m.BirthDate, m.Sex FROM patient_data.tbmaster m ")
                      .arg(kPatientName);
    if (!where.isEmpty())
        sql += QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + u' ';
    sql += nameOrder(conn.dialect(), {});
    const RowSet found = conn.query(sql, params);

    const QDate today = conn.serverNow().date();
    RowSet out(QStringList{QStringLiteral("HOSP. #"), QStringLiteral("PATIENT NAME"), QStringLiteral("BIRTH DATE"),
                           QStringLiteral("AGE"), QStringLiteral("SEX")});
    out.reserve(size_t(found.rowCount()));
    for (int r = 0; r < found.rowCount(); ++r) {
        const QDate born = found.date(r, QStringLiteral("BirthDate"));
        out.appendRow({found.value(r, 0), found.value(r, 1), born.isValid() ? QVariant(born) : QVariant(),
                       ageOn(born, today), found.value(r, 3)});
    }
    return out;
}

RowSet sp_Get_PTCashList(Connection& conn) { return cashLines(conn, {}, {}); }

RowSet sp_Get_SearchPTCashList(Connection& conn, const QString& search)
{
    QStringList where;
    QVariantList params;
    byName(conn, where, params, search);
    return cashLines(conn, where, params);
}

RowSet sp_Get_PTCashListInfo(Connection& conn, const QString& reference)
{
    const RowSet found = conn.query(QStringLiteral("SELECT ItemID, Description, Quantity, Price, Amount "
                                                   "FROM station.tbNurseCommunicationFile "
                                                   "WHERE RequestNum = ? AND IsCash = 1 AND RecordStatus = '' "
                                                   "ORDER BY CommID"),
                                    {reference.trimmed()});
    RowSet out(QStringList{QStringLiteral("CODE"), QStringLiteral("EXAMINATION"), QStringLiteral("QTY"),
                           QStringLiteral("PRICE"), QStringLiteral("AMOUNT")});
    for (int r = 0; r < found.rowCount(); ++r)
        out.appendRow({found.value(r, 0), found.value(r, 1), quantityText(found.value(r, 2)),
                       Money::fromVariant(found.value(r, 3)).toString(), Money::fromVariant(found.value(r, 4)).toString()});
    return out;
}

RowSet sp_GetPTCashInfo(Connection& conn, const QString& hospNum)
{
    const RowSet found = conn.query(QStringLiteral("SELECT m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, "
                                                   "m.CivilStatusID, s.CivilStatus "
                                                   "FROM patient_data.tbmaster m "
                                                   "LEFT JOIN build_file.tbCoCivilStatus s ON s.CivilStatusID = m.CivilStatusID "
                                                   "WHERE m.HospNum = ?"),
                                    {hospNum.trimmed()});
    RowSet out(QStringList{QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                           QStringLiteral("Age"), QStringLiteral("Sex"), QStringLiteral("civilstatusid"),
                           QStringLiteral("CivilStatus")});
    if (found.isEmpty())
        return out;
    const QDate today = conn.serverNow().date();
    out.appendRow({found.value(0, 0), found.value(0, 1), found.value(0, 2),
                   ageOn(found.date(0, QStringLiteral("BirthDate")), today), found.value(0, 4), found.value(0, 5),
                   found.value(0, 6)});
    return out;
}

RowSet sp_Get_PTCashPatient(Connection& conn, const QString& name, const QString& kind)
{
    const QString k = kind.trimmed();
    QString from;
    QString doctor;
    QStringList where;
    if (k == QLatin1String("1")) {
        from = QStringLiteral("patient_data.tbPatient p");
        doctor = QStringLiteral("p.AttendingDoctor1");
        where << QStringLiteral("p.DcrDate IS NULL") << QStringLiteral("p.BillingDate IS NULL");
    } else if (k == QLatin1String("2")) {
        from = QStringLiteral("patient_data.tbOutPatient p");
        doctor = QStringLiteral("p.DoctorID");
        where << QStringLiteral("p.IdNum LIKE '%B'") << QStringLiteral("p.DcrDate IS NULL")
              << QStringLiteral("p.BillingDate IS NULL");
    } else if (k == QLatin1String("3")) {
        from = QStringLiteral("patient_data.tbOutPatient p");
        doctor = QStringLiteral("p.DoctorID");
        where << QStringLiteral("p.IdNum LIKE 'W%'") << QStringLiteral("p.DcrDate IS NULL");
    } else {
        throw DbError(QStringLiteral("sp_Get_PTCashPatient: unknown patient kind \"%1\".").arg(kind));
    }
    QVariantList params;
    byName(conn, where, params, name);
    const QString doctorId = QStringLiteral("COALESCE(NULLIF(%1, ''), '295')").arg(doctor);
    QString sql = QStringLiteral("SELECT p.HospNum AS %1, p.IdNum AS %2, %3 AS %4, p.AdmDate AS %5, %6 AS %7, ")
                      .arg(as(QStringLiteral("HOSP. #")), as(QStringLiteral("IdNum")), kPatientName,
                           as(QStringLiteral("PATIENT NAME")), as(QStringLiteral("ADM. DATE")), doctorId,
                           as(QStringLiteral("DoctorID")));
    sql += QStringLiteral("d.LastName || ', ' || d.FirstName || COALESCE(' ' || d.MiddleName, '') AS %1 "
                          "FROM %2 JOIN patient_data.tbmaster m ON m.HospNum = p.HospNum "
                          "LEFT JOIN build_file.tbCoDoctor d ON d.DoctorID = %3 "
                          "WHERE ")
               .arg(as(QStringLiteral("Doctor")), from, doctorId);
    sql += where.join(QStringLiteral(" AND "));
    sql += u' ' + nameOrder(conn.dialect(), QStringLiteral("p.AdmDate DESC, p.IdNum"));
    return conn.query(sql, params);
}

} // namespace his::db::clinical_area

namespace his::db::station {

RowSet sp_GetPt_ArCode(Connection& conn, const QString& itemId)
{
    // The item's revenue, the first kind of code it is found as, then that
    // revenue's charge-memo code.
    const QString item = itemId.trimmed();
    return conn.query(
        QStringLiteral("SELECT r.CMcode AS CMcode FROM ("
                       "SELECT 1 AS Ord, 'PT' AS RevenueID FROM build_file.tbcoPTExam WHERE PTExamID = ? "
                       "UNION ALL SELECT 2, 'MD' FROM build_file.tbCoDoctor WHERE DoctorID = ? "
                       "UNION ALL SELECT 3, CASE WHEN ItemType = 'D' THEN 'PH' ELSE 'CS' END "
                       "FROM inventory.tbInvMaster WHERE ItemID = ? "
                       "UNION ALL SELECT 4, RevenueID FROM build_file.tbCoRevenueItem WHERE ItemID = ? "
                       "UNION ALL SELECT 5, RevenueID FROM build_file.tbCoRevenueCode WHERE RevenueID = ?"
                       ") k JOIN build_file.tbCoRevenueCode r ON r.RevenueID = k.RevenueID "
                       "ORDER BY k.Ord, k.RevenueID LIMIT 1"),
        {item, item, item, item, item});
}

} // namespace his::db::station
