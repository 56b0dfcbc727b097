#pragma once
// Where the demo builder keeps what it has planned while a hospital is
// built (patients, encounters, charge slips and their lines, audit events).
// A large hospital plans tens of millions of rows that later parts read back
// in any order, so the plans live in unnamed work files beside the build
// (fixed-size records, read and rewritten by index), and only a bounded
// window of them is held in memory: the builder's memory stays the same at
// any size. The files vanish when the build ends, however it ends.
#include "his/db/Decimal.h"
#include "his/dberror/DbError.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <deque>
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
// A number written in `width` digits, leading zeros added, as the builder
// numbers its keys ("0001234").
QString pad(long long n, int width);

// ---- the plans ----

// A room an admission is planned in.
struct Room {
    QString id, station;
    QChar cls;
    bool icu = false;
};

// ---- patients and their admissions, visits and walk-in registrations ----
struct Patient {
    QString hospNum, last, first, middle; // middle may be Null
    QChar sex;
    QDate birth;
    QString civilStatus, street, barangay, town;
    QDateTime registered;
    bool walkIn = false;
    QString name() const; // "LAST, FIRST MIDDLE"
};

enum class Kind { Admission, Visit, WalkIn };

struct Encounter {
    int patient = -1;
    Kind kind = Kind::Admission;
    QString idNum;
    QDateTime admitted, discharged, billed; // invalid = not set
    const Room* room = nullptr;             // admissions
    QString account;                        // company, or the hospital number (personal)
    bool hmo = false, personal = false, er = false, cashBasis = false, phic = false;
    int lateCharges = 1;                    // -1 = Null
    QString doctor, diagnosis;              // diagnosis: Null none, "00" others
    QString precautions;

    bool isOpen() const { return !discharged.isValid() && !billed.isValid(); }
    QString patientType() const { return kind == Kind::Admission ? QStringLiteral("I") : QStringLiteral("O"); }
    QString roomId() const { return room ? room->id : QStringLiteral("OPD"); }
    // The last moment the account takes ordinary charges.
    QDateTime chargeableUntil(const QDateTime& now) const;
};

// ---- postings ----
struct ChargeLine {
    int slip = -1;
    QString requestNum; // "PT" + Labnum
    QString revenue;    // PT, MD, CS, PH
    QString item, description;
    int exam = -1, stock = -1; // index into the catalogue, -1 for a fee
    Quantity quantity;
    Money amount;
    QString resultStatus; // '', X, W, R
    QString result;       // '' or W (modalities complete)
    QDateTime resultDate;
    QDateTime cancelledAt; // set: a reversal follows the charge
    QString cancelledBy;
};

struct ChargeSlipPlan {
    QString number;
    int encounter = -1;
    QDateTime at;
    QString user;
    QString source; // D, R, L, P
    QString therapist, referringDoctor, doctor;
    std::vector<int> lines;
};

struct AuditEvent {
    QDateTime at;
    QString employee, remarks;
};

// ---- the stores of the plans, in work files ----
// Each store reads back what was put in it, field for field; a text whose
// form a store cannot keep (a key not of the builder's own numbering) ends
// the build rather than change.

class PatientStore {
public:
    explicit PatientStore(StringPool& pool) : m_pool(pool) {}
    size_t size() const { return size_t(m_file.size()); }
    void push_back(const Patient& p);
    const Patient operator[](size_t i) const;

private:
    struct Record {
        qint64 hospNum, birth, registered;
        qint32 last, first, middle, civilStatus, street, barangay, town;
        char16_t sex;
        bool walkIn;
    };
    StringPool& m_pool;
    RecordFile<Record> m_file;
};

// Encounters are planned a few at a time: the newest wait in memory, where
// the patient part still sets their state, until it stores them.
class EncounterStore {
public:
    EncounterStore(StringPool& pool, const PatientStore& patients, const std::vector<Room>& rooms)
        : m_pool(pool), m_patients(patients), m_rooms(rooms)
    {
    }
    size_t size() const { return size_t(m_file.size()) + m_pending.size(); }
    Encounter& push_back(const Encounter& e);
    // An encounter not yet stored, to change.
    Encounter& pending(size_t i);
    size_t firstPending() const { return size_t(m_file.size()); }
    // Stores the waiting encounters.
    void store();
    const Encounter operator[](size_t i) const;

private:
    struct Record {
        qint64 number, admitted, discharged, billed;
        qint32 patient, account, doctor, diagnosis, precautions;
        qint16 room;
        qint8 kind, lateCharges;
        quint8 flags;
    };
    StringPool& m_pool;
    const PatientStore& m_patients;
    const std::vector<Room>& m_rooms;
    RecordFile<Record> m_file;
    std::deque<Encounter> m_pending;
};

class SlipStore {
public:
    explicit SlipStore(StringPool& pool) : m_pool(pool) {}
    size_t size() const { return size_t(m_file.size()); }
    void push_back(const ChargeSlipPlan& s);
    // Line `line` joins slip `slip`: a slip's lines follow one another.
    void addLine(size_t slip, int line);
    const ChargeSlipPlan operator[](size_t i) const;

private:
    struct Record {
        char number[16];
        qint64 at;
        qint32 encounter, user, source, therapist, referringDoctor, doctor, firstLine, lineCount;
    };
    StringPool& m_pool;
    RecordFile<Record> m_file;
};

class LineStore {
public:
    explicit LineStore(StringPool& pool) : m_pool(pool) {}
    size_t size() const { return size_t(m_file.size()); }
    bool empty() const { return m_file.empty(); }
    void push_back(const ChargeLine& l);
    void set(size_t i, const ChargeLine& l) { m_file.set(qint64(i), record(l)); }
    const ChargeLine operator[](size_t i) const;

private:
    struct Record {
        qint64 requestNum, quantity, amount, resultDate, cancelledAt;
        qint32 slip, revenue, item, description, resultStatus, result, cancelledBy;
        qint16 exam, stock;
    };
    Record record(const ChargeLine& l);
    StringPool& m_pool;
    RecordFile<Record> m_file;
};

// The audit trail's events, sorted by time before they are written.
class AuditStore {
public:
    explicit AuditStore(StringPool& pool) : m_pool(pool) {}
    size_t size() const { return size_t(m_file.size()); }
    void push_back(const AuditEvent& a);
    const AuditEvent operator[](size_t i) const;
    void sortByTime(qint64 batch);

private:
    struct Record {
        qint64 at;
        TextFile::Place remarks;
        qint32 employee;
    };
    StringPool& m_pool;
    RecordFile<Record> m_file;
    TextFile m_texts;
};

} // namespace his::db::demo::detail
