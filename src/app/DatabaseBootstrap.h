#pragma once
// Opens the hospital database the program is set to use, before the login.
// Only the default folder (the embedded database in the user's data folder)
// is ever made and filled with the demo hospital, on first start. A folder
// named by a setting must exist: empty, it is set up with the schema only;
// holding part of a database, or read-only, it is refused. An empty
// PostgreSQL database is set up with the schema only. A database made by a
// newer program is refused. Every refusal comes before any file or table is
// made or changed. A database folder, or a file of it, that other users may
// read is reported on stderr at each start and keeps its mode. Any database
// is then brought to the program's version.
#include "his/db/Connection.h"

#include <memory>

namespace app {

struct OpenedDatabase {
    std::unique_ptr<his::db::Connection> connection;
    bool createdWithDemo = false;
    bool createdEmpty = false;
};

// Throws his::db::DbError with a message that names the setting and what is
// wrong.
OpenedDatabase OpenHospitalDatabase(const his::db::ConnectionSetting& setting);

} // namespace app
