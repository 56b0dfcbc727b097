#pragma once
// Fills a registry with every window of the program: the shell's own and,
// through each subsystem's RegisterWindows, the subsystems'.
namespace shared { class WindowRegistry; }
namespace app {
void RegisterWindows(shared::WindowRegistry& registry);
} // namespace app
