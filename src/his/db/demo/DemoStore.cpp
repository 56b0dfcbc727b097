#include "his/db/demo/DemoStore.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace his::db::demo::detail {

WorkFile::WorkFile(size_t recordSize, qint64 blockRecords)
    : m_size(recordSize), m_block(std::max<qint64>(1, blockRecords))
{
    // An unnamed file in the temporary folder (TMPDIR): gone when closed.
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        QByteArray pattern = folder + "/rehabmed-demo-XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd >= 0)
            ::unlink(pattern.constData());
    }
    if (m_fd < 0)
        fail("create");
}

WorkFile::~WorkFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void WorkFile::fail(const char* what) const
{
    throw DbError(QStringLiteral("The demo builder could not %1 its work file in %2: %3")
                      .arg(QString::fromLatin1(what), QDir::tempPath(), QString::fromLocal8Bit(std::strerror(errno))));
}

void WorkFile::pread(qint64 offset, qint64 bytes, void* out) const
{
    char* p = static_cast<char*>(out);
    while (bytes > 0) {
        const ssize_t got = ::pread(m_fd, p, size_t(bytes), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            fail("read");
        p += got;
        offset += got;
        bytes -= got;
    }
}

void WorkFile::pwrite(qint64 offset, qint64 bytes, const void* in)
{
    const char* p = static_cast<const char*>(in);
    while (bytes > 0) {
        const ssize_t put = ::pwrite(m_fd, p, size_t(bytes), off_t(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            fail("write");
        p += put;
        offset += put;
        bytes -= put;
    }
}

void WorkFile::flushTail()
{
    if (m_count == m_tailFirst)
        return;
    pwrite(m_tailFirst * qint64(m_size), (m_count - m_tailFirst) * qint64(m_size), m_tail.data());
    m_tailFirst = m_count;
    m_tail.clear();
}

void WorkFile::append(const void* record)
{
    const auto* p = static_cast<const char*>(record);
    m_tail.insert(m_tail.end(), p, p + m_size);
    ++m_count;
    if (m_count - m_tailFirst >= m_block)
        flushTail();
}

void WorkFile::read(qint64 i, void* record) const
{
    if (i < 0 || i >= m_count)
        throw DbError(QStringLiteral("demo: record %1 of %2 read").arg(i).arg(m_count));
    if (i >= m_tailFirst) {
        std::memcpy(record, m_tail.data() + size_t(i - m_tailFirst) * m_size, m_size);
        return;
    }
    if (i < m_cacheFirst || i >= m_cacheFirst + m_cacheCount) {
        // A page's worth: reading in order costs a call per page, reading at random not much more than the record.
        const qint64 page = std::max<qint64>(1, 4096 / qint64(m_size));
        m_cacheFirst = i - i % page;
        m_cacheCount = std::min(page, m_tailFirst - m_cacheFirst);
        m_cache.resize(size_t(m_cacheCount) * m_size);
        pread(m_cacheFirst * qint64(m_size), m_cacheCount * qint64(m_size), m_cache.data());
    }
    std::memcpy(record, m_cache.data() + size_t(i - m_cacheFirst) * m_size, m_size);
}

void WorkFile::write(qint64 i, const void* record)
{
    if (i < 0 || i >= m_count)
        throw DbError(QStringLiteral("demo: record %1 of %2 written").arg(i).arg(m_count));
    if (i >= m_tailFirst) {
        std::memcpy(m_tail.data() + size_t(i - m_tailFirst) * m_size, record, m_size);
        return;
    }
    if (i >= m_cacheFirst && i < m_cacheFirst + m_cacheCount)
        std::memcpy(m_cache.data() + size_t(i - m_cacheFirst) * m_size, record, m_size);
    pwrite(i * qint64(m_size), qint64(m_size), record);
}

void WorkFile::readRange(qint64 first, qint64 n, void* out) const
{
    if (n <= 0)
        return;
    if (first < 0 || first + n > m_count)
        throw DbError(QStringLiteral("demo: records %1 to %2 of %3 read").arg(first).arg(first + n).arg(m_count));
    char* p = static_cast<char*>(out);
    const qint64 fromFile = std::max<qint64>(0, std::min(first + n, m_tailFirst) - first);
    if (fromFile > 0)
        pread(first * qint64(m_size), fromFile * qint64(m_size), p);
    if (fromFile < n)
        std::memcpy(p + size_t(fromFile) * m_size, m_tail.data() + size_t(first + fromFile - m_tailFirst) * m_size,
                    size_t(n - fromFile) * m_size);
}

void WorkFile::clear()
{
    m_count = m_tailFirst = 0;
    m_tail.clear();
    m_cacheFirst = m_cacheCount = 0;
    m_cache.clear();
    if (::ftruncate(m_fd, 0) != 0)
        fail("empty");
}

TextFile::Place TextFile::append(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const Place p{m_bytes.size(), qint32(bytes.size())};
    for (const char c : bytes)
        m_bytes.push_back(c);
    return p;
}

QString TextFile::read(Place p) const
{
    QByteArray bytes(p.length, Qt::Uninitialized);
    m_bytes.readRange(p.offset, p.length, bytes.data());
    return QString::fromUtf8(bytes);
}

qint64 toSeconds(const QDateTime& t)
{
    if (!t.isValid())
        return kNoMoment;
    if (t.timeSpec() != Qt::UTC || t.time().msec() != 0)
        throw DbError(QStringLiteral("demo: the moment %1 is not whole seconds of UTC").arg(t.toString(Qt::ISODateWithMs)));
    return t.toSecsSinceEpoch();
}

QDateTime fromSeconds(qint64 s) { return s == kNoMoment ? QDateTime() : QDateTime::fromSecsSinceEpoch(s, Qt::UTC); }

} // namespace his::db::demo::detail
