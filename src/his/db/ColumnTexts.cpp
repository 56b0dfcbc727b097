#include "his/db/ColumnTexts.h"

namespace his::db {

namespace {

QString make(std::string_view bytes, ColumnTexts::Encoding encoding)
{
    const auto size = qsizetype(bytes.size());
    return encoding == ColumnTexts::Encoding::Latin1 ? QString::fromLatin1(bytes.data(), size)
                                                     : QString::fromUtf8(bytes.data(), size);
}

} // namespace

QString ColumnTexts::text(std::string_view bytes, Encoding encoding)
{
    // The first rows are made as they come: a small result (a code's price,
    // a one-patient search) pays nothing for looking.
    constexpr size_t kMadeAtOnce = 64;
    if (!m_looking || ++m_read <= kMadeAtOnce)
        return make(bytes, encoding);
    if (const auto it = m_seen.find(bytes); it != m_seen.end()) {
        ++m_repeats;
        return it->second;
    }
    QString made = make(bytes, encoding);
    m_seen.emplace(std::string(bytes), made);
    // After a trial, a column of mostly new values is read as it comes; and
    // no column keeps more than a few thousand values.
    constexpr size_t kTrial = 32, kMost = 4096;
    if (m_seen.size() >= kMost || (m_seen.size() >= kTrial && m_repeats < m_seen.size())) {
        m_looking = false;
        m_seen = {};
    }
    return made;
}

} // namespace his::db
