// Saves killed on the embedded database: many posting processes on one
// SQLite folder, each killed (SIGKILL) while it posts. The next start rolls
// every file back to its last whole save and leaves no super-journal behind;
// every slip is whole. The posting processes are this test program started
// again with REHABMED_POSTER_SETTING set.
#include "his/db/Counter.h"
#include "his/db/DatabaseFolder.h"
#include "his/db/demo/DemoCases.h"
#include "his/db/procedures/clinical_area/Posting.h"
#include "testkit/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace his::db;
using namespace his::dbsetting;

namespace {

const char* kPosterSetting = "REHABMED_POSTER_SETTING";
constexpr int kLinesPerSlip = 3;

// The stock row every slip draws one unit from.
std::pair<QString, QString> stockRow(Connection& conn)
{
    const RowSet rs = conn.query(QStringLiteral(
        "SELECT ItemID, LocationID FROM inventory.tbinvent ORDER BY ItemID, LocationID LIMIT 1"));
    return {rs.text(0, 0), rs.text(0, 1)};
}

// One slip: its number, three ledger and logbook lines (billing and
// clinical_area), one unit off the stock (inventory), in one transaction
// across three files.
void postSlip(Connection& conn, const std::pair<QString, QString>& stock)
{
    conn.transaction([&] {
        const QString slip = QStringLiteral("C%1P").arg(TakeCounter(conn, QStringLiteral("clinical_area.tbPTChargeSlip"),
                                                                    QStringLiteral("ChargeSlip"), QStringLiteral("RowNo"),
                                                                    1, CounterMode::Next));
        for (int line = 0; line < kLinesPerSlip; ++line) {
            clinical_area::ChargeLine l;
            l.HospNum = QStringLiteral("0000001");
            l.IdNum = QString::fromLatin1(demo::cases::OpenWardA);
            l.ItemID = QStringLiteral("1001");
            l.RevenueID = QStringLiteral("PT");
            l.Description = QStringLiteral("HOT PACK");
            l.PatientType = QStringLiteral("I");
            l.TransType = QStringLiteral("D");
            l.PostingDept = QStringLiteral("PT");
            l.ChargeSlip = slip;
            l.UserID = QStringLiteral("0001");
            l.Amount = Money::fromWhole(150);
            l.Qty = Quantity::fromWhole(1);
            clinical_area::detail::LedgerMarks marks;
            marks.Source = QStringLiteral("D");
            clinical_area::detail::PostChargeLine(conn, l, marks, QString());
        }
        conn.exec(QStringLiteral("UPDATE inventory.tbinvent SET OnHand = OnHand - 1 WHERE ItemID = ? AND LocationID = ?"),
                  {stock.first, stock.second});
    });
}

QStringList superJournals(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden);
}

// Journals SQLite would still roll back: their header was completed (a
// journal whose first byte is zero never touched its file and is ignored).
QStringList hotJournals(const QString& folder)
{
    QStringList out;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden)) {
        QFile j(f.absoluteFilePath());
        char first = 0;
        if (j.open(QIODevice::ReadOnly) && j.getChar(&first) && first != 0)
            out << f.fileName();
    }
    return out;
}

} // namespace

// A posting process: posts slips until it is killed.
TEST(CrashRecoveryPoster, Child)
{
    const QString setting = qEnvironmentVariable(kPosterSetting);
    if (setting.isEmpty())
        GTEST_SKIP() << "runs only as a posting process started by CrashRecovery";
    auto conn = Connection::open(ConnectionSetting::parse(setting, QString::fromLatin1(kPosterSetting)));
    const auto stock = stockRow(*conn);
    for (;;) {
        postSlip(*conn, stock);
        std::printf("posted\n");
        std::fflush(stdout);
    }
}

TEST(CrashRecovery, KilledSavesLeaveNoSuperJournalAndNoHalfSlip)
{
    if (testkit::TestDatabase::onPostgreSQL())
        GTEST_SKIP() << "super-journals are the embedded database's";
    testkit::TestDatabase db;
    const QString folder = db.settingText().mid(QStringLiteral("sqlite:").size());
    const auto stock = stockRow(db.conn());
    const auto onHand = [&](Connection& c) {
        return Quantity::fromVariant(c.scalar(QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = ? "
                                                             "AND LocationID = ?"),
                                              {stock.first, stock.second}));
    };
    const Quantity startOnHand = onHand(db.conn());
    const int startLedger = db.conn().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")).toInt();
    db.conn().exec(QStringLiteral("UPDATE clinical_area.tbPTChargeSlip SET ChargeSlip = 500000 WHERE RowNo = 1"));

    // Each round starts a poster (which first recovers what the previous kill
    // left), waits for its first slip, and kills it somewhere in a later one
    // (a slip takes some tens of milliseconds: its commit syncs four files).
    int leftBehind = 0;  // rounds after which a super-journal lay in the folder
    const int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        QProcess poster;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kPosterSetting), db.settingText());
        poster.setProcessEnvironment(env);
        poster.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CrashRecoveryPoster.Child")});
        ASSERT_TRUE(poster.waitForStarted());
        while (!poster.readAllStandardOutput().contains("posted"))
            ASSERT_TRUE(poster.waitForReadyRead(30000)) << "the poster did not post";
        QThread::msleep(QRandomGenerator::global()->bounded(100));
        ::kill(pid_t(poster.processId()), SIGKILL);
        poster.waitForFinished();
        if (!superJournals(folder).isEmpty())
            ++leftBehind;
    }
    std::printf("%d of %d kills left a super-journal for the next start\n", leftBehind, rounds);

    // The next start.
    auto conn = db.connectAgain();
    EXPECT_EQ(superJournals(folder).join(u' ').toStdString(), "") << "super-journals left after the start";
    EXPECT_EQ(hotJournals(folder).join(u' ').toStdString(), "") << "journals not rolled back";
    const RowSet slips = conn->query(QStringLiteral(
        "SELECT B.ChargeSlip, COUNT(*) AS Lines, "
        "(SELECT COUNT(*) FROM clinical_area.tbptlogbook L WHERE L.refnum = B.ChargeSlip) AS Book "
        "FROM billing.tbBillCharges B WHERE B.ChargeSlip LIKE 'C5_____P' GROUP BY B.ChargeSlip"));
    ASSERT_GE(slips.rowCount(), rounds) << "every poster posted";
    std::printf("%d slips posted\n", int(slips.rowCount()));
    for (int r = 0; r < slips.rowCount(); ++r) {
        EXPECT_EQ(slips.integer(r, QStringLiteral("Lines")), kLinesPerSlip) << slips.text(r, 0).toStdString();
        EXPECT_EQ(slips.integer(r, QStringLiteral("Book")), kLinesPerSlip) << slips.text(r, 0).toStdString();
    }
    // The stock moved once per slip that landed, and the counter gave each
    // number that landed exactly once.
    EXPECT_EQ(onHand(*conn), startOnHand - Quantity::fromWhole(slips.rowCount()));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillCharges")).toInt() - startLedger,
              slips.rowCount() * kLinesPerSlip);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT ChargeSlip FROM clinical_area.tbPTChargeSlip WHERE RowNo = 1")).toLongLong(),
              500000 + slips.rowCount());
}

// The rule for a super-journal: kept while a hot journal names it.
TEST(CrashRecovery, ASuperJournalIsKeptWhileAHotJournalNamesIt)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // A journal as SQLite leaves it: header, pages, then the super-journal's
    // name, its length, its checksum and the magic.
    const auto journal = [&](bool hot, const QString& superJournal) {
        QByteArray bytes(hot ? QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) : QByteArray(8, '\0'));
        bytes += QByteArray(512, 'p');
        if (!superJournal.isEmpty()) {
            const QByteArray name = QFile::encodeName(dir.filePath(superJournal));
            bytes += name;
            for (int shift : {24, 16, 8, 0})
                bytes += char((name.size() >> shift) & 0xff);
            bytes += QByteArray(4, '\0');
            bytes += QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
        }
        return bytes;
    };
    const auto listing = [&](const QStringList& journals) {
        QByteArray bytes;
        for (const QString& j : journals)
            bytes += QFile::encodeName(dir.filePath(j)) + '\0';
        return bytes;
    };
    const QString needed = QStringLiteral("rehabmed.db-mj0A1B2C3D4");
    const QString staleOnly = QStringLiteral("rehabmed.db-mj5E6F70812");
    const QString gone = QStringLiteral("rehabmed.db-mj999999999");
    write(needed, listing({QStringLiteral("billing.db-journal"), QStringLiteral("station.db-journal")}));
    write(staleOnly, listing({QStringLiteral("inventory.db-journal")}));
    write(gone, listing({QStringLiteral("laboratory.db-journal")}));
    write(QStringLiteral("billing.db-journal"), journal(true, needed));
    write(QStringLiteral("inventory.db-journal"), journal(false, staleOnly));  // header never completed
    QStringList removed = RemoveLeftoverSuperJournals(dir.path());
    removed.sort();
    EXPECT_EQ(removed, (QStringList{staleOnly, gone}));
    EXPECT_TRUE(QFile::exists(dir.filePath(needed)));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("billing.db-journal")))) << "journals are never removed";
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("inventory.db-journal"))));
}
