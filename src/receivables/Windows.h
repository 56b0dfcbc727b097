#pragma once
// Receivables, charge lists and reprints, and the older post-charges window.
namespace shared { class WindowRegistry; }
namespace receivables {
void RegisterWindows(shared::WindowRegistry& registry);
} // namespace receivables
