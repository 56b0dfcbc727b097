// The department's patient lists: who each list finds for the texts typed,
// what it says of an account, its order and its row limit; and the result
// lists, the cash lists and the charge-memo lookup.
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "testkit/TestDatabase.h"

#include <ostream>

using namespace his::db;
using namespace his::db::clinical_area;
namespace cases = his::db::demo::cases;

// These overloads let googletest print QString and QStringList values in failure messages, quoted
// and bracketed, instead of as raw objects.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace {

class PatientLists : public testkit::DbTest {};

// Collects one named column's text from every row, in the result's order; an empty set gives an
// empty list.
QStringList column(const RowSet& rows, const QString& name)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.text(r, name);
    return out;
}

// The lists are compared by their "Admission #" column.
QStringList ids(const RowSet& rows) { return column(rows, QStringLiteral("Admission #")); }

// Each case passes a kind and three search texts exactly as a user typed them, blanks and case
// included, so any trimming or case folding has to happen in the procedure. The expected IDs are
// compared in order. For example, "MA" must give the four admissions in name order (MACAPAGAL
// before MANANSALA), not in admission-number order.
TEST_F(PatientLists, RehabMedsFindsByEachTextAsTyped)
{
    const struct {
        const char* kind;
        const char* lastName;
        const char* hospNum;
        const char* idNum;
        QStringList expected;  // in the list's order
    } cases[] = {
        // Last name: a prefix, in any case, blanks around it ignored, an
        // apostrophe searched as a letter, "%" and "_" as themselves.
        {"A", "O'NEIL", "", "", {cases::ApostropheName}},
        {"A", "o'neil", "", "", {cases::ApostropheName}},
        {"A", "  O'NEILL  ", "", "", {cases::ApostropheName}},
        {"A", "MA", "", "", {"100021", "100010", "100017", "100004"}},  // MACAPAGAL, MAGBANUA, MALVAR, MANANSALA
        {"A", "%", "", "", {}},
        {"A", "_", "", "", {}},
        {"A", "ZZ", "", "", {}},
        // Hospital number: discharged admissions too, by name.
        {"A", "", "0000022", "", {cases::ApostropheName}},
        {"A", "", " 000002", "", {"100024", "100025", "100023", "100021", "100022", "100020"}},
        {"A", "", "0000026", "", {}},  // a visiting patient has no admission
        // Admission number.
        {"A", "", "", "10002", {"100024", "100025", "100023", "100021", "100022", "100020", cases::EarlierAdmission}},
        {"I", "", "", "100022 ", {cases::ApostropheName}},
        // Visits: letters of the number in either case; walk-ins never.
        {"O", "", "", "200001b", {cases::CompanyVisit}},
        {"O", "RECTO", "", "", {cases::PersonalVisit}},
        {"O", "", "", "W", {}},
        {"O", "PAGTALUNAN", "", "", {}},
        // Texts together narrow each other.
        {"A", "O'", "0000022", "1000", {cases::ApostropheName}},
        {"A", "O'", "0000021", "", {}},
    };
    for (const auto& c : cases) {
        // The texts are put in brackets in the trace so that leading and trailing blanks are
        // visible when a case fails.
        SCOPED_TRACE(std::string(c.kind) + " [" + c.lastName + "] [" + c.hospNum + "] [" + c.idNum + "]");
        const RowSet rows = sp_Get_RehabMeds(conn(), QString::fromLatin1(c.kind), QString::fromLatin1(c.lastName),
                                             QString::fromLatin1(c.hospNum), QString::fromLatin1(c.idNum));
        EXPECT_EQ(ids(rows), c.expected);
    }
}

// For every kind of account the row must carry exactly these seven headers in this order. Status
// must be the expected word, and Billing Date must be non-null exactly when the account is billed.
TEST_F(PatientLists, RehabMedsGivesTheColumnsTheListReadsAndTheStatusOfEachAccount)
{
    const struct {
        const char* kind;
        const char* id;
        const char* status;
        bool billed;
    } cases[] = {
        {"A", cases::OpenWardA, "OKAY", false},
        {"A", cases::CashBasis, "CASH BASIS", false},
        {"A", cases::BilledLateCharges, "BILLED", true},
        {"A", cases::Discharged, "BILLED", true},
        {"O", cases::CompanyVisit, "OKAY", false},
        {"O", cases::PersonalVisit, "SELF PAY", false},
        {"O", cases::BilledVisit, "BILLED", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const RowSet rows = sp_Get_RehabMeds(conn(), QString::fromLatin1(c.kind), {}, {}, QString::fromLatin1(c.id));
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.columns(), (QStringList{"Hospital #", "Admission #", "Patient Name", "admission date",
                                               "Billing Date", "Status", "Discharge Date"}));
        EXPECT_EQ(rows.text(0, QStringLiteral("Status")), QString::fromLatin1(c.status));
        EXPECT_EQ(!rows.isNull(0, QStringLiteral("Billing Date")), c.billed);
        EXPECT_TRUE(rows.dateTime(0, QStringLiteral("admission date")).isValid());
    }
    // The patient name is built as "LAST, FIRST MIDDLE". A null middle name must leave no trailing
    // blank, as in "GATCHALIAN, NORBERTO".
    const RowSet apostrophe = sp_Get_RehabMeds(conn(), QStringLiteral("A"), {}, {}, cases::ApostropheName);
    EXPECT_EQ(apostrophe.text(0, QStringLiteral("Patient Name")), QStringLiteral("O'NEILL, ROSARIO CORPUZ"));
    EXPECT_EQ(apostrophe.text(0, QStringLiteral("Hospital #")), QStringLiteral("0000022"));
    const RowSet noMiddle = sp_Get_RehabMeds(conn(), QStringLiteral("A"), {}, {}, cases::NullMiddleName);
    EXPECT_EQ(noMiddle.text(0, QStringLiteral("Patient Name")), QStringLiteral("GATCHALIAN, NORBERTO"));
}

// With no search text, open admissions are listed and an admission discharged and billed forty
// days ago is not.
TEST_F(PatientLists, WithNoTextRehabMedsListsTheCurrentPatients)
{
    const QStringList admitted = ids(sp_Get_RehabMeds(conn(), QStringLiteral("A"), {}, {}, {}));
    for (const char* open : {cases::OpenWardA, cases::OpenIcu, cases::CashBasis, cases::ApostropheName})
        EXPECT_TRUE(admitted.contains(QString::fromLatin1(open))) << open;
    // Discharged and billed forty days ago.
    EXPECT_FALSE(admitted.contains(QString::fromLatin1(cases::Discharged)));
    // A patient billed this week is current; one billed long ago is not.
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ?, DcrDate = ? WHERE IdNum = ?"),
                {conn().serverNow().addDays(-2), conn().serverNow().addDays(-2), QString::fromLatin1(cases::OpenWardB)});
    conn().exec(QStringLiteral("UPDATE patient_data.tbPatient SET BillingDate = ?, DcrDate = ? WHERE IdNum = ?"),
                {conn().serverNow().addDays(-31), conn().serverNow().addDays(-31), QString::fromLatin1(cases::OpenWardC)});
    const QStringList now = ids(sp_Get_RehabMeds(conn(), QStringLiteral("A"), {}, {}, {}));
    EXPECT_TRUE(now.contains(QString::fromLatin1(cases::OpenWardB)));
    EXPECT_FALSE(now.contains(QString::fromLatin1(cases::OpenWardC)));

    // The visit list with no text must contain the company visit and no ID beginning with W, the
    // walk-ins.
    const QStringList visits = ids(sp_Get_RehabMeds(conn(), QStringLiteral("O"), {}, {}, {}));
    EXPECT_TRUE(visits.contains(QString::fromLatin1(cases::CompanyVisit)));
    for (const QString& id : visits)
        EXPECT_FALSE(id.startsWith(u'W')) << id.toStdString();
}

// A large hospital's current patients do not fit the server's hash memory:
// the list opened with no text must then look each patient walked up on the
// admissions' index, not read all current admissions through again for every
// patient (which never finished at ten million patients). The server's memory
// is set at its least so that a few thousand current admissions stand for it.
TEST_F(PatientLists, WithNoTextTheListNeverReadsTheCurrentAdmissionsAgainForEachPatientWalked)
{
    // The checked plan is PostgreSQL's EXPLAIN output, so other servers skip this test.
    if (!testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "the plan is the server's";
    // Adds 10000 patients with hospital numbers X000001 to X010000 (LPAD pads g to six digits) and
    // one current admission each, with IDs X1 to X10000.
    conn().exec(QStringLiteral("INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, IsWalkIn) "
                               "SELECT 'X' || LPAD(g::text, 6, '0'), 'ZABALA', 'ANA', 0 FROM generate_series(1, 10000) g"));
    conn().exec(QStringLiteral("INSERT INTO patient_data.tbPatient (IdNum, HospNum, AdmDate) "
                               "SELECT 'X' || g, 'X' || LPAD(g::text, 6, '0'), '2026-12-01 08:00:00' "
                               "FROM generate_series(1, 10000) g"));
    // Fresh statistics make the planner cost the tables at their new size rather than at the few
    // demo rows.
    conn().exec(QStringLiteral("ANALYZE patient_data.tbmaster"));
    conn().exec(QStringLiteral("ANALYZE patient_data.tbPatient"));
    // set_config with false keeps work_mem at 64kB for the whole session, not just one
    // transaction, so the current admissions cannot fit in one hash.
    conn().query(QStringLiteral("SELECT set_config('work_mem', '64kB', false)"));

    for (const char* kind : {"A", "O"}) {
        SCOPED_TRACE(kind);
        QString sql;
        QVariantList params;
        // Keeps the last statement that names the patient master, together with its parameters;
        // sql and params are captured by reference.
        conn().setStatementObserver([&](const QString& s, const QVariantList& p) {
            if (s.contains(QLatin1String("patient_data.tbmaster")))
                sql = s, params = p;
        });
        const RowSet rows = sp_Get_RehabMeds(conn(), QString::fromLatin1(kind), {}, {}, {});
        // The observer is removed before the EXPLAIN, which names the same table, so later
        // statements no longer reach the lambda.
        conn().setStatementObserver({});
        ASSERT_FALSE(sql.isEmpty());
        // Only the admission list is checked for X1, since the added rows are admissions and
        // cannot appear among visits.
        if (kind[0] == 'A') {
            EXPECT_TRUE(ids(rows).contains(QStringLiteral("X1")));
        }
        // The server's EXPLAIN takes no placeholders: the values go in as text.
        for (const QVariant& v : params)
            sql.replace(sql.indexOf(u'?'), 1, u'\'' + v.toString().replace(u'\'', QLatin1String("''")) + u'\'');
        const RowSet plan = conn().query(QStringLiteral("EXPLAIN ") + sql);
        QStringList lines;
        for (int r = 0; r < plan.rowCount(); ++r)
            lines << plan.text(r, 0);
        // The test takes any Materialize node in the plan as the sign that the current admissions
        // are read again for each patient walked.
        EXPECT_FALSE(lines.join(u'\n').contains(QLatin1String("Materialize"))) << lines.join(u'\n').toStdString();
    }
}

// Three names are stored: ＳＡＮ, ＳＢ and Ｔ, with IDs 980000 to 980002. Typing ＳＡ must return only
// 980000, so ＳＢ and Ｔ, which sort after the typed text, must stay out.
TEST_F(PatientLists, RehabMedsFindsANameEndingInACharacterWithNoSimpleSuccessor)
{
    // Full-width letters lie above the surrogates: the search has no upper
    // bound there, and the names after the typed one must still stay out.
    const QString typed = QString::fromUtf16(u"\uFF33\uFF21");  // "ＳＡ"
    // The inserts run in one transaction, reusing two prepared statements.
    conn().transaction([&] {
        auto master = conn().prepare(QStringLiteral(
            "INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, IsWalkIn) VALUES (?, ?, 'ANA', 0)"));
        auto admission = conn().prepare(QStringLiteral(
            "INSERT INTO patient_data.tbPatient (IdNum, HospNum, AdmDate) VALUES (?, ?, '2026-12-01 08:00:00')"));
        const QString names[] = {typed + QString::fromUtf16(u"\uFF2E"), QString::fromUtf16(u"\uFF33\uFF22"),
                                 QString::fromUtf16(u"\uFF34")};
        for (int i = 0; i < 3; ++i) {
            const QString hosp = QStringLiteral("U%1").arg(i);
            master.exec({hosp, names[i]});
            admission.exec({QStringLiteral("98000%1").arg(i), hosp});
        }
    });
    EXPECT_EQ(ids(sp_Get_RehabMeds(conn(), QStringLiteral("A"), typed, {}, {})), QStringList{"980000"});
}

// A last name is found by what was typed whatever Unicode form either is in:
// stored with E and a combining acute, or as the one letter É, or with two
// marks in another order, it is found by É typed either way, in the list's
// order, by the indexed search of the patient list and by the searches that
// match a prefix anywhere; a plain E is another letter. The name index
// serves the search.
TEST_F(PatientLists, ANameIsFoundWhateverUnicodeFormItWasStoredOrTypedIn)
{
    // U0 holds É as E plus a combining acute, U1 holds the single composed letter, and U2 holds E
    // with the acute before the dot below. Canonical ordering puts the dot below first, so U2 only
    // equals the dot-below-then-acute form once normalized. U3 begins with a plain E.
    const struct {
        const char* hosp;
        QString lastName;
    } stored[] = {
        {"U0", QString::fromUtf16(u"E\u0301CIJA")},         // decomposed
        {"U1", QString::fromUtf16(u"\u00C9CIJO")},          // composed
        {"U2", QString::fromUtf16(u"E\u0301\u0323CIJU")},   // two marks, not in canonical order
        {"U3", QStringLiteral("ECHEVERRIA")},
    };
    conn().transaction([&] {
        auto master = conn().prepare(QStringLiteral(
            "INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, IsWalkIn) VALUES (?, ?, 'ANA', 0)"));
        auto admission = conn().prepare(QStringLiteral(
            "INSERT INTO patient_data.tbPatient (IdNum, HospNum, AdmDate) VALUES (?, ?, '2026-12-01 08:00:00')"));
        for (const auto& p : stored) {
            const QString hosp = QString::fromLatin1(p.hosp);
            master.exec({hosp, p.lastName});
            admission.exec({QStringLiteral("9800") + hosp, hosp});
        }
    });
    const struct {
        QString typed;
        QStringList found;
    } searches[] = {
        {QString::fromUtf16(u"\u00C9"), {"9800U0", "9800U1"}},
        {QString::fromUtf16(u"E\u0301"), {"9800U0", "9800U1"}},
        {QString::fromUtf16(u"\u00E9cij"), {"9800U0", "9800U1"}},
        {QString::fromUtf16(u"\u1EB8\u0301"), {"9800U2"}},  // E with a dot below, then the acute
        {QString::fromUtf16(u"\u00C9CIJO"), {"9800U1"}},
        {QStringLiteral("ECHEVERRIA"), {"9800U3"}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.typed.toStdString());
        EXPECT_EQ(ids(sp_Get_RehabMeds(conn(), QStringLiteral("A"), s.typed, {}, {})).join(u' ').toStdString(),
                  s.found.join(u' ').toStdString());
        // Runs the Dialect prefix helpers directly on the master. 9800 || HospNum rebuilds the
        // admission IDs so that ids() can read them under the aliased header, and the rows are
        // ordered by HospNum, which for these rows gives the same order as the names.
        const RowSet prefixed = conn().query(QStringLiteral("SELECT 9800 || HospNum AS %1 FROM patient_data.tbmaster WHERE %2 "
                                                            "ORDER BY HospNum")
                                                 .arg(Dialect::alias(QStringLiteral("Admission #")),
                                                      Dialect::likePrefix(QStringLiteral("LastName"))),
                                             {Dialect::prefixPattern(s.typed)});
        EXPECT_EQ(ids(prefixed).join(u' ').toStdString(), s.found.join(u' ').toStdString());
    }
    // The search walks the name index (on PostgreSQL, were it as cheap to
    // read the few rows of the test hospital whole).
    if (testkit::TestDatabase::onPostgreSQL())
        conn().query(QStringLiteral("SELECT set_config('enable_seqscan', 'off', false)"));
    QString sql;
    QVariantList params;
    conn().setStatementObserver([&](const QString& st, const QVariantList& p) {
        if (st.contains(QLatin1String("patient_data.tbmaster")))
            sql = st, params = p;
    });
    sp_Get_RehabMeds(conn(), QStringLiteral("A"), QString::fromUtf16(u"\u00C9"), {}, {});
    conn().setStatementObserver({});
    for (const QVariant& v : params)
        sql.replace(sql.indexOf(u'?'), 1, u'\'' + v.toString().replace(u'\'', QLatin1String("''")) + u'\'');
    // PostgreSQL reads plans through EXPLAIN and the other backend through EXPLAIN QUERY PLAN, so
    // each server gets its own form.
    const RowSet plan = conn().query((testkit::TestDatabase::onPostgreSQL() ? QStringLiteral("EXPLAIN ")
                                                                            : QStringLiteral("EXPLAIN QUERY PLAN "))
                                     + sql);
    // Every column of every row is gathered, because the index name may appear in any column of
    // the plan.
    QStringList lines;
    for (int r = 0; r < plan.rowCount(); ++r)
        for (int c = 0; c < plan.columnCount(); ++c)
            lines << plan.text(r, c);
    EXPECT_TRUE(lines.join(u'\n').contains(QLatin1String("ix_tbmaster_listorder"))) << lines.join(u'\n').toStdString();
}

TEST_F(PatientLists, RehabMedsRefusesAnUnknownKind)
{
    EXPECT_THROW(sp_Get_RehabMeds(conn(), QStringLiteral("X"), {}, {}, {}), DbError);
}

// With the old 2025 stay added for patient 0000001 (SANTIAGO), the name search must list that
// patient's current admission first, then the earlier one, then the 2025 one: newest admission
// first.
TEST_F(PatientLists, RehabMedsListsANamesNewestAdmissionFirstAndStopsAtItsLimit)
{
    // An earlier stay of the first patient comes after the current one.
    conn().exec(QStringLiteral("INSERT INTO patient_data.tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate) "
                               "VALUES ('099999', '0000001', '2025-01-02 08:00:00', '2025-01-09 08:00:00', "
                               "'2025-01-09 12:00:00')"));
    EXPECT_EQ(ids(sp_Get_RehabMeds(conn(), QStringLiteral("A"), QStringLiteral("SANTIAGO"), {}, {})),
              (QStringList{cases::OpenWardA, cases::EarlierAdmission, "099999"}));

    // More patients of one name than the list shows.
    conn().transaction([&] {
        auto master = conn().prepare(QStringLiteral(
            "INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, IsWalkIn) VALUES (?, 'ZUNIGA', ?, 0)"));
        auto admission = conn().prepare(QStringLiteral(
            "INSERT INTO patient_data.tbPatient (IdNum, HospNum, AdmDate) VALUES (?, ?, '2026-12-01 08:00:00')"));
        // Adds the limit plus five ZUNIGA patients. The first names are padded to four digits so
        // that their text order matches their number order. The expectations of F0000 first and
        // F0999 last at row limit - 1 therefore only hold while RehabMedsRowLimit is 1000.
        for (int i = 0; i < RehabMedsRowLimit + 5; ++i) {
            const QString hosp = QStringLiteral("Z%1").arg(i, 6, 10, QLatin1Char('0'));
            master.exec({hosp, QStringLiteral("F%1").arg(i, 4, 10, QLatin1Char('0'))});
            admission.exec({QStringLiteral("9%1").arg(i, 6, 10, QLatin1Char('0')), hosp});
        }
    });
    const RowSet many = sp_Get_RehabMeds(conn(), QStringLiteral("A"), QStringLiteral("ZUN"), {}, {});
    ASSERT_EQ(many.rowCount(), RehabMedsRowLimit);
    EXPECT_EQ(many.text(0, QStringLiteral("Patient Name")), QStringLiteral("ZUNIGA, F0000"));
    EXPECT_EQ(many.text(RehabMedsRowLimit - 1, QStringLiteral("Patient Name")), QStringLiteral("ZUNIGA, F0999"));
}

// With kind "A", this list must give four columns and the same IDs, in the same order, as the
// no-text admission list above.
TEST_F(PatientLists, PTPatientIsTheCurrentListInFourColumns)
{
    const RowSet current = sp_Get_PTPatient(conn(), QStringLiteral("A"));
    EXPECT_EQ(current.columns(), (QStringList{"HospNum", "IdNum", "PatientName", "AdmDate"}));
    EXPECT_EQ(column(current, QStringLiteral("IdNum")), ids(sp_Get_RehabMeds(conn(), QStringLiteral("A"), {}, {}, {})));
}

TEST_F(PatientLists, ResultListsSeparateRequestsWaitingForANoteFromThoseWithOne)
{
    // Looks up each listed request's ResultStatus in the logbook and returns the distinct statuses
    // sorted. A null status reads as an empty string here.
    const auto statuses = [&](const RowSet& rows) {
        QStringList out;
        for (const QString& request : column(rows, QStringLiteral("REQUEST #")))
            out << conn().scalar(QStringLiteral("SELECT ResultStatus FROM clinical_area.tbptlogbook WHERE requestnum = ?"),
                                 {request}).toString();
        out.removeDuplicates();
        out.sort();
        return out;
    };
    // The waiting list (flag "1") must hold only requests with an empty or "X" status, and the
    // with-result search must hold six rows, all with status "W".
    const RowSet waiting = sp_Get_AllPT_Patient(conn(), QStringLiteral("1"), {});
    ASSERT_FALSE(waiting.isEmpty());
    EXPECT_EQ(waiting.columns(), (QStringList{"PATIENT NAME", "HOSP #", "PROCEDURE", "ADM #", "CODE", "TRANS DATE",
                                              "REF #", "REQUEST #", "RESULT DATE"}));
    EXPECT_EQ(statuses(waiting), (QStringList{"", "X"}));

    const RowSet written = sp_Search_PTPatientWithResult(conn(), {}, QStringLiteral("1"));
    EXPECT_EQ(written.rowCount(), 6);
    EXPECT_EQ(statuses(written), QStringList{"W"});

    // One row per admission or visit; the first admission has two notes.
    QStringList perStay = column(sp_Get_SearchWithResult(conn(), {}), QStringLiteral("ADM #"));
    perStay.sort();
    EXPECT_EQ(perStay, (QStringList{"100001", "100002", "100003", "100010", "200001B"}));
    EXPECT_EQ(sp_Get_AllPTPatientWithResult(conn(), QStringLiteral(" 100001 ")).rowCount(), 2);

    // Names by prefix: the first admission's patient is SANTIAGO.
    EXPECT_EQ(column(sp_Get_SearchWithResult(conn(), QStringLiteral("santi")), QStringLiteral("ADM #")),
              QStringList{"100001"});
    // O'NEILL has nothing waiting, so the name filter returns an empty list.
    EXPECT_TRUE(sp_Get_AllPT_Patient(conn(), QStringLiteral("1"), QStringLiteral("O'NEILL")).isEmpty());
}

TEST_F(PatientLists, SearchPTPatientGivesAgeInWholeYears)
{
    // One birth date is exactly thirty years before the server's date, giving an age of 30. A
    // birth date one day later has its birthday tomorrow, giving 29, and a null birth date gives a
    // null age. The rows are expected in the order A, B, C.
    const QDate today = conn().serverNow().date();
    conn().exec(QStringLiteral("INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, BirthDate, Sex, IsWalkIn) "
                               "VALUES ('T1', 'YBANEZ', 'A', ?, 'F', 0), ('T2', 'YBANEZ', 'B', ?, 'M', 0), "
                               "('T3', 'YBANEZ', 'C', NULL, 'M', 0)"),
                {today.addYears(-30), today.addYears(-30).addDays(1)});
    const RowSet rows = sp_Get_SearchPTPatient(conn(), QStringLiteral(" ybanez "));
    EXPECT_EQ(rows.columns(), (QStringList{"HOSP. #", "PATIENT NAME", "BIRTH DATE", "AGE", "SEX"}));
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.integer(0, QStringLiteral("AGE")), 30);
    EXPECT_EQ(rows.integer(1, QStringLiteral("AGE")), 29);
    EXPECT_TRUE(rows.isNull(2, QStringLiteral("AGE")));
    // Walk-ins are in the master too.
    EXPECT_EQ(sp_Get_SearchPTPatient(conn(), QStringLiteral("PAGTALUNAN")).rowCount(), 1);
    EXPECT_EQ(column(sp_Get_SearchPTPatient(conn(), QStringLiteral("O'NEILL")), QStringLiteral("HOSP. #")),
              QStringList{cases::ApostrophePatient});
}

// Kind "3" lists walk-ins, "1" admissions and "2" visits, and "4" is refused. When no doctor is
// given, DoctorID is 295 for each walk-in. Billed accounts are left out, walk-ins are not listed
// as visits, and a blank-padded, lower-case name with an apostrophe still finds its patient.
TEST_F(PatientLists, CashPatientsByKindWithTheDepartmentsDoctorWhenNoneIsGiven)
{
    const RowSet walkIns = sp_Get_PTCashPatient(conn(), {}, QStringLiteral("3"));
    EXPECT_EQ(walkIns.columns(), (QStringList{"HOSP. #", "IdNum", "PATIENT NAME", "ADM. DATE", "DoctorID", "Doctor"}));
    EXPECT_EQ(column(walkIns, QStringLiteral("IdNum")), (QStringList{cases::WalkIn, cases::SecondWalkIn}));
    EXPECT_EQ(column(walkIns, QStringLiteral("DoctorID")), (QStringList{"295", "295"}));
    EXPECT_FALSE(walkIns.text(0, QStringLiteral("Doctor")).isEmpty());

    const QStringList admitted = column(sp_Get_PTCashPatient(conn(), {}, QStringLiteral("1")), QStringLiteral("IdNum"));
    EXPECT_TRUE(admitted.contains(QString::fromLatin1(cases::OpenWardA)));
    EXPECT_FALSE(admitted.contains(QString::fromLatin1(cases::BilledLateCharges)));
    const QStringList visits = column(sp_Get_PTCashPatient(conn(), {}, QStringLiteral("2")), QStringLiteral("IdNum"));
    EXPECT_TRUE(visits.contains(QString::fromLatin1(cases::CompanyVisit)));
    EXPECT_FALSE(visits.contains(QString::fromLatin1(cases::BilledVisit)));
    EXPECT_FALSE(visits.contains(QString::fromLatin1(cases::WalkIn)));
    EXPECT_EQ(column(sp_Get_PTCashPatient(conn(), QStringLiteral("  o'neill "), QStringLiteral("1")),
                     QStringLiteral("IdNum")),
              QStringList{cases::ApostropheName});
    EXPECT_THROW(sp_Get_PTCashPatient(conn(), {}, QStringLiteral("4")), DbError);
}

TEST_F(PatientLists, CashListHoldsThePendingCashLines)
{
    const RowSet lines = sp_Get_PTCashList(conn());
    EXPECT_EQ(lines.columns(), (QStringList{"REFERENCE", "PATIENT NAME", "CODE", "PROCEDURE", "AMOUNT"}));
    // Four cash lines across three distinct references, so one reference carries two lines.
    QStringList references = column(lines, QStringLiteral("REFERENCE"));
    EXPECT_EQ(references.size(), 4);
    references.removeDuplicates();
    EXPECT_EQ(references.size(), 3);
}

TEST_F(PatientLists, ArCodeFollowsTheKindOfItem)
{
    // Each item's expected code is read from the revenue table at run time, so the test follows
    // the demo data rather than fixed codes.
    const auto memo = [&](const char* revenue) {
        return conn().scalar(QStringLiteral("SELECT CMcode FROM build_file.tbCoRevenueCode WHERE RevenueID = ?"),
                             {QString::fromLatin1(revenue)}).toString();
    };
    const struct {
        const char* item;
        const char* revenue;
    } cases[] = {
        {"1001", "PT"},    // a PT exam
        {"295", "MD"},     // a doctor
        {"MED001", "PH"},  // a medicine
        {"SUP001", "CS"},  // a supply
        {"MS001", "MS"},   // an other-revenue item
        {"XR", "XR"},      // a revenue code
    };
    // Each kind of item must resolve to exactly one row carrying its revenue's CMcode, and an
    // unknown item must give an empty set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const RowSet rs = his::db::station::sp_GetPt_ArCode(conn(), QString::fromLatin1(c.item));
        ASSERT_EQ(rs.rowCount(), 1);
        EXPECT_EQ(rs.text(0, QStringLiteral("CMcode")), memo(c.revenue));
    }
    EXPECT_TRUE(his::db::station::sp_GetPt_ArCode(conn(), QStringLiteral("NO-SUCH")).isEmpty());
}

} // namespace
