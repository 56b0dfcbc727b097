/*
 * Sets environment values with Qt's qputenv and qunsetenv, and records for each name the value it
 * held before its first change, so the destructor can put that value back or unset the name again.
 */
#include "testkit/Environment.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace testkit {

Environment::Environment(std::initializer_list<std::pair<const char*, QString>> values)
{
    for (const auto& [name, value] : values)
        set(name, value);
}

Environment::~Environment()
{
    for (auto it = m_before.rbegin(); it != m_before.rend(); ++it) {
        if (it->second)
            qputenv(it->first, *it->second);
        else
            qunsetenv(it->first);
    }
}

void Environment::set(const char* name, const QString& value)
{
    // A name already recorded keeps its earliest value: after set("A", "1") and then set("A",
    // "2"), the destructor still restores what A held before the scope.
    const bool kept = std::any_of(m_before.begin(), m_before.end(),
                                  [&](const auto& before) { return std::strcmp(before.first, name) == 0; });
    if (!kept)
        m_before.push_back({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

} // namespace testkit
