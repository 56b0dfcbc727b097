// A text is saved whole or refused, the same on both engines: every
// character a box takes is read back as it was written, however the
// statement runs (a procedure's statement, a kept bulk statement, a text of
// millions of characters); a text holding a character no box takes (a NUL,
// half of a surrogate pair, another control character, a noncharacter) is
// refused before its statement, in words that name the field, and the save
// it belongs to is rolled back whole.
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/AuditTrail.h"
#include "his/db/procedures/patient_data/Precautions.h"
#include "testkit/TestDatabase.h"

#include <gtest/gtest.h>

// Failures print texts by their length and start.
static void PrintTo(const QString& s, std::ostream* os) { *os << s.size() << " units: \"" << s.left(80).toStdString() << '"'; }

using namespace his::db;
namespace cases = his::db::demo::cases;

namespace {

class WholeTexts : public testkit::DbTest {
protected:
    int auditRows() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail")).toInt(); }
    QString lastRemark()
    {
        return conn()
            .scalar(QStringLiteral("SELECT Remarks FROM clinical_area.tbPT_AuditTrail WHERE AuditID = "
                                   "(SELECT MAX(AuditID) FROM clinical_area.tbPT_AuditTrail)"))
            .toString();
    }
    // A text written through a kept bulk statement and read back.
    QString throughBulkStatement(const QString& text)
    {
        Connection::Statement st(conn(), QStringLiteral("UPDATE patient_data.tbPatientHistory SET Precautions = ? "
                                                        "WHERE IDNum = ?"));
        st.exec({text, QString::fromLatin1(cases::OpenWardA)});
        return patient_data::GetPrecaution(conn(), QString::fromLatin1(cases::OpenWardA));
    }
};

} // namespace

TEST_F(WholeTexts, EveryCharacterABoxTakesIsReadBackAsItWasWritten)
{
    const QString id = QString::fromLatin1(cases::OpenWardA);
    struct Case {
        const char* name;
        QString text;
    };
    const Case texts[] = {
        {"tab and line breaks", QStringLiteral("A\tB\r\nC\nD\rE") + QChar(0x2028) + u'F' + QChar(0x2029) + u'G'},
        {"pairs, spaces, marks and joiners",
         QString::fromUtf16(u"\U0001F600\u00A0e\u0301\u200D\u200F\uE000\uFFFD\U0010FFFD Ñ")},
        {"the report's long paste", QStringLiteral("No heat on left arm; patient is diabetic. ").repeated(125048).left(5252000)},
    };
    for (const Case& c : texts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(patient_data::SavePrecautions(conn(), id, c.text, patient_data::GetPrecaution(conn(), id)), 1);
        EXPECT_EQ(patient_data::GetPrecaution(conn(), id), c.text);
        clinical_area::spSaveUserLogs(conn(), QStringLiteral("PT"), QStringLiteral("0001"), c.text);
        EXPECT_EQ(lastRemark(), c.text);
        EXPECT_EQ(throughBulkStatement(c.text + u'.'), c.text + u'.');
        const RowSet found = conn().query(
            QStringLiteral("SELECT COUNT(*) AS N FROM clinical_area.tbPT_AuditTrail WHERE Remarks = ?"), {c.text});
        EXPECT_EQ(found.value(0, 0).toInt(), 1) << "a search finds the text it was given";
    }
}

TEST_F(WholeTexts, ATextTheDatabaseCannotKeepWholeIsRefusedAndTheSaveRolledBack)
{
    const QString id = QString::fromLatin1(cases::OpenWardA);
    const QString stored = patient_data::GetPrecaution(conn(), id);
    const QChar nul(0);
    struct Case {
        const char* name;
        QString text;
        const char* holds;
    };
    const Case texts[] = {
        {"the report's paste", QStringLiteral("No heat on left arm.") + nul + QStringLiteral(" Patient is diabetic; check skin daily."),
         "a null character (U+0000) at character 21, which the database cannot keep"},
        {"a NUL after a long text", QString(70000, u'x') + nul,
         "a null character (U+0000) at character 70001, which the database cannot keep"},
        {"half a pair", QStringLiteral("AB") + QChar(char16_t(0xD800)) + QStringLiteral("C"),
         "half of a character (U+D800 without its other half) at character 3, which the database cannot keep"},
        {"an escape sequence", QStringLiteral("AT") + QChar(1) + QStringLiteral("SPI\x1b[1m"),
         "a control character (U+0001) at character 3, which a text may not hold"},
        {"a noncharacter after a pair", QString::fromUtf16(u"\U0001F600 end\U0010FFFF"),
         "a noncharacter (U+10FFFF) at character 6, which a text may not hold"},
    };
    for (const Case& c : texts) {
        SCOPED_TRACE(c.name);
        const int audit = auditRows();
        const QString where = QStringLiteral("it holds %1. Remove it and try again.").arg(QString::fromLatin1(c.holds));
        // The audit row comes first, as a save that logs before it writes
        // would have it: it goes with the refused text.
        try {
            conn().transaction([&] {
                clinical_area::spSaveUserLogs(conn(), QStringLiteral("PT"), QStringLiteral("0001"),
                                              QStringLiteral("UPDATE PRECAUTIONS OF ") + id);
                return patient_data::SavePrecautions(conn(), id, c.text, stored);
            });
            ADD_FAILURE() << "saved";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The text for \"Precautions\" was not saved: ") + where);
        }
        EXPECT_EQ(patient_data::GetPrecaution(conn(), id), stored);
        EXPECT_EQ(auditRows(), audit);

        try {
            throughBulkStatement(c.text);
            ADD_FAILURE() << "saved by the bulk statement";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("The text for \"Precautions\" was not saved: ") + where);
        }
        // A search for the text is refused only what no statement takes
        // whole; another character is searched for, and found nowhere.
        const QString search = QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_AuditTrail WHERE Remarks = ?");
        if (where.contains(QLatin1String("which a text may not hold"))) {
            EXPECT_EQ(conn().scalar(search, {c.text}).toInt(), 0);
        } else {
            try {
                conn().query(search, {c.text});
                ADD_FAILURE() << "searched for a text cut short";
            } catch (const DbError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("A text was refused: ") + where);
            }
        }
        EXPECT_EQ(patient_data::GetPrecaution(conn(), id), stored);
    }
}
