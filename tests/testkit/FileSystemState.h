#pragma once
// The state of files and folders as a test sees it, and running as a user
// for whom permission bits count (the tests run as root, who may read and
// open anything).
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace testkit {

// Every entry under a folder (the folder itself as ""), each as what it is:
// "folder 0755", "file 0600 <bytes>", "link -> target", "character device
// 1,3 0644", "named pipe 0644". Nothing is opened but regular files, and no
// link is followed, so a device or a pipe is listed, never read.
using Listing = std::map<QString, QByteArray>;
Listing ListFiles(const QString& root);
// The listing as lines, for a failure message.
std::string Shown(const Listing& listing);

// While it lives the process acts as the user "nobody" (uid and gid 65534)
// when it runs as root; as anybody else it stays who it is. File-system
// checks then judge the permission bits as for an ordinary user.
class AsAnotherUser {
public:
    AsAnotherUser();
    ~AsAnotherUser();
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
    bool m_switched = false;
};
// Gives the folder, and all it holds, to the user AsAnotherUser acts as
// (when running as root), so that its owner's bits are the ones that count.
void GiveToAnotherUser(const QString& folder);

// Frees whatever waits to open one of these named pipes, when it has waited
// `seconds`: a wait that would last for ever ends with end of file, and
// fired() tells the test that it happened.
class PipeWatch {
public:
    PipeWatch(QStringList pipes, int seconds);
    ~PipeWatch();
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    bool fired() const { return m_fired; }

private:
    QStringList m_pipes;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

} // namespace testkit
