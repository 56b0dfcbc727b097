// Texts and numbers at the edge of their columns, the same on both engines:
// at the column's width or range a value is stored whole; one over, the write
// is refused before its statement with a message that names the field, and
// nothing is written. And a database error reaches the user as what failed
// and a short cause, while the statement goes to the log.
#include "his/db/ColumnCatalogue.h"
#include "his/db/Decimal.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/Posting.h"
#include "testkit/MessagesKept.h"
#include "testkit/TestDatabase.h"

#include <gtest/gtest.h>

// Failures print texts as texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace his::db;
namespace cases = his::db::demo::cases;

namespace {

// The columns as the engine itself describes them.
std::vector<Column> liveColumns(Connection& conn, const QString& table)
{
    std::vector<Column> out;
    // The qualified name splits at its first dot: "billing.tbBillCharges" gives schema "billing"
    // and name "tbBillCharges".
    const QString schema = table.section(u'.', 0, 0);
    const QString name = table.section(u'.', 1);
    if (conn.dialect().isSQLite()) {
        const RowSet rs = conn.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, name));
        for (int r = 0; r < rs.rowCount(); ++r) {
            // Each column reported by table_info is rebuilt by parsing a one-column CREATE TABLE
            // with the engine's declared type, so its kind, width and precision come from the same
            // DDL parser that builds the catalogue.
            Column c = ColumnCatalogue::fromDdl({QStringLiteral("CREATE TABLE %1 (%2 %3)")
                                                     .arg(table, rs.text(r, QStringLiteral("name")),
                                                          rs.text(r, QStringLiteral("type")))})
                           .columns(table)
                           .front();
            out.push_back(c);
        }
        return out;
    }
    // Rows come in ordinal_position order so the list lines up column for column with the
    // catalogue's; the table name is looked up in lower case while the schema is passed as given.
    const RowSet rs = conn.query(
        QStringLiteral("SELECT column_name, data_type, character_maximum_length, numeric_precision, numeric_scale "
                       "FROM information_schema.columns WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
        {schema, name.toLower()});
    for (int r = 0; r < rs.rowCount(); ++r) {
        Column c;
        c.table = table;
        c.name = rs.text(r, 0);
        const QString type = rs.text(r, 1);
        // Only these four type names set a kind; any other type keeps Column's default kind,
        // width, precision and scale.
        if (type == QLatin1String("character varying")) {
            c.kind = Column::Kind::Text;
            c.width = rs.value(r, 2).toInt();
        } else if (type == QLatin1String("numeric")) {
            c.kind = Column::Kind::Numeric;
            c.precision = rs.value(r, 3).toInt();
            c.scale = rs.value(r, 4).toInt();
        } else if (type == QLatin1String("date")) {
            c.kind = Column::Kind::Date;
        } else if (type.startsWith(QLatin1String("timestamp"))) {
            c.kind = Column::Kind::Moment;
        }
        // Columns of an unrecognised type are still added, so a column missing on either side
        // still shows in the comparison.
        out.push_back(c);
    }
    return out;
}

// Every field is printed even where it does not apply, so defaults must agree on both sides; the
// name is lowered so a difference only in case does not count.
QString describe(const Column& c)
{
    return QStringLiteral("%1 kind %2 width %3 numeric(%4,%5)")
        .arg(c.name.toLower())
        .arg(int(c.kind))
        .arg(c.width)
        .arg(c.precision)
        .arg(c.scale);
}

class Limits : public testkit::DbTest {
protected:
    // Both counts are taken before and after a refused write to show that neither table gained a
    // row.
    int ledgerRows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")).toInt(); }
    int logbookRows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbptlogbook")).toInt(); }

    // One PT procedure charged to an open admission.
    QString charge(const QString& particular, const QString& doctorName, Money amount, Quantity quantity)
    {
        // Every charge goes to the same patient and open admission, with only the particular,
        // doctor, amount and quantity varying between calls.
        clinical_area::DirectChargeLine line;
        line.HospNum = QStringLiteral("0000001");
        line.IdNum = QString::fromLatin1(cases::OpenWardA);
        line.ItemID = QStringLiteral("1001");
        line.Amount = amount;
        line.Qty = quantity;
        line.TransDate = conn().serverNow();
        line.RevenueID = QStringLiteral("PT");
        line.UserID = QStringLiteral("0001");
        line.Description = particular;
        line.PatientType = QStringLiteral("I");
        line.ChargeSlip = QStringLiteral("C777P");
        line.DoctorName = doctorName;
        // The procedure runs in one transaction; its first result cell is the request number that
        // the tests use to find the billing and logbook rows.
        return conn().transaction([&] { return clinical_area::sp_GetPt_AppendCharging(conn(), line).text(0, 0); });
    }
};

} // namespace

// The catalogue every check and every text box uses is the schema the engine
// made, column for column.
TEST_F(Limits, TheCatalogueIsTheSchemaOfTheEngine)
{
    const ColumnCatalogue& catalogue = ColumnCatalogue::instance();
    // A floor on the table count keeps an empty catalogue from passing with no comparisons.
    EXPECT_GT(catalogue.tables().size(), 90);
    for (const QString& table : catalogue.tables()) {
        QStringList expected, live;
        for (const Column& c : catalogue.columns(table))
            expected << describe(c);
        for (const Column& c : liveColumns(conn(), table))
            live << describe(c);
        // Joining with newlines makes a failure show both whole column lists, and the table name
        // says which table differs.
        EXPECT_EQ(live.join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << table.toStdString();
    }
}

TEST_F(Limits, TextsAtTheirWidthAreStoredWholeAndOneOverAreRefused)
{
    struct Case {
        QString particular;
        QString doctorName;
        const char* refusal;  // "" when saved
    };
    // Widths are 160 for the particular and 120 for the doctor. The second case ends in Ñ, two
    // bytes in UTF-8, so it is 161 bytes but 160 characters and must still be saved, which shows
    // width is counted in characters.
    const Case cases_[] = {
        {QString(160, u'P'), QString(120, u'D'), ""},
        {QString(159, u'P') + QChar(0x00D1), QString(119, u'D') + QChar(0x00D1), ""},
        {QStringLiteral("HOT PACK"), QString(121, u'D'),
         "The text for \"Doctor Name\" is too long: 121 characters, where the database holds at most 120."},
        {QString(161, u'P'), QStringLiteral("DR. X"),
         "The text for \"Particular\" is too long: 161 characters, where the database holds at most 160."},
    };
    for (const Case& c : cases_) {
        // Counts are read again for each case, because a saved case adds rows.
        const int ledger = ledgerRows();
        const int logbook = logbookRows();
        try {
            const QString req = charge(c.particular, c.doctorName, Money::fromWhole(150), Quantity::fromWhole(1));
            // This is reached only when the charge was saved, so it fails for a case that expected
            // a refusal.
            EXPECT_STREQ(c.refusal, "") << "saved";
            const RowSet rs = conn().query(
                QStringLiteral("SELECT B.Description, B.DoctorName, L.Description AS Book FROM billing.tbBillCharges B "
                               "JOIN clinical_area.tbptlogbook L ON L.requestnum = B.RequestNum WHERE B.RequestNum = ?"),
                {req});
            // Exactly one billing row must join exactly one logbook row on the request number.
            ASSERT_EQ(rs.rowCount(), 1);
            EXPECT_EQ(rs.text(0, QStringLiteral("Description")), c.particular);
            EXPECT_EQ(rs.text(0, QStringLiteral("Book")), c.particular);
            EXPECT_EQ(rs.text(0, QStringLiteral("DoctorName")), c.doctorName);
        } catch (const DbError& e) {
            // A saved case has an empty refusal, and every message starts with "", so the added
            // *c.refusal test makes an unexpected refusal fail. startsWith is used because the
            // message goes on past the quoted text.
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.refusal)) && *c.refusal)
                << e.message().toStdString();
            EXPECT_EQ(ledgerRows(), ledger) << "nothing written";
            EXPECT_EQ(logbookRows(), logbook) << "nothing written";
        }
    }
}

// Texts that the windows write through their own statements pass the same
// check: the therapist of a logbook row, the PT diagnosis of a patient.
TEST_F(Limits, EveryWriteIsCheckedWhereverItsStatementIsWritten)
{
    // The empty doctor name stays within its width; this charge only makes a logbook row whose
    // request number the first case updates.
    const QString req = charge(QStringLiteral("HOT PACK"), QString(), Money::fromWhole(150), Quantity::fromWhole(1));
    struct Case {
        QString sql;
        QVariantList at;
        QVariantList over;
        const char* field;
        int width;
    };
    // Each case pairs values at the width with the same values one character over; only the long
    // text differs.
    const Case cases_[] = {
        {QStringLiteral("UPDATE clinical_area.tbptlogbook SET Therapist = ?, ReferringDocID = ? WHERE requestnum = ?"),
         {QString(160, u'T'), QStringLiteral("295"), req},
         {QString(161, u'T'), QStringLiteral("295"), req},
         "Therapist",
         160},
        {QStringLiteral("UPDATE patient_data.tbPatient SET PTDiagnosisID = ?, PTDiagnosisOthers = ? WHERE IdNum = ?"),
         {QStringLiteral("00"), QString(200, u'O'), QString::fromLatin1(cases::OpenWardA)},
         {QStringLiteral("00"), QString(201, u'O'), QString::fromLatin1(cases::OpenWardA)},
         "PT Diagnosis Others",
         200},
    };
    for (const Case& c : cases_) {
        // exec returns the rows affected, so one means the at-width update hit exactly its row.
        EXPECT_EQ(conn().exec(c.sql, c.at), 1) << c.field;
        try {
            conn().exec(c.sql, c.over);
            ADD_FAILURE() << c.field << ": one over was stored";
        } catch (const DbError& e) {
            // Here the whole message is checked, ending included: for Therapist it names
            // "Therapist", 161 characters and at most 160.
            EXPECT_EQ(e.message(), QStringLiteral("The text for \"%1\" is too long: %2 characters, where the database "
                                                  "holds at most %3. Shorten it and try again.")
                                       .arg(QString::fromLatin1(c.field))
                                       .arg(c.width + 1)
                                       .arg(c.width))
                << e.message().toStdString();
        }
    }
    // The Therapist is still the 160 T's from the at-width update, so the refused update changed
    // nothing.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Therapist FROM clinical_area.tbptlogbook WHERE requestnum = ?"), {req})
                  .toString(),
              QString(160, u'T'));
}

TEST_F(Limits, AmountsAndQuantitiesHaveOneRange)
{
    struct Case {
        const char* amount;
        const char* quantity;
        const char* refusal;  // "" when saved
    };
    // The largest accepted amount has 12 whole digits and 2 decimals, and the largest accepted
    // quantity has 9 whole digits and 3 decimals. One whole unit more of either is refused, and
    // the message prints it with thousands separators and its decimals.
    const Case cases_[] = {
        {"999999999999.99", "1", ""},
        {"0.01", "999999999.999", ""},
        {"1000000000000", "1", "The amount for \"Amount\" is out of range: 1,000,000,000,000.00."},
        {"150", "1000000000", "The quantity for \"Quantity\" is out of range: 1,000,000,000.000."},
    };
    for (const Case& c : cases_) {
        // The parses are dereferenced unchecked, so each case must be a text that Money::parse and
        // Quantity::parse accept.
        const Money amount = *Money::parse(QString::fromLatin1(c.amount));
        const Quantity quantity = *Quantity::parse(QString::fromLatin1(c.quantity));
        const int ledger = ledgerRows();
        try {
            const QString req = charge(QStringLiteral("HOT PACK"), QString(), amount, quantity);
            EXPECT_STREQ(c.refusal, "") << "saved";
            const RowSet rs = conn().query(
                QStringLiteral("SELECT Amount, Quantity FROM billing.tbBillCharges WHERE RequestNum = ?"), {req});
            // The stored values must read back equal to what was written, with no rounding at
            // either limit.
            EXPECT_EQ(Money::fromVariant(rs.value(0, 0)), amount) << c.amount;
            EXPECT_EQ(Quantity::fromVariant(rs.value(0, 1)), quantity) << c.quantity;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(c.refusal)) && *c.refusal)
                << e.message().toStdString();
            EXPECT_EQ(ledgerRows(), ledger) << "nothing written";
        }
    }
}

TEST_F(Limits, ADatabaseErrorSaysWhatFailedAndWhyAndLogsTheStatement)
{
    // ON CONFLICT DO NOTHING makes sure the AUDIT row exists without failing when it is already
    // there, so the first case always hits a duplicate key.
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbCounter (CounterName, NextValue) VALUES ('AUDIT', 1) "
                               "ON CONFLICT (CounterName) DO NOTHING"));
    struct Case {
        QString sql;
        QString message;
    };
    // Each message names the action and the table with a short cause; the SELECT carries a literal
    // that must appear only in the log.
    const Case cases_[] = {
        {QStringLiteral("INSERT INTO clinical_area.tbCounter (CounterName, NextValue) VALUES ('AUDIT', 5)"),
         QStringLiteral("Could not save to clinical_area.tbCounter: a record with the same number already exists.")},
        {QStringLiteral("SELECT Code FROM clinical_area.tbNoSuchTable WHERE Code = 'SECRET'"),
         QStringLiteral("Could not read clinical_area.tbNoSuchTable: a table of the hospital database is missing.")},
    };
    for (const Case& c : cases_) {
        QString log;
        {
            // Messages are collected only while kept is alive, so the log is taken inside this
            // scope.
            const testkit::MessagesKept kept;
            try {
                conn().exec(c.sql);
                ADD_FAILURE() << "ran";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), c.message) << e.message().toStdString();
                // The user's message must not contain text from the statement.
                EXPECT_FALSE(e.message().contains(QStringLiteral("VALUES"))) << "no statement in the message";
            }
            log = kept.all();
        }
        // The full statement text must be in the log.
        EXPECT_TRUE(log.contains(c.sql)) << log.toStdString();
    }
}
