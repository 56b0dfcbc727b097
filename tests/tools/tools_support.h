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

// Runs a tool of the build in `folder` with `input` on its standard input
// (a pipe, as a script would give it).
ToolRun tool(const QString& name, const QStringList& args, const QString& folder, const QByteArray& input = {});
// The same as a user for whom permission bits count: as root, the user
// "nobody"; as anybody else, that user.
ToolRun toolAsAnotherUser(const QString& name, const QStringList& args, const QString& folder);

// Every file of a folder with a digest of its bytes, a line each.
std::string snapshot(const QString& folder);

// What a database holds, read without changing it: an SQLite folder's
// files (snapshot), or every table of a PostgreSQL database with a digest
// of its rows.
std::string contents(const QString& setting);

} // namespace toolstest
