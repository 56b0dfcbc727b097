#include "his/db/demo/DemoBuilder.h"

#include <QLocale>
#include <algorithm>

namespace his::db::demo::detail {

// ---- Random ----

Random::Random(quint32 seed, quint32 stream)
{
    std::seed_seq seq{seed, stream, 0x5eedu};
    m_gen.seed(seq);
}

int Random::below(int n)
{
    if (n <= 1)
        return 0;
    // Multiply-shift: unbiased enough for demo data, identical everywhere.
    return int((quint64(m_gen()) * quint64(n)) >> 32);
}

QDateTime Random::timeOn(const QDate& day, int firstHour, int lastHour)
{
    const int hour = between(firstHour, lastHour);
    const int minute = below(60);
    return QDateTime(day, QTime(hour, minute), Qt::UTC);
}

// ---- Inserter ----

namespace {

void putDigits(char*& out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    out += width;
}

// "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", the text the connection binds for a
// date, made without the locale machinery of QDateTime::toString.
int putDate(char* out, const QDate& d, const QTime* t)
{
    char* p = out;
    putDigits(p, d.year(), 4);
    *p++ = '-';
    putDigits(p, d.month(), 2);
    *p++ = '-';
    putDigits(p, d.day(), 2);
    if (t) {
        *p++ = ' ';
        putDigits(p, t->hour(), 2);
        *p++ = ':';
        putDigits(p, t->minute(), 2);
        *p++ = ':';
        putDigits(p, t->second(), 2);
    }
    return int(p - out);
}

void appendJsonText(QByteArray& out, const QString& text)
{
    out += '"';
    for (const char ch : text.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

// One value as JSON: texts, dates, money and quantities as strings (read
// through the column's type, as a bound text is), whole numbers as numbers,
// Null as null.
void appendJson(QByteArray& out, const QVariant& v)
{
    if (v.isNull()) {
        out += "null";
        return;
    }
    const int t = v.userType();
    switch (t) {
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        if (s.isNull())
            out += "null";
        else
            appendJsonText(out, s);
        return;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Bool:
        out += v.toBool() ? '1' : '0';
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        char buf[24];
        const QDateTime dt = t == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
        const QTime tm = dt.time();
        const int n = t == QMetaType::QDateTime ? putDate(buf, dt.date(), &tm) : putDate(buf, v.toDate(), nullptr);
        out += '"';
        out.append(buf, n);
        out += '"';
        return;
    }
    default:
        if (t == qMetaTypeId<Money>())
            out += '"' + v.value<Money>().toSql().toLatin1() + '"';
        else if (t == qMetaTypeId<Quantity>())
            out += '"' + v.value<Quantity>().toSql().toLatin1() + '"';
        else
            appendJsonText(out, v.toString());
    }
}

constexpr int kBatchRows = 500;
constexpr int kBatchBytes = 256 * 1024;

} // namespace

Inserter::Inserter(Connection& conn, const QString& table, const QStringList& columns)
    : m_conn(conn), m_table(table), m_columns(columns), m_rowsAsArrays(!conn.dialect().bulkRowsAreObjects())
{
    if (!m_rowsAsArrays)
        for (const QString& c : columns)
            m_keys << '"' + c.toLower().toLatin1() + "\":"; // PostgreSQL folds the column names
}

Inserter::~Inserter() = default;

QString Inserter::sql() const
{
    return m_conn.dialect().bulkInsertFromJson(m_table, m_columns);
}

void Inserter::add(const QVariantList& row)
{
    Q_ASSERT(row.size() == m_columns.size());
    m_batch += m_batch.isEmpty() ? '[' : ',';
    m_batch += m_rowsAsArrays ? '[' : '{';
    for (int i = 0; i < row.size(); ++i) {
        if (i > 0)
            m_batch += ',';
        if (!m_rowsAsArrays)
            m_batch += m_keys[i];
        appendJson(m_batch, row[i]);
    }
    m_batch += m_rowsAsArrays ? ']' : '}';
    if (++m_pendingRows == kBatchRows || m_batch.size() > kBatchBytes)
        flush();
}

void Inserter::flush()
{
    if (m_pendingRows == 0)
        return;
    if (!m_statement)
        m_statement.emplace(m_conn.prepare(sql()));
    m_batch += ']';
    m_statement->exec({QString::fromUtf8(m_batch)});
    m_batch.clear();
    m_pendingRows = 0;
}

void Inserter::finish()
{
    flush();
    m_statement.reset();
}

// ---- values ----

Money whole(int pesos) { return Money::fromWhole(pesos); }
Money cents(long long c) { return Money::fromUnits(c); }
Quantity units(int n) { return Quantity::fromWhole(n); }

QString pad(long long n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); }

QString flagString(Random& rnd, int boxes, int percentOn)
{
    QString s;
    s.reserve(boxes * 2);
    for (int i = 0; i < boxes; ++i) {
        s += rnd.percent(percentOn) ? u'1' : u'0';
        s += u'|';
    }
    return s;
}

// ---- people ----

namespace {
QString joinNames(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(u' ');
}
} // namespace

QString Employee::name() const { return last + QStringLiteral(", ") + joinNames({first, middle}); }
QString Doctor::name() const { return QStringLiteral("DR. ") + joinNames({first, last}); }
QString Therapist::comboText() const { return joinNames({first, middle, last}) + QStringLiteral(", ") + title; }
QString Patient::name() const { return last + QStringLiteral(", ") + joinNames({first, middle}); }

QDateTime Encounter::chargeableUntil(const QDateTime& now) const
{
    if (billed.isValid())
        return billed;
    if (discharged.isValid())
        return discharged;
    return now;
}

// ---- Demo ----

Demo::Demo(Connection& c, const DemoOptions& o, int s)
    : conn(c), options(o), scale(s), today(o.today), now(at(o.today, 16, 0))
{
    clock.start();
}

void Demo::progress(const char* part, qint64 done, qint64 total)
{
    if (!options.progress)
        return;
    // A part's first line always; within a part, a count every progressSeconds.
    const qint64 ms = clock.elapsed();
    if (total > 0 && lastProgressMs >= 0 && ms - lastProgressMs < 1000LL * options.progressSeconds)
        return;
    lastProgressMs = ms;
    const QLocale english(QLocale::English);
    QString line = QStringLiteral("[%1 s] %2").arg(ms / 1000, 5).arg(QString::fromLatin1(part));
    if (total > 0)
        line += QStringLiteral(": %1 of %2 (%3%)")
                    .arg(english.toString(done), english.toString(total))
                    .arg(done * 100 / total);
    options.progress(line);
}

long long Demo::take(const QString& schema, const QString& name)
{
    long long& next = series.try_emplace(schema + u'.' + name, 1).first->second;
    return next++;
}

QString Demo::takeChartSlip() { return QStringLiteral("C%1P").arg(nextChargeSlip++); }

QString Demo::takeReceivableSlip()
{
    // The picture "0#######": one leading zero below eight digits.
    const long long n = nextChargeSlip++;
    return n < 10000000 ? QStringLiteral("C0%1P").arg(n) : QStringLiteral("C%1P").arg(n);
}

QString Demo::takeTaxSlip(bool admitted)
{
    return admitted ? QStringLiteral("PTI") + pad(nextIpdSlip++, 8) : QStringLiteral("PTO") + pad(nextOpdSlip++, 8);
}

const Doctor& Demo::doctor(const QString& id) const
{
    for (const Doctor& d : doctors)
        if (d.id == id)
            return d;
    throw DbError(QStringLiteral("demo: no doctor %1").arg(id));
}

int Demo::examIndex(const QString& id) const
{
    for (size_t i = 0; i < exams.size(); ++i)
        if (exams[i].id == id)
            return int(i);
    throw DbError(QStringLiteral("demo: no PT exam %1").arg(id));
}

const PTExam& Demo::exam(const QString& id) const { return exams[size_t(examIndex(id))]; }

int Demo::itemIndex(const QString& id) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id)
            return int(i);
    throw DbError(QStringLiteral("demo: no item %1").arg(id));
}

const Room& Demo::room(const QString& id) const
{
    for (const Room& r : rooms)
        if (r.id == id)
            return r;
    throw DbError(QStringLiteral("demo: no room %1").arg(id));
}

const OtherExam& Demo::otherExam(const QString& dept, const QString& code) const
{
    const auto it = otherExams.find(dept);
    if (it != otherExams.end())
        for (const OtherExam& x : it->second)
            if (x.code == code)
                return x;
    throw DbError(QStringLiteral("demo: no %1 exam %2").arg(dept, code));
}

QStringList Demo::activeTherapistTexts() const
{
    QStringList out;
    for (const Therapist& t : therapists)
        if (t.active)
            out << t.comboText();
    return out;
}

QStringList Demo::generalDoctors() const
{
    QStringList out;
    for (const Doctor& d : doctors)
        if (d.type == QLatin1String("GENERAL"))
            out << d.id;
    return out;
}

int Demo::encounter(const QString& idNum) const
{
    const auto it = encounterIndex.constFind(idNum);
    if (it == encounterIndex.constEnd())
        throw DbError(QStringLiteral("demo: no admission or visit %1").arg(idNum));
    return *it;
}

Money Demo::priceOf(const PTExam& x, const Encounter& e) const
{
    // The rate rule under the demo's switches: HMO rate on, out-patient
    // in-patient rate off, ER rate on, ICU rate on, socialized pricing off.
    constexpr int A = 0, H = 7, I = 8;
    Money price;
    if (e.kind != Kind::Admission || e.hmo) {
        price = x.rate[e.hmo ? H : A];
    } else if (e.room) {
        const int cls = e.room->cls.unicode() - u'A';
        if (cls >= 0 && cls <= 6)
            price = x.rate[size_t(cls)];
        else if (cls == I)
            price = x.rate[I];
    }
    if (e.er)
        price = x.rate[I];
    if (e.room && e.room->icu)
        price = x.icu;
    return price;
}

} // namespace his::db::demo::detail

namespace his::db::demo::detail {

// ---- the stores ----

namespace {

// A key of the builder's numbering back from its text; the build stops when
// the text is not the number written the one way.
qint64 keyNumber(const QString& text, const QString& prefix, const QString& suffix, int width)
{
    bool ok = text.startsWith(prefix) && text.endsWith(suffix);
    const qint64 n = ok ? text.mid(prefix.size(), text.size() - prefix.size() - suffix.size()).toLongLong(&ok) : 0;
    if (!ok || prefix + (width > 0 ? pad(n, width) : QString::number(n)) + suffix != text)
        throw DbError(QStringLiteral("demo: the key %1 is not of the builder's numbering").arg(text));
    return n;
}

qint64 julianDay(const QDate& d) { return d.isValid() ? d.toJulianDay() : kNoMoment; }
QDate fromJulianDay(qint64 j) { return j == kNoMoment ? QDate() : QDate::fromJulianDay(j); }

const QString kB = QStringLiteral("B"), kW = QStringLiteral("W"), kPTPrefix = QStringLiteral("PT");

enum EncounterFlag : quint8 { Hmo = 1, Personal = 2, Er = 4, CashBasis = 8, Phic = 16, AccountIsHospNum = 32 };

} // namespace

void PatientStore::push_back(const Patient& p)
{
    Record r{};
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
    if (i < firstPending() || i >= size())
        throw DbError(QStringLiteral("demo: encounter %1 is already stored").arg(i));
    return m_pending[i - firstPending()];
}

void EncounterStore::store()
{
    for (const Encounter& e : m_pending) {
        Record r{};
        r.kind = qint8(e.kind);
        r.number = e.kind == Kind::Admission ? keyNumber(e.idNum, QString(), QString(), 0)
                   : e.kind == Kind::Visit   ? keyNumber(e.idNum, QString(), kB, 0)
                                             : keyNumber(e.idNum, kW, QString(), 7);
        r.admitted = toSeconds(e.admitted);
        r.discharged = toSeconds(e.discharged);
        r.billed = toSeconds(e.billed);
        r.patient = e.patient;
        const bool ownAccount = e.account == m_patients[size_t(e.patient)].hospNum;
        r.account = ownAccount ? -1 : m_pool.id(e.account);
        r.doctor = m_pool.id(e.doctor);
        r.diagnosis = m_pool.id(e.diagnosis);
        r.precautions = m_pool.id(e.precautions);
        r.room = -1;
        if (e.room) {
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
    for (int line : s.lines)
        addLine(size() - 1, line);
}

void SlipStore::addLine(size_t slip, int line)
{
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
    r.quantity = l.quantity.units();
    r.amount = l.amount.units();
    r.resultDate = toSeconds(l.resultDate);
    r.chargeId = l.chargeId;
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
    l.chargeId = r.chargeId;
    l.cancelledAt = fromSeconds(r.cancelledAt);
    l.cancelledBy = m_pool.text(r.cancelledBy);
    return l;
}

void AuditStore::push_back(const AuditEvent& a)
{
    Record r{};
    r.at = toSeconds(a.at);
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
    SortRecords(m_file, [](const Record& a, const Record& b) { return a.at < b.at; }, batch);
}

} // namespace his::db::demo::detail
