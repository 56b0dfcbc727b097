#pragma once
// The texts of one column of a result being read. A value met before in the
// column shares that value's string: a report's thousands of rows of a few
// revenue names, item codes and prices then hold a few strings, made and
// later freed once. A column whose first values are mostly new (names,
// numbers) stops looking, and a small result never starts.
#include <QString>

#include <string>
#include <string_view>
#include <unordered_map>

namespace his::db {

class ColumnTexts {
public:
    enum class Encoding { Utf8, Latin1 };

    QString text(std::string_view bytes, Encoding encoding = Encoding::Utf8);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    bool m_looking = true;
    size_t m_read = 0;
    size_t m_repeats = 0;
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_seen;
};

} // namespace his::db
