#pragma once
// The department's reports that the main window's Report menu (and its
// Patient Ledger button) run, registered under their menu items' names.
namespace shared { class ReportHandlers; }

namespace admin {

// Every handler checks the user's report right before it prints.
void RegisterReportHandlers(shared::ReportHandlers& handlers);

} // namespace admin
