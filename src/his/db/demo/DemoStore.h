#pragma once
// Where the demo builder keeps what it has planned while a hospital is
// built. A large hospital plans tens of millions of rows that later parts
// read back in any order, so the plans live in unnamed work files beside the
// build (fixed-size records, read and rewritten by index), and only a
// bounded window of them is held in memory: the builder's memory stays the
// same at any size. The files vanish when the build ends, however it ends.
#include "his/db/error/DbError.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <limits>
#include <queue>
#include <type_traits>
#include <vector>

namespace his::db::demo::detail {

// Records of one size in a work file. The newest records wait in memory
// until a block of them is full; reads go through a one-page cache, so
// that reading in order costs one system call per page.
class WorkFile {
public:
    WorkFile(size_t recordSize, qint64 blockRecords);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    qint64 count() const { return m_count; }
    void append(const void* record);
    void read(qint64 i, void* record) const;
    void write(qint64 i, const void* record);
    // Records [first, first + n) into out, in one read.
    void readRange(qint64 first, qint64 n, void* out) const;
    void clear();

private:
    void flushTail();
    void pread(qint64 offset, qint64 bytes, void* out) const;
    void pwrite(qint64 offset, qint64 bytes, const void* in);
    [[noreturn]] void fail(const char* what) const;

    int m_fd = -1;
    size_t m_size;
    qint64 m_block;
    qint64 m_count = 0;
    qint64 m_tailFirst = 0;          // records [m_tailFirst, m_count) wait in m_tail
    std::vector<char> m_tail;
    mutable std::vector<char> m_cache; // records [m_cacheFirst, m_cacheFirst + m_cacheCount)
    mutable qint64 m_cacheFirst = 0, m_cacheCount = 0;
};

// A work file of plain records, used like a vector that cannot hand out
// references: read a record, change it, put it back.
template <class T>
class RecordFile {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit RecordFile(qint64 blockRecords = 4096) : m_file(sizeof(T), blockRecords) {}
    qint64 size() const { return m_file.count(); }
    bool empty() const { return m_file.count() == 0; }
    void push_back(const T& r) { m_file.append(&r); }
    T get(qint64 i) const
    {
        T r;
        m_file.read(i, &r);
        return r;
    }
    const T operator[](qint64 i) const { return get(i); }
    void set(qint64 i, const T& r) { m_file.write(i, &r); }
    void readRange(qint64 first, qint64 n, T* out) const { m_file.readRange(first, n, out); }
    void clear() { m_file.clear(); }

private:
    WorkFile m_file;
};

// Sorts a record file as std::stable_sort would, holding at most `batch`
// records in memory: sorted runs of `batch` records, then merged (on equal
// keys the earlier run first, so the order of equals is kept).
template <class T, class Less>
void SortRecords(RecordFile<T>& file, Less less, qint64 batch)
{
    const qint64 n = file.size();
    batch = std::max<qint64>(1, batch);
    std::vector<T> chunk;
    if (n <= batch) {
        chunk.resize(size_t(n));
        file.readRange(0, n, chunk.data());
        std::stable_sort(chunk.begin(), chunk.end(), less);
        file.clear();
        for (const T& r : chunk)
            file.push_back(r);
        return;
    }
    RecordFile<T> runs;
    for (qint64 first = 0; first < n; first += batch) {
        const qint64 k = std::min(batch, n - first);
        chunk.resize(size_t(k));
        file.readRange(first, k, chunk.data());
        std::stable_sort(chunk.begin(), chunk.end(), less);
        for (const T& r : chunk)
            runs.push_back(r);
    }
    chunk.clear();
    chunk.shrink_to_fit();
    struct Run {
        qint64 next, end;
        std::vector<T> buffer;
        size_t at = 0;
    };
    const qint64 runCount = (n + batch - 1) / batch;
    // Each run reads ahead a share of one batch (at least one record).
    const qint64 readAhead = std::max<qint64>(1, batch / runCount);
    std::vector<Run> open;
    open.reserve(size_t(runCount));
    auto refill = [&](Run& r) {
        const qint64 k = std::min(readAhead, r.end - r.next);
        r.buffer.resize(size_t(k));
        runs.readRange(r.next, k, r.buffer.data());
        r.next += k;
        r.at = 0;
        return k > 0;
    };
    for (qint64 first = 0; first < n; first += batch) {
        open.push_back({first, std::min(n, first + batch), {}, 0});
        refill(open.back());
    }
    auto later = [&](size_t a, size_t b) {
        const T& x = open[a].buffer[open[a].at];
        const T& y = open[b].buffer[open[b].at];
        if (less(y, x))
            return true;
        return !less(x, y) && a > b;
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heads(later);
    for (size_t i = 0; i < open.size(); ++i)
        heads.push(i);
    file.clear();
    while (!heads.empty()) {
        const size_t i = heads.top();
        heads.pop();
        Run& r = open[i];
        file.push_back(r.buffer[r.at]);
        if (++r.at < r.buffer.size() || refill(r))
            heads.push(i);
    }
}

// Texts of a bounded set (names, codes, descriptions) by a small number;
// -1 is the Null text.
class StringPool {
public:
    qint32 id(const QString& s)
    {
        if (s.isNull())
            return -1;
        const auto it = m_ids.constFind(s);
        if (it != m_ids.constEnd())
            return *it;
        m_texts << s;
        m_ids.insert(s, qint32(m_texts.size() - 1));
        return qint32(m_texts.size() - 1);
    }
    QString text(qint32 id) const { return id < 0 ? QString() : m_texts[id]; }

private:
    QHash<QString, qint32> m_ids;
    QStringList m_texts;
};

// Texts of any length in a work file: append one, read it back by where it went.
class TextFile {
public:
    struct Place {
        qint64 offset;
        qint32 length;
    };
    Place append(const QString& text);
    QString read(Place p) const;

private:
    RecordFile<char> m_bytes{65536};
};

// A moment as whole seconds, kNoMoment for none (the builder's moments are whole seconds in UTC).
inline constexpr qint64 kNoMoment = std::numeric_limits<qint64>::min();
qint64 toSeconds(const QDateTime& t);
QDateTime fromSeconds(qint64 s);

} // namespace his::db::demo::detail
