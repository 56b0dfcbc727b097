/*
 * Answers SearchListing for seven build-file lists described in kindInfo, where each kind names
 * its selected columns, its table with a fixed condition, its code and name expressions and its
 * order. rows() builds one parameterised SELECT from that entry plus an exact-code or prefix
 * condition. SearchListing chooses from the row counts whether to take a row at once or open the
 * pick list through pick(), and fillRecord copies the chosen row into the kind's record.
 * clearRecord runs at the start of every search of a known kind, so a false answer leaves that
 * record empty.
 */
#include "his/components/CodeSearch.h"
#include "his/components/CodeSearchList.h"
#include "his/db/Connection.h"

#include <QApplication>

namespace his::components {

using db::Money;
using platform::RowSet;

namespace {

// Every `from` ends in a WHERE clause so that rows() can append " AND ..." conditions; `select`
// aliases Code and Name, the columns fillRecord reads.
struct KindInfo {
    QString caption;     // what the pick list lists
    QString select;      // columns: Code, Name, then the record's own
    QString from;        // table and fixed condition
    QString codeColumn;
    QString nameColumn;  // the expression searched as the name
    QString order;
    QStringList shown;   // extra columns the pick list shows
};

// The leading comma lets the rate columns be appended straight after the Name column.
const QString kRates = QStringLiteral(
    ", RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ, Fixrate");

std::optional<KindInfo> kindInfo(int kind)
{
    switch (kind) {
    case CodeSearch::Address:
        return KindInfo{QStringLiteral("Towns"), QStringLiteral("TownID AS Code, Town AS Name, Province"),
                        QStringLiteral("build_file.tbCoTown WHERE 1 = 1"), QStringLiteral("TownID"),
                        QStringLiteral("Town"), QStringLiteral("Town, Province, TownID"),
                        {QStringLiteral("Province")}};
    case CodeSearch::Doctor: {
        // COALESCE stops a missing middle name from turning the whole concatenation NULL; the same
        // expression is both selected and searched as the name.
        const QString name = QStringLiteral("LastName || ', ' || FirstName || ' ' || COALESCE(MiddleName, '')");
        return KindInfo{QStringLiteral("Doctors"),
                        QStringLiteral("DoctorID AS Code, ") + name
                            + QStringLiteral(" AS Name, LastName, FirstName, MiddleName"),
                        QStringLiteral("build_file.tbCoDoctor WHERE Status = 'A'"), QStringLiteral("DoctorID"), name,
                        QStringLiteral("LastName, FirstName, DoctorID"),
                        {}};
    }
    case CodeSearch::CivilStatus:
        // "WHERE 1 = 1" gives the conditions rows() appends a WHERE clause to join.
        return KindInfo{QStringLiteral("Civil Status"), QStringLiteral("CivilStatusID AS Code, CivilStatus AS Name"),
                        QStringLiteral("build_file.tbCoCivilStatus WHERE 1 = 1"), QStringLiteral("CivilStatusID"),
                        QStringLiteral("CivilStatus"), QStringLiteral("CivilStatusID"),
                        {}};
    case CodeSearch::LABExam:
        return KindInfo{QStringLiteral("Laboratory Exams"),
                        QStringLiteral("Code, COALESCE(Description, '') AS Name, sectioncode AS Section"),
                        QStringLiteral("station.LaboratoryExams WHERE Status = 'A'"), QStringLiteral("Code"),
                        QStringLiteral("COALESCE(Description, '')"), QStringLiteral("Description, sectioncode, Code"),
                        {QStringLiteral("Section")}};
    case CodeSearch::OtherRevenue:
        return KindInfo{QStringLiteral("Other Revenues"), QStringLiteral("ItemID AS Code, OtherRevenue AS Name") + kRates,
                        QStringLiteral("build_file.tbCoRevenueItem WHERE Status = 'A' AND RevenueID = ?"),
                        QStringLiteral("ItemID"), QStringLiteral("OtherRevenue"), QStringLiteral("OtherRevenue, ItemID"),
                        {}};
    case CodeSearch::PTExam:
        return KindInfo{QStringLiteral("PT Procedures"),
                        QStringLiteral("PTExamID AS Code, PTExam AS Name") + kRates + QStringLiteral(", ")
                            + db::build_file::PTExamBuildRateColumns() + QStringLiteral(", Unrestricted"),
                        QStringLiteral("build_file.tbcoPTExam WHERE Status = 'A'"), QStringLiteral("PTExamID"),
                        QStringLiteral("PTExam"), QStringLiteral("PTExam, PTExamID"),
                        {}};
    case CodeSearch::XRayExam:
        return KindInfo{QStringLiteral("X-Ray Exams"), QStringLiteral("Code, Description AS Name"),
                        QStringLiteral("station.XrayExams WHERE Status = 'A'"), QStringLiteral("Code"),
                        QStringLiteral("Description"), QStringLiteral("Description, Code"),
                        {}};
    default:
        // An unknown kind makes SearchListing return false before any query.
        return std::nullopt;
    }
}

void readRates(RatedItem& item, const RowSet& rs, int row)
{
    db::Money* rates[] = {&item.RateA, &item.RateB, &item.RateC, &item.RateD, &item.RateE,
                          &item.RateF, &item.RateG, &item.RateH, &item.RateI, &item.RateJ};
    for (int i = 0; i < 10; ++i)
        *rates[i] = Money::fromVariant(rs.value(row, QStringLiteral("Rate") + QChar(u'A' + i)));
    item.Fixrate = rs.text(row, QStringLiteral("Fixrate"));
}

} // namespace

Money RatedItem::rate(const QString& roomClass) const
{
    const Money rates[] = {RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ};
    const QString c = roomClass.trimmed().toUpper();
    // " b " becomes "B" and returns rates[1], RateB; "K", "AB" or an empty text return a default
    // Money.
    if (c.size() != 1 || c[0] < u'A' || c[0] > u'J')
        return Money();
    return rates[c[0].unicode() - u'A'];
}

CodeSearch::CodeSearch(db::Connection* connection) : m_connection(connection) {}

void CodeSearch::Initialize_Classes()
{
    for (int kind : {Address, Doctor, CivilStatus, LABExam, OtherRevenue, PTExam, XRayExam})
        clearRecord(kind);
}

RowSet CodeSearch::rows(int kind, const std::optional<QString>& exact, const std::optional<QString>& prefix)
{
    // The DbError is thrown after SearchListing has cleared the record and is not caught here, so
    // it reaches SearchListing's caller.
    if (!m_connection)
        throw db::DbError(QStringLiteral("The code search has no database connection."));
    // The dereference needs a known kind; SearchListing checks this before calling.
    const KindInfo info = *kindInfo(kind);
    QString sql = QStringLiteral("SELECT ") + info.select + QStringLiteral(" FROM ") + info.from;
    QVariantList params;
    if (kind == OtherRevenue)
        params << OtherSectionID.trimmed().toUpper();
    if (exact) {
        // The comparison ignores case: typing "ab12" matches the code "AB12".
        sql += QStringLiteral(" AND UPPER(%1) = ?").arg(info.codeColumn);
        params << exact->toUpper();
    } else if (prefix) {
        // The code and the name share one pattern, so it is pushed twice, once for each
        // placeholder.
        sql += QStringLiteral(" AND (") + db::Dialect::likePrefix(info.codeColumn) + QStringLiteral(" OR ")
               + db::Dialect::likePrefix(info.nameColumn) + u')';
        params << db::Dialect::prefixPattern(*prefix) << db::Dialect::prefixPattern(*prefix);
    }
    sql += QStringLiteral(" ORDER BY ") + info.order;
    return m_connection->query(sql, params);
}

bool CodeSearch::SearchListing(const QString& text, int kind)
{
    if (!kindInfo(kind))
        return false;
    // Clearing before any query leaves the record empty on no match, a cancel or a thrown error.
    clearRecord(kind);
    const QString typed = text.trimmed();
    // A blank text (spaces only included) opens the pick list over every row, with "" as the typed
    // text.
    if (typed.isEmpty()) {
        const RowSet all = rows(kind, std::nullopt, std::nullopt);
        const int chosen = pick(kind, all, typed);
        if (chosen < 0)
            return false;
        fillRecord(kind, all, chosen);
        return true;
    }
    const RowSet exact = rows(kind, typed, std::nullopt);
    // A single exact code match is taken whatever SearchMode says.
    if (exact.rowCount() == 1) {
        fillRecord(kind, exact, 0);
        return true;
    }
    // Several exact rows go to the pick list as they are; no exact row starts the prefix search.
    // Typing "12" with codes 120 and 121 and no code 12 finds two rows and shows the list.
    const RowSet found = exact.rowCount() > 1 ? exact : rows(kind, std::nullopt, typed);
    if (found.isEmpty())
        return false;
    // A single prefix match is taken at once only with SearchMode set; otherwise the pick list
    // shows it for confirmation.
    if (found.rowCount() == 1 && SearchMode) {
        fillRecord(kind, found, 0);
        return true;
    }
    const int chosen = pick(kind, found, typed);
    if (chosen < 0)
        return false;
    fillRecord(kind, found, chosen);
    return true;
}

int CodeSearch::pick(int kind, const RowSet& found, const QString& typed)
{
    const KindInfo info = *kindInfo(kind);
    QString title = info.caption;
    // With CompanyName "X" the Doctors list is titled "X - Doctors"; a blank name leaves the
    // caption alone.
    if (!CompanyName.trimmed().isEmpty())
        title = CompanyName.trimmed() + QStringLiteral(" - ") + title;
    QWidget* parent = m_parent ? m_parent : QApplication::activeWindow();
    // The kind's extra columns, the typed text and MTS_Server go to the pick list unchanged.
    return CodeSearchList::choose(parent, title, found, info.shown, typed, MTS_Server);
}

void CodeSearch::clearRecord(int kind)
{
    switch (kind) {
    case Address: AddressRecord = {}; break;
    case Doctor: DoctorRecord = {}; break;
    case CivilStatus: CivilStatusRecord = {}; break;
    case LABExam: LABExamRecord = {}; break;
    case OtherRevenue: OtherRevenueRecord = {}; break;
    case PTExam: PTExamRecord = {}; break;
    case XRayExam: XRayExamRecord = {}; break;
    default: break;
    }
}

void CodeSearch::fillRecord(int kind, const RowSet& rs, int row)
{
    // The code is trimmed for every kind before it is stored as ResultCode.
    const QString code = rs.text(row, QStringLiteral("Code")).trimmed();
    switch (kind) {
    case Address:
        AddressRecord = {code, rs.text(row, QStringLiteral("Name")), rs.text(row, QStringLiteral("Province"))};
        break;
    case Doctor:
        DoctorRecord = {code, rs.text(row, QStringLiteral("LastName")), rs.text(row, QStringLiteral("FirstName")),
                        rs.text(row, QStringLiteral("MiddleName"))};
        break;
    case CivilStatus:
        CivilStatusRecord = {code, rs.text(row, QStringLiteral("Name"))};
        break;
    case LABExam:
        LABExamRecord = {code, rs.text(row, QStringLiteral("Name")), rs.text(row, QStringLiteral("Section"))};
        break;
    case OtherRevenue:
        // readRates overwrites the ten rates and Fixrate; the other fields are set one by one
        // because these records derive from RatedItem.
        readRates(OtherRevenueRecord, rs, row);
        OtherRevenueRecord.ResultCode = code;
        OtherRevenueRecord.OtherRevenue = rs.text(row, QStringLiteral("Name"));
        break;
    case PTExam:
        readRates(PTExamRecord, rs, row);
        PTExamRecord.ResultCode = code;
        PTExamRecord.PTExam = rs.text(row, QStringLiteral("Name"));
        // Build rates and the restriction come from the same row, so pricing never reads the exam
        // again.
        PTExamRecord.BuildRates = db::build_file::PTExamBuildRatesOf(rs, row);
        PTExamRecord.Restricted = db::build_file::IsRestrictedRow(rs, row);
        break;
    case XRayExam:
        XRayExamRecord = {code, rs.text(row, QStringLiteral("Name"))};
        break;
    default:
        break;
    }
}

} // namespace his::components
