#pragma once
// What a save depends on besides the record it writes, checked inside the
// save's own transaction: the doctor a code names in the build file, the PT
// diagnosis a code names, the charge a note or a result is written on still
// posted, the admission a clearance is for still on the ward. A check read
// in a statement of its own before the save begins can be changed by another
// workstation before the save lands; read inside the save, it is what the
// save lands on.
//
// The one rule: every such check is a SaveCheck, run by SaveChecks::require
// inside the save's transaction before the save writes, and it reads only
// through ReadForCheck. That read holds the rows it finds until the save
// ends (FOR SHARE on PostgreSQL: another save may read them, none may change
// or remove them; an SQLite save holds the write lock on every file from its
// BEGIN), then reads them again in a statement of its own, so that what
// another save committed while the lock was waited for (a reversal line
// added beside a charge, a doctor removed) is seen. A check that fails
// throws SaveRefused, in words that name what changed and where: the
// transaction rolls back, nothing is stored, and the window shows the words
// as they are.
//
//   his::db::SaveChecks checks{shared::DoctorSaveCheck(part, shown)};
//   his::db::SaveChecked(conn, checks, [&] { return PostCharges(conn, in); });
#include "his/db/Connection.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace his::db {

// A save refused by one of its checks; its message is the refusal's words.
class SaveRefused : public DbError {
public:
    explicit SaveRefused(const QString& words) : DbError(words) {}
};

// The rows of one table a check depends on, read by `select` (one SELECT of
// one table, without aggregates, DISTINCT or joins: the rows it gives are
// the rows held) with its values, inside the save's transaction (a DbError
// outside one: such a check would guard nothing).
RowSet ReadForCheck(Connection& conn, const QString& select, const QVariantList& values = {});

// One check of a save: reads through ReadForCheck and throws SaveRefused (or
// a refusal of the window's own kind derived from it) when the save may not
// go on.
using SaveCheck = std::function<void(Connection& conn)>;

class SaveChecks {
public:
    SaveChecks() = default;
    SaveChecks(std::initializer_list<SaveCheck> checks) : m_checks(checks) {}
    SaveChecks& add(SaveCheck check);
    SaveChecks& add(const SaveChecks& more);
    bool empty() const { return m_checks.empty(); }
    // Runs every check, in the order added, inside the save's open
    // transaction; the first refusal passes to the caller.
    void require(Connection& conn) const;

private:
    std::vector<SaveCheck> m_checks;
};

// Runs save() in one transaction (the caller's, when it has one) after
// every check; a refusal stores nothing. Safe to run again as a transaction
// is (Connection::transaction): the checks are read again with it.
template <class F>
auto SaveChecked(Connection& conn, const SaveChecks& checks, F&& save) -> std::invoke_result_t<F&>
{
    return conn.transaction([&]() -> std::invoke_result_t<F&> {
        checks.require(conn);
        return save();
    });
}

} // namespace his::db
