// A save's checks are read inside the save's transaction, holding what they
// read until the save ends: another workstation's change to it waits for the
// save, and a change that the save waited for is seen whole, rows it added
// beside the ones held included. A check read anywhere else is refused.
#include "his/db/SaveChecks.h"
#include "his/dbsetting/ConnectionSetting.h"
#include "testkit/HeldChange.h"
#include "testkit/TestDatabase.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

using his::db::Connection;
using his::db::ReadForCheck;
using his::db::SaveChecks;

class SaveChecksTest : public testkit::DbTest {
protected:
    // The ledger lines of one charge, as a check of a note reads them.
    static QString linesOf(Connection& c)
    {
        const platform::RowSet rows =
            ReadForCheck(c, QStringLiteral("SELECT ChargeID FROM billing.tbBillCharges WHERE ChargeSlip = 'C1005P' "
                                           "AND ItemID = '1014' ORDER BY ChargeID"));
        QStringList ids;
        for (int r = 0; r < rows.rowCount(); ++r)
            ids << rows.text(r, 0);
        return ids.join(u',');
    }
};

TEST_F(SaveChecksTest, ACheckIsReadOnlyInsideASave)
{
    EXPECT_THROW(ReadForCheck(conn(), QStringLiteral("SELECT DoctorID FROM build_file.tbCoDoctor")), his::db::DbError);
    bool ran = false;
    const SaveChecks checks{[&](Connection&) { ran = true; }};
    EXPECT_THROW(checks.require(conn()), his::db::DbError);
    EXPECT_FALSE(ran);
    // A refusal stores nothing of the save it guards.
    const int before = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoDoctor")).toInt();
    EXPECT_THROW(his::db::SaveChecked(conn(),
                                      {[](Connection& c) {
                                          if (ReadForCheck(c, QStringLiteral("SELECT DoctorID FROM build_file.tbCoDoctor "
                                                                             "WHERE DoctorID = '295'"))
                                                  .isEmpty())
                                              return;
                                          throw his::db::SaveRefused(QStringLiteral("refused"));
                                      }},
                                      [&] {
                                          conn().exec(QStringLiteral("DELETE FROM build_file.tbCoDoctor"));
                                      }),
                 his::db::SaveRefused);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoDoctor")).toInt(), before);
}

TEST_F(SaveChecksTest, WhatASaveCheckedIsHeldUntilTheSaveEnds)
{
    std::atomic<bool> changed{false};
    std::thread otherWorkstation;
    conn().transaction([&] {
        EXPECT_FALSE(linesOf(conn()).isEmpty());
        otherWorkstation = std::thread([&, setting = db().settingText()] {
            auto other = Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
            other->exec(QStringLiteral("UPDATE billing.tbBillCharges SET Description = 'CHANGED' WHERE ChargeSlip = 'C1005P' "
                                       "AND ItemID = '1014'"));
            changed = true;
        });
        QThread::msleep(500);
        EXPECT_FALSE(changed) << "the other workstation changed what this save checked before it ended";
    });
    if (otherWorkstation.joinable())
        otherWorkstation.join();
    EXPECT_TRUE(changed);
}

TEST_F(SaveChecksTest, AChangeTheSaveWaitedForIsSeenWithTheRowsItAdded)
{
    const QString before = conn().transaction([&] { return linesOf(conn()); });
    // A reversal: the lines held, and a line added beside them.
    testkit::HeldChange reversal(db().settingText(), [](Connection& other) {
        other.query(QStringLiteral("SELECT ChargeID FROM billing.tbBillCharges WHERE ChargeSlip = 'C1005P' AND ItemID = '1014'")
                    + other.dialect().forUpdate());
        other.exec(QStringLiteral(
            "INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, Description, "
            "Quantity, Amount, TransType, ChargeSlip, RequestNum, TransDate, UserID, RoomID, DoctorID, DoctorName, "
            "PostingDept, Source, ARCode, ReversalOf) "
            "SELECT 990001, HospNum, IdNum, PatientType, RevenueID, ItemID, Description, -Quantity, -Amount, 'C', "
            "ChargeSlip, RequestNum, TransDate, UserID, RoomID, DoctorID, DoctorName, PostingDept, Source, ARCode, "
            "ChargeID FROM billing.tbBillCharges WHERE ChargeSlip = 'C1005P' AND ItemID = '1014'"));
    });
    const QString seen = conn().transaction([&] { return linesOf(conn()); });
    EXPECT_EQ(reversal.committed().toStdString(), "");
    EXPECT_EQ(seen.toStdString(), (before + QStringLiteral(",990001")).toStdString());
}

} // namespace
