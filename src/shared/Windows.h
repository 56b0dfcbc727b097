#pragma once
// The shared services' windows: the code pickers, the validation and
// password gates, the report date prompt and viewer, the progress history.
namespace shared {
class WindowRegistry;
void RegisterWindows(WindowRegistry& registry);
} // namespace shared
