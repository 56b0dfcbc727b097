#pragma once
// Another workstation's change, made inside a transaction it holds open
// while the test's own save runs into it, and committed a moment later. A
// save that reads what it depends on inside its own transaction waits for
// the change and then sees it (on SQLite its BEGIN waits for the other's
// write lock; on PostgreSQL its checks wait for the rows the other
// changed); a save that read it before would store over a state already
// gone.
#include "his/db/Connection.h"

#include <QString>
#include <functional>
#include <future>
#include <thread>

namespace testkit {

class HeldChange {
public:
    // Opens a connection of its own to the database of `setting`, begins a
    // transaction, makes the change and returns once it is made; the
    // transaction commits `holdMs` later.
    HeldChange(const QString& setting, std::function<void(his::db::Connection&)> change, int holdMs = 1000);
    // Waits for the commit.
    ~HeldChange();
    HeldChange(const HeldChange&) = delete;
    HeldChange& operator=(const HeldChange&) = delete;
    // Waits for the commit; "" once committed, else why it failed.
    QString committed();

private:
    std::thread m_thread;
    std::future<QString> m_done;
    bool m_joined = false;
};

} // namespace testkit
