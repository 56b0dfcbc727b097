/*
 * Runs the change on a thread of its own, in a transaction on a fresh connection, and reports back
 * through two promises. The first is set once the change is made or has failed, and the
 * constructor blocks on it. The second is set after the commit, and committed() reads it. Both
 * carry "" on success, else the exception's message.
 */
#include "testkit/HeldChange.h"
#include "his/dbsetting/ConnectionSetting.h"

#include <QThread>

namespace testkit {

HeldChange::HeldChange(const QString& setting, std::function<void(his::db::Connection&)> change, int holdMs)
{
    std::promise<QString> made;
    std::future<QString> madeFuture = made.get_future();
    std::promise<QString> done;
    m_done = done.get_future();
    m_thread = std::thread([setting, change = std::move(change), holdMs, made = std::move(made),
                            done = std::move(done)]() mutable {
        bool told = false;
        try {
            auto other = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
            other->transaction([&] {
                // If the transaction body ran a second time it would set `made` twice, which a
                // promise refuses; it throws instead.
                if (told)
                    throw his::db::DbError(QStringLiteral("the held change was run twice"));
                change(*other);
                made.set_value(QString());
                told = true;
                QThread::msleep(static_cast<unsigned long>(holdMs));
            });
            done.set_value(QString());
        } catch (const std::exception& e) {
            const QString why = QString::fromUtf8(e.what());
            // `made` is set only if the change had not already reported, since a promise takes a
            // single value.
            if (!told)
                made.set_value(why);
            done.set_value(why);
        }
    });
    const QString failed = madeFuture.get();
    // The thread has already set `done` and is finishing, so the join is short, and no unjoined
    // thread is left behind by the throw.
    if (!failed.isEmpty()) {
        m_thread.join();
        m_joined = true;
        throw his::db::DbError(QStringLiteral("The other workstation's change failed: ") + failed);
    }
}

QString HeldChange::committed()
{
    if (!m_joined) {
        m_thread.join();
        m_joined = true;
    }
    // A future gives its value once; after the first call valid() is false and the result is "".
    return m_done.valid() ? m_done.get() : QString();
}

HeldChange::~HeldChange()
{
    if (!m_joined)
        m_thread.join();
}

} // namespace testkit
