#pragma once
// Cash assessment and cash patients: assessment entry and status, the cash and walk-in pick lists, registration, cash communications.
namespace shared { class WindowRegistry; }
namespace cash {
void RegisterWindows(shared::WindowRegistry& registry);
} // namespace cash
