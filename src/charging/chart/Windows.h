#pragma once
// The chart window, its precautions entry and the ward request lists.
namespace shared { class WindowRegistry; }
namespace charging::chart {
void RegisterWindows(shared::WindowRegistry& registry);
} // namespace charging::chart
