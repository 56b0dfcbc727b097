/*
 * Keeps the demo builder's plans on disk rather than in memory. WorkFile holds fixed-size records
 * in an unnamed temporary file: the newest records wait in an in-memory tail until a block fills,
 * and older ones are read back through a one-page cache. TextFile appends UTF-8 text to a byte
 * file and returns where it went. Each store turns a plan into a packed Record (keys to their
 * number, moments to seconds, dates to Julian days, text to ids of its pool), and its operator[]
 * rebuilds the plan from that Record. Keys that are not in the builder's own numbering stop the
 * build with DbError.
 */
#include "his/db/demo/DemoStore.h"
#include "platform/data/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace his::db::demo::detail {

// A block holds at least one record, whatever blockRecords says.
WorkFile::WorkFile(size_t recordSize, qint64 blockRecords)
    : m_size(recordSize), m_block(std::max<qint64>(1, blockRecords))
{
    // An unnamed file in the temporary folder (TMPDIR): gone when closed.
    const QByteArray folder = QFile::encodeName(platform::data::TemporaryFolder());
    // O_TMPFILE creates a file with no name in the folder; where the system or filesystem refuses
    // it, a named file is made instead and unlinked at once, so either way it disappears when m_fd
    // is closed.
    m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        QByteArray pattern = folder + "/rehabmed-demo-XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd >= 0)
            ::unlink(pattern.constData());
    }
    // Reached only when both ways failed; errno still holds the last call's error for fail() to
    // report.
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
    // Reads errno at the time of the throw, so it must be called straight after the failing system
    // call.
    throw DbError(QStringLiteral("The demo builder could not %1 its work file in %2: %3")
                      .arg(QString::fromLatin1(what), platform::data::TemporaryFolder(), QString::fromLocal8Bit(std::strerror(errno))));
}

void WorkFile::pread(qint64 offset, qint64 bytes, void* out) const
{
    char* p = static_cast<char*>(out);
    // pread may return fewer bytes than asked, so it loops until all are read; a signal
    // interruption is retried, and end of file or an error throws.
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
    // Same loop as pread: short writes continue from where they stopped, and EINTR is retried.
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
    // Records [0, m_tailFirst) are in the file and [m_tailFirst, m_count) in m_tail. Flushing
    // writes the tail right after the file part; with 40-byte records, m_tailFirst 100 and m_count
    // 150, that is 2000 bytes at offset 4000.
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
    // With a block of 1000, the thousandth unflushed record sends the whole tail to the file.
    if (m_count - m_tailFirst >= m_block)
        flushTail();
}

void WorkFile::read(qint64 i, void* record) const
{
    if (i < 0 || i >= m_count)
        throw DbError(QStringLiteral("demo: record %1 of %2 read").arg(i).arg(m_count));
    // Records still in the tail are served from memory and never enter the cache.
    if (i >= m_tailFirst) {
        std::memcpy(record, m_tail.data() + size_t(i - m_tailFirst) * m_size, m_size);
        return;
    }
    // On a miss the page holding i is loaded. With 40-byte records a page is 102 records, so i =
    // 250 loads records 204 onward, cut short at m_tailFirst so the cache holds only records
    // already in the file.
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
    // The cached copy is updated as well, so a later read() of the same page sees the new record
    // instead of the old bytes.
    if (i >= m_cacheFirst && i < m_cacheFirst + m_cacheCount)
        std::memcpy(m_cache.data() + size_t(i - m_cacheFirst) * m_size, record, m_size);
    pwrite(i * qint64(m_size), qint64(m_size), record);
}

// Returns at once for an empty range. Otherwise the file part is read in one pread and the rest is
// copied from the tail: first 90, n 20, m_tailFirst 100 gives 10 records from the file and 10 from
// the start of the tail.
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
    // Resets both tail and cache before truncating, so no stale record can be served; a truncate
    // failure throws.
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
    // The offset is the byte count before this text, and the length is in UTF-8 bytes, not
    // characters.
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
    // An invalid moment is stored as kNoMoment. Only whole UTC seconds are accepted, so
    // fromSeconds gives back exactly the same QDateTime.
    if (!t.isValid())
        return kNoMoment;
    if (t.timeSpec() != Qt::UTC || t.time().msec() != 0)
        throw DbError(QStringLiteral("demo: the moment %1 is not whole seconds of UTC").arg(t.toString(Qt::ISODateWithMs)));
    return t.toSecsSinceEpoch();
}

QDateTime fromSeconds(qint64 s) { return s == kNoMoment ? QDateTime() : QDateTime::fromSecsSinceEpoch(s, Qt::UTC); }

// ---- the plans ----

QString pad(long long n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

QDateTime Encounter::chargeableUntil(const QDateTime& now) const
{
    // Billing ends charging first, then discharge; an open encounter is chargeable up to now.
    if (billed.isValid())
        return billed;
    if (discharged.isValid())
        return discharged;
    return now;
}

// ---- their stores ----

namespace {

// A key of the builder's numbering back from its text; the build stops when
// the text is not the number written the one way.
qint64 keyNumber(const QString& text, const QString& prefix, const QString& suffix, int width)
{
    // The number is parsed from between prefix and suffix, then rebuilt and compared, so only one
    // spelling passes. With prefix "W" and width 7, "W0001234" gives 1234, but "W1234" fails
    // because it is rebuilt as "W0001234". With width 0, "012B" fails because it is rebuilt as
    // "12B".
    bool ok = text.startsWith(prefix) && text.endsWith(suffix);
    const qint64 n = ok ? text.mid(prefix.size(), text.size() - prefix.size() - suffix.size()).toLongLong(&ok) : 0;
    if (!ok || prefix + (width > 0 ? pad(n, width) : QString::number(n)) + suffix != text)
        throw DbError(QStringLiteral("demo: the key %1 is not of the builder's numbering").arg(text));
    return n;
}

qint64 julianDay(const QDate& d) { return d.isValid() ? d.toJulianDay() : kNoMoment; }
QDate fromJulianDay(qint64 j) { return j == kNoMoment ? QDate() : QDate::fromJulianDay(j); }

const QString kB = QStringLiteral("B"), kW = QStringLiteral("W"), kPTPrefix = QStringLiteral("PT");

// Bits of Record::flags, so one byte carries all the encounter's yes/no fields.
enum EncounterFlag : quint8 { Hmo = 1, Personal = 2, Er = 4, CashBasis = 8, Phic = 16, AccountIsHospNum = 32 };

} // namespace

void PatientStore::push_back(const Patient& p)
{
    Record r{};
    // Hospital numbers must be exactly seven zero-padded digits, which operator[] rebuilds with
    // pad(…, 7).
    r.hospNum = keyNumber(p.hospNum, QString(), QString(), 7);
    r.birth = julianDay(p.birth);
    r.registered = toSeconds(p.registered);
    r.last = m_pool.id(p.last);
    r.first = m_pool.id(p.first);
    r.middle = m_pool.id(p.middle);
    r.civilStatus = m_pool.id(p.civilStatus);
    r.street = m_pool.id(p.street);
    r.barangay = m_pool.id(p.barangay);
    r.town = m_pool.id(p.town);
    // Sex is kept as its UTF-16 code unit and restored with QChar.
    r.sex = p.sex.unicode();
    r.walkIn = p.walkIn;
    m_file.push_back(r);
}

const Patient PatientStore::operator[](size_t i) const
{
    const Record r = m_file.get(qint64(i));
    Patient p;
    p.hospNum = pad(r.hospNum, 7);
    p.last = m_pool.text(r.last);
    p.first = m_pool.text(r.first);
    p.middle = m_pool.text(r.middle);
    p.sex = QChar(r.sex);
    p.birth = fromJulianDay(r.birth);
    p.civilStatus = m_pool.text(r.civilStatus);
    p.street = m_pool.text(r.street);
    p.barangay = m_pool.text(r.barangay);
    p.town = m_pool.text(r.town);
    p.registered = fromSeconds(r.registered);
    p.walkIn = r.walkIn;
    return p;
}

Encounter& EncounterStore::push_back(const Encounter& e)
{
    m_pending.push_back(e);
    return m_pending.back();
}

Encounter& EncounterStore::pending(size_t i)
{
    // i counts over every encounter, stored or not; only those after firstPending() can still be
    // changed.
    if (i < firstPending() || i >= size())
        throw DbError(QStringLiteral("demo: encounter %1 is already stored").arg(i));
    return m_pending[i - firstPending()];
}

void EncounterStore::store()
{
    // Packs every pending encounter into the file, in order, and then empties the pending list.
    for (const Encounter& e : m_pending) {
        Record r{};
        r.kind = qint8(e.kind);
        // The number's form depends on kind: a plain number for an admission, a number followed by
        // "B" for a visit, and otherwise "W" with seven digits.
        r.number = e.kind == Kind::Admission ? keyNumber(e.idNum, QString(), QString(), 0)
                   : e.kind == Kind::Visit   ? keyNumber(e.idNum, QString(), kB, 0)
                                             : keyNumber(e.idNum, kW, QString(), 7);
        r.admitted = toSeconds(e.admitted);
        r.discharged = toSeconds(e.discharged);
        r.billed = toSeconds(e.billed);
        r.patient = e.patient;
        // An account equal to the patient's own hospital number is kept as a flag, with -1 in
        // place of a pool id.
        const bool ownAccount = e.account == m_patients[size_t(e.patient)].hospNum;
        r.account = ownAccount ? -1 : m_pool.id(e.account);
        r.doctor = m_pool.id(e.doctor);
        r.diagnosis = m_pool.id(e.diagnosis);
        r.precautions = m_pool.id(e.precautions);
        r.room = -1;
        if (e.room) {
            // The room pointer is stored as its index in m_rooms; a pointer outside the list
            // throws. operator[] turns the index back into a pointer.
            r.room = qint16(e.room - m_rooms.data());
            if (r.room < 0 || size_t(r.room) >= m_rooms.size())
                throw DbError(QStringLiteral("demo: encounter %1 is in no room of the list").arg(e.idNum));
        }
        r.lateCharges = qint8(e.lateCharges);
        r.flags = quint8((e.hmo ? Hmo : 0) | (e.personal ? Personal : 0) | (e.er ? Er : 0) | (e.cashBasis ? CashBasis : 0) |
                         (e.phic ? Phic : 0) | (ownAccount ? AccountIsHospNum : 0));
        m_file.push_back(r);
    }
    m_pending.clear();
}

const Encounter EncounterStore::operator[](size_t i) const
{
    // Pending encounters are returned as they are, without packing.
    if (i >= firstPending())
        return m_pending.at(i - firstPending());
    const Record r = m_file.get(qint64(i));
    Encounter e;
    e.patient = r.patient;
    e.kind = Kind(r.kind);
    e.idNum = e.kind == Kind::Admission ? QString::number(r.number)
              : e.kind == Kind::Visit   ? QString::number(r.number) + kB
                                        : kW + pad(r.number, 7);
    e.admitted = fromSeconds(r.admitted);
    e.discharged = fromSeconds(r.discharged);
    e.billed = fromSeconds(r.billed);
    e.room = r.room < 0 ? nullptr : &m_rooms[size_t(r.room)];
    e.account = (r.flags & AccountIsHospNum) ? m_patients[size_t(r.patient)].hospNum : m_pool.text(r.account);
    e.hmo = r.flags & Hmo;
    e.personal = r.flags & Personal;
    e.er = r.flags & Er;
    e.cashBasis = r.flags & CashBasis;
    e.phic = r.flags & Phic;
    e.lateCharges = r.lateCharges;
    e.doctor = m_pool.text(r.doctor);
    e.diagnosis = m_pool.text(r.diagnosis);
    e.precautions = m_pool.text(r.precautions);
    return e;
}

void SlipStore::push_back(const ChargeSlipPlan& s)
{
    Record r{};
    const QByteArray number = s.number.toLatin1();
    // The number needs a terminating zero, so it must be shorter than the field. The Latin-1 round
    // trip rejects characters that Latin-1 cannot hold. The rest of r.number stays zero from
    // Record r{}, which lets fromLatin1 stop there.
    if (number.size() >= int(sizeof r.number) || QString::fromLatin1(number) != s.number)
        throw DbError(QStringLiteral("demo: the slip number %1 is too long").arg(s.number));
    std::memcpy(r.number, number.constData(), size_t(number.size()));
    r.at = toSeconds(s.at);
    r.encounter = s.encounter;
    r.user = m_pool.id(s.user);
    r.source = m_pool.id(s.source);
    r.therapist = m_pool.id(s.therapist);
    r.referringDoctor = m_pool.id(s.referringDoctor);
    r.doctor = m_pool.id(s.doctor);
    r.firstLine = 0;
    r.lineCount = 0;
    m_file.push_back(r);
    // Each line goes through addLine, so a plan's lines must be consecutive numbers.
    for (int line : s.lines)
        addLine(size() - 1, line);
}

void SlipStore::addLine(size_t slip, int line)
{
    // A slip's lines form one run, firstLine to firstLine + lineCount - 1. With first 10 and count
    // 3, only 13 may follow.
    Record r = m_file.get(qint64(slip));
    if (r.lineCount == 0)
        r.firstLine = line;
    else if (r.firstLine + r.lineCount != line)
        throw DbError(QStringLiteral("demo: line %1 does not follow the lines of slip %2").arg(line).arg(r.number));
    ++r.lineCount;
    m_file.set(qint64(slip), r);
}

const ChargeSlipPlan SlipStore::operator[](size_t i) const
{
    const Record r = m_file.get(qint64(i));
    ChargeSlipPlan s;
    s.number = QString::fromLatin1(r.number);
    s.encounter = r.encounter;
    s.at = fromSeconds(r.at);
    s.user = m_pool.text(r.user);
    s.source = m_pool.text(r.source);
    s.therapist = m_pool.text(r.therapist);
    s.referringDoctor = m_pool.text(r.referringDoctor);
    s.doctor = m_pool.text(r.doctor);
    s.lines.resize(size_t(r.lineCount));
    for (int k = 0; k < r.lineCount; ++k)
        s.lines[size_t(k)] = r.firstLine + k;
    return s;
}

LineStore::Record LineStore::record(const ChargeLine& l)
{
    Record r{};
    r.requestNum = keyNumber(l.requestNum, kPTPrefix, QString(), 0);
    // Quantity and money are kept as their whole units, and fromUnits restores them.
    r.quantity = l.quantity.units();
    r.amount = l.amount.units();
    r.resultDate = toSeconds(l.resultDate);
    r.cancelledAt = toSeconds(l.cancelledAt);
    r.slip = l.slip;
    r.revenue = m_pool.id(l.revenue);
    r.item = m_pool.id(l.item);
    r.description = m_pool.id(l.description);
    r.resultStatus = m_pool.id(l.resultStatus);
    r.result = m_pool.id(l.result);
    r.cancelledBy = m_pool.id(l.cancelledBy);
    r.exam = qint16(l.exam);
    r.stock = qint16(l.stock);
    return r;
}

void LineStore::push_back(const ChargeLine& l) { m_file.push_back(record(l)); }

const ChargeLine LineStore::operator[](size_t i) const
{
    const Record r = m_file.get(qint64(i));
    ChargeLine l;
    l.slip = r.slip;
    // The request number is rebuilt unpadded, matching the width 0 that record() required.
    l.requestNum = kPTPrefix + QString::number(r.requestNum);
    l.revenue = m_pool.text(r.revenue);
    l.item = m_pool.text(r.item);
    l.description = m_pool.text(r.description);
    l.exam = r.exam;
    l.stock = r.stock;
    l.quantity = Quantity::fromUnits(r.quantity);
    l.amount = Money::fromUnits(r.amount);
    l.resultStatus = m_pool.text(r.resultStatus);
    l.result = m_pool.text(r.result);
    l.resultDate = fromSeconds(r.resultDate);
    l.cancelledAt = fromSeconds(r.cancelledAt);
    l.cancelledBy = m_pool.text(r.cancelledBy);
    return l;
}

void AuditStore::push_back(const AuditEvent& a)
{
    Record r{};
    r.at = toSeconds(a.at);
    // Remarks live in the text file; the record keeps only their Place.
    r.remarks = m_texts.append(a.remarks);
    r.employee = m_pool.id(a.employee);
    m_file.push_back(r);
}

const AuditEvent AuditStore::operator[](size_t i) const
{
    const Record r = m_file.get(qint64(i));
    return {fromSeconds(r.at), m_pool.text(r.employee), m_texts.read(r.remarks)};
}

void AuditStore::sortByTime(qint64 batch)
{
    // Orders the audit records by moment; each keeps its own remarks Place, so the texts stay with
    // their events.
    SortRecords(m_file, [](const Record& a, const Record& b) { return a.at < b.at; }, batch);
}

} // namespace his::db::demo::detail
