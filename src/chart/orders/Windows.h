#pragma once
// Orders to other departments: the order-entry dialog, the exam search, the remarks and the other departments' pick lists.
namespace shared { class WindowRegistry; }
namespace chart::orders {
void RegisterWindows(shared::WindowRegistry& registry);
} // namespace chart::orders
