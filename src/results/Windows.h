#pragma once
// Therapy results and records: rehab notes, result lists, medical certificates, discharge notices and clearance, the check-box result forms and treatment sheets.
namespace shared { class WindowRegistry; }
namespace results {
void RegisterWindows(shared::WindowRegistry& registry);
} // namespace results
