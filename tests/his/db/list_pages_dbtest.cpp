// A list read a page at a time (his/db/ListPages.h), on both engines: over
// generated rows with many ties in every term of the order, each way of
// sorting and each size of page gives every row of the whole list, in its
// order, once; a limit holds across pages; and a row that leaves the list
// between pages is not read, while none is read twice.
#include "his/db/ListPages.h"
#include "his/db/procedures/clinical_area/UserLogs.h"
#include "testkit/TestDatabase.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

using namespace his::db;
namespace ca = his::db::clinical_area;

namespace {

struct Entry {
    int id;
    QString employee;  // unique to the row: how a test knows it in the list
    QString at;        // a time to the microsecond, as the engine keeps it
    QString remark;
    // The time written out to the microsecond, for comparing.
    QString fullTime() const { return at.contains(u'.') ? at.leftJustified(26, u'0') : at + QStringLiteral(".000000"); }
};

class ListPages : public testkit::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_AuditTrail"));
        // Few times and few remarks among many rows: ties everywhere. Times
        // a microsecond apart, and remarks that differ past their common
        // start or only in a letter outside ASCII.
        const QStringList times = {QStringLiteral("2026-12-14 08:00:00"), QStringLiteral("2026-12-14 08:00:00.000001"),
                                   QStringLiteral("2026-12-14 08:00:00.000002"), QStringLiteral("2026-12-14 09:30:00"),
                                   QStringLiteral("2026-12-14 23:59:59.999998")};
        const QStringList remarks = {QStringLiteral("Save Charges"), QStringLiteral("Save Charges for 0000022"),
                                     QStringLiteral("Reprint"), QStringLiteral("Résumé"), QStringLiteral("Rz")};
        QRandomGenerator random(20261214);
        conn().transaction([&] {
            for (int i = 0; i < 300; ++i)
                add({700000 + int(random.bounded(1000u)) * 1000 + i, QStringLiteral("E%1").arg(i),
                     times[int(random.bounded(quint32(times.size())))],
                     remarks[int(random.bounded(quint32(remarks.size())))]});
        });
    }
    void add(const Entry& e)
    {
        conn().exec(QStringLiteral("INSERT INTO clinical_area.tbPT_AuditTrail (AuditID, TRANSDATE, DeptCode, "
                                   "EmployeeID, Remarks) VALUES (?, ?, 'PT', ?, ?)"),
                    {e.id, e.at, e.employee, e.remark});
        entries.push_back(e);
    }

    ListStatement trail(ca::AuditSort sort)
    {
        return ca::AuditRows(conn(), QDate(2026, 12, 14), QDate(2026, 12, 14), QStringLiteral("PT"), QString(), sort);
    }
    static QStringList employees(const platform::RowSet& rows)
    {
        QStringList out;
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.text(r, QStringLiteral("EmployeeID"));
        return out;
    }
    // Every row, read in pages of `pageRows`.
    static QStringList readInPages(platform::RowSource& source, int pageRows, int* pages = nullptr)
    {
        QStringList out;
        int read = 0;
        while (!source.atEnd() && read <= 1000) {
            const platform::RowSet page = source.next(pageRows);
            EXPECT_LE(page.rowCount(), pageRows);
            out << employees(page);
            ++read;
        }
        if (pages)
            *pages = read;
        return out;
    }

    std::vector<Entry> entries;
};

} // namespace

TEST_F(ListPages, EveryWayOfSortingReadInPagesOfAnySizeIsTheWholeListInItsOrderOnce)
{
    using By = ca::AuditSort::By;
    const struct {
        const char* what;
        ca::AuditSort sort;
    } sorts[] = {
        {"oldest first", {By::Date, false}},
        {"newest first", {By::Date, true}},
        {"by remark", {By::Remarks, false}},
        {"by remark, the other way", {By::Remarks, true}},
    };
    for (const auto& s : sorts) {
        SCOPED_TRACE(s.what);
        // The order asked for, worked out here: by date and then the row,
        // either way; by remark (in code-point order, either way), then
        // oldest first.
        std::vector<Entry> sorted = entries;
        std::sort(sorted.begin(), sorted.end(), [&](const Entry& a, const Entry& b) {
            if (s.sort.by == By::Date)
                return s.sort.descending ? std::tuple(b.fullTime(), b.id) < std::tuple(a.fullTime(), a.id)
                                         : std::tuple(a.fullTime(), a.id) < std::tuple(b.fullTime(), b.id);
            if (a.remark != b.remark)
                return s.sort.descending ? b.remark.toUtf8() < a.remark.toUtf8() : a.remark.toUtf8() < b.remark.toUtf8();
            return std::tuple(a.fullTime(), a.id) < std::tuple(b.fullTime(), b.id);
        });
        QStringList expected;
        for (const Entry& e : sorted)
            expected << e.employee;

        const ListStatement list = trail(s.sort);
        EXPECT_EQ(employees(ReadWhole(conn(), list)), expected);
        for (const int pageRows : {1, 2, 7, 64, 299, 300, 301}) {
            SCOPED_TRACE(testing::Message() << "pages of " << pageRows);
            auto source = ReadAsShown(conn(), list);
            int pages = 0;
            EXPECT_EQ(readInPages(*source, pageRows, &pages), expected);
            EXPECT_LE(pages, int(entries.size()) / pageRows + 1);
        }
    }
}

TEST_F(ListPages, ALimitHoldsAcrossPages)
{
    const QStringList whole = employees(ReadWhole(conn(), trail({})));
    for (const int limit : {1, 63, 64, 65, 299, 1000}) {
        SCOPED_TRACE(testing::Message() << "at most " << limit);
        ListStatement list = trail({});
        list.limit = limit;
        auto source = ReadAsShown(conn(), list);
        EXPECT_EQ(readInPages(*source, 64), whole.mid(0, limit));
    }
}

TEST_F(ListPages, ARowThatLeavesTheListBetweenPagesIsNotReadAndNoneIsReadTwice)
{
    const ListStatement list = trail({});
    const QStringList before = employees(ReadWhole(conn(), list));
    auto source = ReadAsShown(conn(), list);
    QStringList read = employees(source->next(50));
    // One row already read and one not yet read leave the list; one joins
    // it among the rows not yet read.
    conn().exec(QStringLiteral("DELETE FROM clinical_area.tbPT_AuditTrail WHERE EmployeeID IN (?, ?)"),
                {before[10], before[120]});
    add({699999, QStringLiteral("NEW"), QStringLiteral("2026-12-14 23:59:59.999999"), QStringLiteral("Rz")});
    read << readInPages(*source, 50);

    QStringList expected = before.mid(0, 50);
    const QStringList after = employees(ReadWhole(conn(), list));
    expected << after.mid(after.indexOf(before[49]) + 1);
    EXPECT_EQ(read, expected);
    EXPECT_FALSE(read.contains(before[120]));
    EXPECT_TRUE(read.contains(QStringLiteral("NEW")));
    EXPECT_EQ(read.removeDuplicates(), 0);
}
