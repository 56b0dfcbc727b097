#pragma once
// Runs a window's database work on the program's connection. A failure (a
// refusal or a database error) is shown to the user and answers false, so the
// window stays as it was; nothing ends the program. A save's check that
// refused it (his/db/SaveChecks.h) is told in its own words.
#include <functional>

namespace his::db { class Connection; }

namespace results {

bool WithConnection(const std::function<void(his::db::Connection&)>& work);

} // namespace results
