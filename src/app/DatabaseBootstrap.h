#pragma once
// Opens the hospital database the program is set to use. The embedded
// database in the user's data folder is created with demo data on first
// start; any database is brought to the program's schema version.
#include "his/db/Connection.h"

#include <memory>

namespace app {

struct OpenedDatabase {
    std::unique_ptr<his::db::Connection> connection;
    bool createdWithDemo = false;
};

// Throws his::db::DbError with a message that names the setting.
OpenedDatabase OpenHospitalDatabase(const his::db::ConnectionSetting& setting);

} // namespace app
