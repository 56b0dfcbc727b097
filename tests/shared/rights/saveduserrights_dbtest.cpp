// Reading a user's saved rights: the working table is rewritten from the
// saved rights text in one transaction when it differs from it, left alone
// (one read, no write) when it already matches, and two sessions of one
// employee never trip over each other's rows.
#include "shared/rights/SavedUserRights.h"
#include "testkit/TestDatabase.h"

#include <QThread>
#include <thread>

using namespace shared;

namespace {

class SavedRights : public testkit::DbTest {
protected:
    void save(const QString& employee, const QString& rights)
    {
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?"), {employee});
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_UserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                    {employee, rights});
    }
    QStringList dump(const QString& employee)
    {
        const auto rows = conn().query(
            QStringLiteral("SELECT RightsID FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ? ORDER BY RightsID"),
            {employee});
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, 0);
        return out;
    }
};

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

QStringList words(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

TEST_F(SavedRights, TheDemoEmployeesGetTheirSavedRights)
{
    const struct {
        const char* employee;
        const char* rights;
    } cases[] = {
        {"0001", "1 2 3 4 6 7 8 9 10 11 12 13"},
        {"0002", "3 4 6 7 12 13"},
        {"0003", "1 2"},
        {"0004", "3 8 9 10"},
        {"0005", ""},
        {"9999", ""},  // nobody: no saved rights at all
    };
    for (const auto& c : cases) {
        const QStringList rights = LoadSavedUserRights(conn(), QString::fromLatin1(c.employee));
        EXPECT_EQ(sorted(rights), sorted(words(c.rights))) << c.employee;
        EXPECT_EQ(sorted(dump(QString::fromLatin1(c.employee))), sorted(words(c.rights))) << c.employee;
    }
}

TEST_F(SavedRights, EachReadRewritesTheDumpFromTheSavedText)
{
    save(QStringLiteral("0003"), QStringLiteral("|1|2"));
    // A stale row left in the working table by an earlier read.
    conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_DumpUserRights (EmployeeID, RightsID) VALUES ('0003', '8')"));
    EXPECT_EQ(sorted(LoadSavedUserRights(conn(), QStringLiteral(" 0003 "))), words("1 2"));

    save(QStringLiteral("0003"), QStringLiteral("| 7 |7|07||13|"));
    EXPECT_EQ(sorted(LoadSavedUserRights(conn(), QStringLiteral("0003"))), words("07 13 7"));
    EXPECT_EQ(ControlsEnabledBy(MainWindowRights(), LoadSavedUserRights(conn(), QStringLiteral("0003"))),
              words("mnuResult mnuSoftGoods"));

    save(QStringLiteral("0003"), QStringLiteral(""));
    EXPECT_TRUE(LoadSavedUserRights(conn(), QStringLiteral("0003")).isEmpty());
    EXPECT_TRUE(dump(QStringLiteral("0003")).isEmpty());
}

TEST_F(SavedRights, RightsAlreadyInTheWorkingTableAreReadWithoutWriting)
{
    save(QStringLiteral("0003"), QStringLiteral("|1|2|1"));
    QStringList statements;
    conn().setStatementObserver([&](const QString& sql, const QVariantList&) { statements << sql.simplified(); });
    EXPECT_EQ(sorted(LoadSavedUserRights(conn(), QStringLiteral("0003"))), words("1 2"));
    EXPECT_GT(statements.size(), 1) << "the first read refills the table";

    for (const char* employee : {"0003", "0005", "9999"}) {  // rights, none saved, nobody
        LoadSavedUserRights(conn(), QString::fromLatin1(employee));
        statements.clear();
        const QStringList again = LoadSavedUserRights(conn(), QString::fromLatin1(employee));
        EXPECT_EQ(statements.size(), 1) << employee << ": " << statements.join(u'|').toStdString();
        for (const QString& sql : statements)
            EXPECT_TRUE(sql.startsWith(QLatin1String("SELECT")) && !sql.contains(QLatin1String("FOR UPDATE")))
                << sql.toStdString();
        EXPECT_EQ(sorted(again), sorted(dump(QString::fromLatin1(employee)))) << employee;
    }
    conn().setStatementObserver({});
    EXPECT_EQ(sorted(LoadSavedUserRights(conn(), QStringLiteral("0003"))), words("1 2"));
}

TEST_F(SavedRights, AnotherEmployeesRowsAreLeftAlone)
{
    LoadSavedUserRights(conn(), QStringLiteral("0002"));
    LoadSavedUserRights(conn(), QStringLiteral("0004"));
    EXPECT_EQ(sorted(dump(QStringLiteral("0002"))), sorted(words("3 4 6 7 12 13")));
    EXPECT_EQ(sorted(dump(QStringLiteral("0004"))), sorted(words("3 8 9 10")));
}

TEST_F(SavedRights, TwoSessionsOfOneEmployeeReadOneAfterTheOther)
{
    // Session A has refilled the working table and not committed yet when
    // session B (another workstation of the same employee) starts its read.
    // B must wait for A and then read the rights whole, not fail on A's rows.
    QStringList second;
    QString failure;
    std::thread other;
    conn().transaction([&] {
        const QStringList first = LoadSavedUserRights(conn(), QStringLiteral("0002"));
        EXPECT_EQ(sorted(first), sorted(words("3 4 6 7 12 13")));
        other = std::thread([&] {
            try {
                auto c = db().connectAgain();
                second = LoadSavedUserRights(*c, QStringLiteral("0002"));
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        });
        QThread::msleep(300);  // give B the time to reach A's lock
    });
    other.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(sorted(second), sorted(words("3 4 6 7 12 13")));
    EXPECT_EQ(sorted(dump(QStringLiteral("0002"))), sorted(words("3 4 6 7 12 13")));
}

} // namespace
