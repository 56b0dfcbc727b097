#pragma once
// Department reports and administration: the procedure chooser, user rights, the program-access catalogue, the audit-trail and user-log viewers, the build files.
namespace shared { class WindowRegistry; }
namespace admin {
void RegisterWindows(shared::WindowRegistry& registry);
} // namespace admin
