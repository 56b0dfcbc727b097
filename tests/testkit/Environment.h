#pragma once
// Environment values a test sets for a scope, given back as they were (or
// unset again) when the scope ends, however it ends.
#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace testkit {

class Environment {
public:
    // Each value set; a null QString unsets it.
    Environment(std::initializer_list<std::pair<const char*, QString>> values);
    Environment(const char* name, const QString& value) : Environment({{name, value}}) {}
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment();

    // One more value set (or unset) within the scope, given back with the others.
    void set(const char* name, const QString& value);

private:
    // Each name's value before the scope, first set first.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_before;
};

} // namespace testkit
