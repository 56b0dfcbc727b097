#pragma once
// Running the tools of this build in a test, and telling what a run left
// behind in a database.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

namespace toolstest {

struct ToolRun {
    int status = -1;
    QString out, err;
};

// Who a tool runs as: the test's user, or (when the test runs as root) the
// user "nobody", for whom permission bits count.
enum class RunAs { ThisUser, AnotherUser };

// Runs a tool of the build in `folder` with `input` on its standard input
// (a pipe, as a script would give it).
ToolRun tool(const QString& name, const QStringList& args, const QString& folder, const QByteArray& input = {},
             RunAs user = RunAs::ThisUser);

// Every file of a folder with a digest of its bytes, a line each.
std::string snapshot(const QString& folder);

// What a database holds, read without changing it: an SQLite folder's
// files (snapshot), or a PostgreSQL database's schemas (public, which every
// database has, aside) and every table with a digest of its rows.
std::string contents(const QString& setting);

} // namespace toolstest
