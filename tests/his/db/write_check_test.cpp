// The column catalogue read from the DDL, and the check every write passes
// before its statement: texts no longer than their column, numbers within
// their column's range.
#include "his/db/ColumnCatalogue.h"
#include "his/db/Decimal.h"
#include "his/db/WriteCheck.h"
#include "his/dberror/DbError.h"

#include <gtest/gtest.h>

#include <optional>

// Failures print texts as texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace his::db;

namespace {

// An empty result means CheckWrite let the statement through; otherwise the DbError's message
// comes back as it is, so each test compares the whole wording a user would see.
QString refusal(const QString& sql, const QVariantList& params)
{
    try {
        CheckWrite(sql, params);
        return {};
    } catch (const DbError& e) {
        return e.message();
    }
}

} // namespace

// The DDL holds a comment with commas, a CHECK with commas inside parentheses, a table-level
// PRIMARY KEY, an index and an ALTER TABLE ADD COLUMN, so the reader must take columns from CREATE
// TABLE and ALTER TABLE alike and from nothing else.
TEST(ColumnCatalogue, ReadsWidthsAndNumbersFromTheDdl)
{
    const ColumnCatalogue c = ColumnCatalogue::fromDdl({QStringLiteral(
        "-- a comment (with, commas)\n"
        "CREATE TABLE s.tbOne (\n"
        "    Code   VARCHAR(4)    NOT NULL CHECK (Code IN ('A','B')),\n"
        "    Name   VARCHAR(120),\n"
        "    Amount NUMERIC(14,2) NOT NULL DEFAULT 0,\n"
        "    Note   TEXT,\n"
        "    PRIMARY KEY (Code, Name)\n"
        ");\n"
        "CREATE INDEX ix_one ON s.tbOne (Name);\n"
        "ALTER TABLE s.tbOne ADD COLUMN Extra VARCHAR(9);\n")});
    // Table and column names are found whatever their case: "S.TBONE" and "name" find Name. ASSERT
    // stops the test here, so the lookups below never go through a null pointer.
    ASSERT_NE(c.find(QStringLiteral("S.TBONE"), QStringLiteral("name")), nullptr);
    // The commas and parentheses of Code's CHECK clause leave its width at 4.
    EXPECT_EQ(c.find(QStringLiteral("s.tbone"), QStringLiteral("Code"))->width, 4);
    EXPECT_EQ(c.find(QStringLiteral("s.tbone"), QStringLiteral("Name"))->width, 120);
    EXPECT_EQ(c.find(QStringLiteral("s.tbone"), QStringLiteral("Extra"))->width, 9);
    const Column* amount = c.find(QStringLiteral("s.tbone"), QStringLiteral("Amount"));
    EXPECT_EQ(amount->kind, Column::Kind::Numeric);
    EXPECT_EQ(amount->precision, 14);
    EXPECT_EQ(amount->scale, 2);
    // An unbounded TEXT column is Kind::Other, not Text, so the width test below leaves it out.
    EXPECT_EQ(c.find(QStringLiteral("s.tbone"), QStringLiteral("Note"))->kind, Column::Kind::Other);
    EXPECT_EQ(c.find(QStringLiteral("s.tbone"), QStringLiteral("PRIMARY")), nullptr);
    // Five columns: Code, Name, Amount and Note from CREATE TABLE, and Extra from ALTER TABLE; the
    // PRIMARY KEY line adds none.
    EXPECT_EQ(c.columns(QStringLiteral("s.tbone")).size(), 5u);
}

TEST(ColumnCatalogue, EveryNumberIsAMoneyOrAQuantityColumn)
{
    // The one range of Money and Quantity is the range of these columns.
    const ColumnCatalogue& c = ColumnCatalogue::instance();
    int numbers = 0;
    for (const QString& table : c.tables())
        for (const Column& col : c.columns(table)) {
            if (col.kind != Column::Kind::Numeric)
                continue;
            ++numbers;
            // Money columns are matched by Money::kPrecision with scale 2, and quantity columns by
            // Quantity::kPrecision with scale 3; any other NUMERIC column fails and is named.
            const bool money = col.precision == Money::kPrecision && col.scale == 2;
            const bool quantity = col.precision == Quantity::kPrecision && col.scale == 3;
            EXPECT_TRUE(money || quantity) << (table + u'.' + col.name).toStdString();
        }
    // Needing more than ten keeps the loop from passing with no numeric columns found.
    EXPECT_GT(numbers, 10);
    // ColumnWidth gives a text column's width, 0 for a numeric column, and throws
    // std::invalid_argument for a name the catalogue lacks, such as a misspelling.
    EXPECT_EQ(ColumnWidth(QStringLiteral("billing.tbBillCharges"), QStringLiteral("DoctorName")), 120);
    EXPECT_EQ(ColumnWidth(QStringLiteral("billing.tbBillCharges"), QStringLiteral("Amount")), 0);
    EXPECT_THROW(ColumnWidth(QStringLiteral("billing.tbBillCharges"), QStringLiteral("DoctorNmae")), std::invalid_argument);
}

TEST(WriteCheck, FindsTheColumnOfEachValue)
{
    struct Case {
        const char* sql;
        QStringList targets;
    };
    const QString ledger = QStringLiteral("billing.tbBillCharges.");
    // There is one target per placeholder, in order. The ? in the literal 'what?' is not a
    // placeholder, so that case has two targets. COALESCE, TRIM, UPPER, CAST, an alias and Amount
    // - ? still point at their column, while ? || ? leaves both places empty. WHERE values are
    // empty in each case, and a SELECT gives no list at all.
    const Case cases[] = {
        {"INSERT INTO billing.tbBillCharges (ChargeID, DoctorName, Amount) VALUES (?, ?, ?)",
         {ledger + "ChargeID", ledger + "DoctorName", ledger + "Amount"}},
        {"insert into BILLING.TBBILLCHARGES (doctorname, Description) values (?, COALESCE(?, ''))",
         {ledger + "DoctorName", ledger + "Description"}},
        // A value the statement computes is not the column's value.
        {"INSERT INTO billing.tbBillCharges (Description, TransDate, DoctorName) VALUES (? || ?, datetime('now', 'localtime'), UPPER(?))",
         {"", "", ledger + "DoctorName"}},
        {"INSERT INTO billing.tbBillCharges (DoctorName, Description) SELECT ? AS a, TRIM(?) FROM billing.tbCounter WHERE CounterName = ?",
         {ledger + "DoctorName", ledger + "Description", ""}},
        {"UPDATE billing.tbBillCharges SET DoctorName = ?, Amount = Amount - ? WHERE Description = ? AND Amount > ?",
         {ledger + "DoctorName", ledger + "Amount", "", ""}},
        {"UPDATE billing.tbBillCharges SET Description = 'what?', DoctorName = CAST(? AS VARCHAR(120)) WHERE ChargeID = ?",
         {ledger + "DoctorName", ""}},
        {"INSERT INTO billing.tbCounter (CounterName, NextValue) VALUES (?, ?) ON CONFLICT (CounterName) DO UPDATE SET "
         "NextValue = excluded.NextValue",
         {"billing.tbCounter.CounterName", "billing.tbCounter.NextValue"}},
        {"SELECT DoctorName FROM billing.tbBillCharges WHERE DoctorName = ?", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteTargets(QString::fromLatin1(c.sql)), c.targets) << c.sql;
}

// Every text column, at its width and one over: the check refuses only the
// longer text, with a message that names the field and the width.
TEST(WriteCheck, EveryTextColumnTakesItsWidthAndNoMore)
{
    const ColumnCatalogue& c = ColumnCatalogue::instance();
    int checked = 0;
    for (const QString& table : c.tables())
        for (const Column& col : c.columns(table)) {
            if (col.kind != Column::Kind::Text)
                continue;
            // Each column gets its own one-value INSERT. QString(width, 'X') is width characters,
            // and also width UTF-16 units.
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(col.table, col.name);
            EXPECT_EQ(refusal(sql, {QString(col.width, u'X')}), QString()) << sql.toStdString();
            const QString over = refusal(sql, {QString(col.width + 1, u'X')});
            // The message names the field by FieldLabel, which can differ from the column name,
            // and gives the width after "at most".
            EXPECT_TRUE(over.contains(u'"' + FieldLabel(col.table, col.name) + u'"')) << over.toStdString();
            EXPECT_TRUE(over.contains(QStringLiteral("at most %1").arg(col.width))) << over.toStdString();
            ++checked;
        }
    // Over 300 checked columns shows the loop ran over the real catalogue.
    EXPECT_GT(checked, 300);
}

TEST(WriteCheck, RefusesOverLongTextsByCharacters)
{
    const QString sql = QStringLiteral("INSERT INTO billing.tbBillCharges (DoctorName, Description) VALUES (?, ?)");
    struct Case {
        QString doctor;
        QString particular;
        QString message;
    };
    // Ñ is two bytes in UTF-8 and the emoji is two UTF-16 units, yet each counts once. So 120 of
    // either fits DoctorName's 120, and 80 letters with 80 blanks fills Particular's 160 exactly.
    const QString emoji = QString::fromUtf16(u"\U0001F600");  // two UTF-16 units, one character
    // The fields appear under their labels: DoctorName is "Doctor Name" and Description is
    // "Particular". With an empty doctor, the 161-character Particular is the one refused.
    const Case cases[] = {
        {QString(120, u'D'), QString(160, u'P'), {}},
        {QString(120, QChar(0x00D1)), QString(80, u'P') + QString(80, u' '), {}},
        {emoji.repeated(120), {}, {}},
        {QString(121, u'D'), {}, QStringLiteral("The text for \"Doctor Name\" is too long: 121 characters, where the "
                                                "database holds at most 120. Shorten it and try again.")},
        // Trailing blanks count: nothing is cut to make a text fit.
        {QStringLiteral("D"), QString(160, u'P') + u' ',
         QStringLiteral("The text for \"Particular\" is too long: 161 characters, where the database holds at most "
                        "160. Shorten it and try again.")},
        {{}, QString(161, u'P'), QStringLiteral("The text for \"Particular\" is too long: 161 characters, where the "
                                                "database holds at most 160. Shorten it and try again.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal(sql, {c.doctor, c.particular}), c.message) << c.doctor.size();
    // A null QString variant passes whatever its column's width.
    EXPECT_EQ(refusal(sql, {QVariant(QMetaType(QMetaType::QString)), QString(160, u'P')}), QString()) << "Null fits";
}

TEST(WriteCheck, RefusesNumbersBeyondTheirColumn)
{
    const QString sql =
        QStringLiteral("INSERT INTO billing.tbBillCharges (Amount, Quantity, ChargeID) VALUES (?, ?, ?)");
    const auto money = [](const char* t) { return QVariant::fromValue(*Money::parse(QString::fromLatin1(t))); };
    const auto qty = [](const char* t) { return QVariant::fromValue(*Quantity::parse(QString::fromLatin1(t))); };
    struct Case {
        QVariant amount;
        QVariant quantity;
        const char* mentions;  // "" when accepted
    };
    // The largest accepted values have 14 digits for an amount and 12 for a quantity. One past
    // either is refused, and the message prints the value with thousands separators and the
    // column's decimals, as in 1,000,000,000,000.00.
    const Case cases[] = {
        {money("999999999999.99"), qty("999999999.999"), ""},
        {money("-999999999999.99"), qty("-999999999.999"), ""},
        {money("1000000000000"), qty("1"), "The amount for \"Amount\" is out of range: 1,000,000,000,000.00."},
        {money("1"), qty("1000000000"), "The quantity for \"Quantity\" is out of range: 1,000,000,000.000."},
        // Plain numbers bound for a NUMERIC column are held to the same range.
        {QVariant(qlonglong(1000000000000LL)), qty("1"), "The amount for \"Amount\" is out of range"},
        {QVariant(1.0e12), qty("1"), "The amount for \"Amount\" is out of range"},
        {QVariant(QStringLiteral("1000000000000.00")), qty("1"), "The amount for \"Amount\" is out of range"},
        {money("1"), QVariant(1000000000), "The quantity for \"Quantity\" is out of range"},
        {money("1"), QVariant(999999999.999), ""},
    };
    for (const Case& c : cases) {
        // ChargeID is bound as the plain integer 1 in every case, so only Amount and Quantity
        // decide the outcome.
        const QString m = refusal(sql, {c.amount, c.quantity, 1});
        // An empty mentions means accepted. Otherwise only the start of the message is compared,
        // so the printed value is checked only where a case gives it.
        if (*c.mentions == 0)
            EXPECT_EQ(m, QString()) << c.amount.toString().toStdString();
        else
            EXPECT_TRUE(m.startsWith(QString::fromLatin1(c.mentions))) << m.toStdString();
    }
    // A Money or Quantity out of range is refused wherever it is bound.
    EXPECT_TRUE(refusal(QStringLiteral("UPDATE inventory.tbinvent SET OnHand = OnHand - ? WHERE ItemID = ?"),
                        {qty("1000000000"), QStringLiteral("X")})
                    .startsWith(QStringLiteral("The quantity for \"On Hand\" is out of range")));
    // OnHand - ? still places the quantity in OnHand, labelled "On Hand". In a SELECT the amount
    // has no column, so its message names no field.
    EXPECT_TRUE(refusal(QStringLiteral("SELECT 1 WHERE ? > 0"), {money("1000000000000")})
                    .startsWith(QStringLiteral("An amount is out of range")));
}

// A text holding a character no box takes is refused in any statement that
// writes, before it runs, on both engines alike, naming the first such
// character by its code and where it lies, counted in characters: a NUL
// (which PostgreSQL would end the text at) and half of a surrogate pair
// (which has no UTF-8 form) as what the database cannot keep, every other
// control character and every noncharacter as what a text may not hold. A
// statement that writes nothing (a search) is refused only what the database
// cannot keep. Every character a box takes is the database's to keep.
TEST(WriteCheck, RefusesATextHoldingACharacterNoBoxTakes)
{
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    // These are the two halves of the emoji's surrogate pair, used one at a time to make unpaired
    // halves.
    const QChar nul(0), high(char16_t(0xD83D)), low(char16_t(0xDE00));
    struct Case {
        QString name;
        QString text;
        QString holds;  // "" when kept whole
        // What a statement that writes nothing is refused, when not the same.
        std::optional<QString> searched = std::nullopt;
    };
    const QString cannotKeep = QStringLiteral("which the database cannot keep");
    // Positions count characters, not UTF-16 units. After a pair, the NUL in emoji+AB+NUL is
    // character 4. In A, low, high, the low half at 2 is named first. In "A", ESC, NUL, U+FFFE, a
    // write names the ESC at 2, while a search, which passes control characters, names the NUL at
    // 3.
    std::vector<Case> cases = {
        {QStringLiteral("the report's paste"), QStringLiteral("No heat on left arm.") + nul + QStringLiteral(" Patient is diabetic."),
         QStringLiteral("a null character (U+0000) at character 21, ") + cannotKeep},
        {QStringLiteral("a NUL first"), nul + QStringLiteral("A"), QStringLiteral("a null character (U+0000) at character 1, ") + cannotKeep},
        {QStringLiteral("a NUL last, after a pair"), emoji + QStringLiteral("AB") + nul,
         QStringLiteral("a null character (U+0000) at character 4, ") + cannotKeep},
        {QStringLiteral("half a pair alone"), QStringLiteral("ABCD") + high + QStringLiteral("E"),
         QStringLiteral("half of a character (U+D83D without its other half) at character 5, ") + cannotKeep},
        {QStringLiteral("the other half alone"), low + QStringLiteral("A"),
         QStringLiteral("half of a character (U+DE00 without its other half) at character 1, ") + cannotKeep},
        {QStringLiteral("a pair the wrong way round"), QStringLiteral("A") + low + high,
         QStringLiteral("half of a character (U+DE00 without its other half) at character 2, ") + cannotKeep},
        {QStringLiteral("half a pair at the very end"), QStringLiteral("AB") + high,
         QStringLiteral("half of a character (U+D83D without its other half) at character 3, ") + cannotKeep},
        {QStringLiteral("the first of several is named"), QStringLiteral("A\x1b") + nul + QChar(0xFFFE),
         QStringLiteral("a control character (U+001B) at character 2, which a text may not hold"),
         QStringLiteral("a null character (U+0000) at character 3, ") + cannotKeep},
        {QStringLiteral("every character a box takes"),
         QStringLiteral("\t\n\r\r\n") + QChar(0xA0) + QChar(0x2028) + QChar(0x2029) + emoji
             + QString::fromUtf16(u"e\u0301\u200D\u200F\uE000\uFFFD\U0010FFFD\u00AD Ñ"),
         QString()},
        {QStringLiteral("the report's long paste"), QStringLiteral("No heat on left arm. ").repeated(250096), QString()},
    };
    // Each other control character and each noncharacter, after a pair.
    const auto alone = [&](char32_t c, const char* kind) {
        // The code is uppercase hex padded to four digits: 1 gives U+0001, and 0x10FFFF gives
        // U+10FFFF.
        const QString code = QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
        // Each character follows emoji+AB, so it is character 4 even though the pair before it
        // takes two units. searched is set to an empty text, so a search accepts these.
        cases.push_back({QStringLiteral("%1 %2").arg(QLatin1String(kind), code), emoji + QStringLiteral("AB") + QString::fromUcs4(&c, 1) + u'C',
                         QStringLiteral("%1 (%2) at character 4, which a text may not hold").arg(QLatin1String(kind), code),
                         QString()});
    };
    // This covers 1 to 0x1F less tab, LF and CR, then DEL and 0x80 to 0x9F; NUL has its own cases
    // above.
    for (char32_t c = 1; c <= 0x9F; ++c)
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c >= 0x7F)
            alone(c, "a control character");
    // U+FDD0 to U+FDEF: 32 noncharacters.
    for (char32_t c = 0xFDD0; c <= 0xFDEF; ++c)
        alone(c, "a noncharacter");
    // The last two code points of each of the 17 planes, 34 in all. Above plane 0 they are built
    // as surrogate pairs, yet are still character 4.
    for (char32_t plane = 0; plane <= 0x10; ++plane)
        for (const char32_t last : {0xFFFE, 0xFFFF})
            alone((plane << 16) | last, "a noncharacter");
    struct Statement {
        const char* sql;
        const char* field;  // "" for a value the check cannot place
    };
    // Remarks behind COALESCE is still named as the field. The SELECT has no field, so its
    // refusals take the "A text was refused" wording.
    const Statement statements[] = {
        {"INSERT INTO clinical_area.tbPT_AuditTrail (AuditID, TRANSDATE, DeptCode, EmployeeID, Remarks) "
         "VALUES (1, '2026-12-17 16:51:59', 'PT', '0001', ?)",
         "Remarks"},
        {"UPDATE patient_data.tbPatientHistory SET Precautions = ? WHERE IDNum = '1'", "Precautions"},
        {"UPDATE clinical_area.tbPT_AuditTrail SET Remarks = COALESCE(?, Remarks) WHERE AuditID = 1", "Remarks"},
        {"SELECT Remarks FROM clinical_area.tbPT_AuditTrail WHERE Remarks = ?", ""},
    };
    for (const Statement& st : statements)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(st.sql) + " / " + c.name.toStdString());
            const QString m = refusal(QString::fromLatin1(st.sql), {c.text});
            // Only a statement beginning with SELECT counts as one that writes nothing.
            const bool writes = !QByteArray(st.sql).startsWith("SELECT");
            // A search uses its own expectation when a case gives one, and the write's otherwise.
            const QString holds = writes ? c.holds : c.searched.value_or(c.holds);
            if (holds.isEmpty()) {
                EXPECT_EQ(m, QString());
                continue;
            }
            const QString where = QStringLiteral("it holds %1").arg(holds);
            // Both wordings end with the same "it holds ..." clause; only the opening differs, by
            // whether a field could be named.
            EXPECT_EQ(m, *st.field ? QStringLiteral("The text for \"%1\" was not saved: %2. Remove it and try again.")
                                         .arg(QString::fromLatin1(st.field), where)
                                   : QStringLiteral("A text was refused: %1. Remove it and try again.").arg(where));
        }
}
