/*
 * Supplies the builder's shared machinery: a seeded random stream, a bulk inserter, helpers that
 * turn values into bindable variants, name formatting, and the Demo's counters, catalogue lookups
 * and pricing. A part adds rows one at a time to an Inserter, which appends each row to a JSON
 * text. When 500 rows or 256 KiB are reached, the inserter prepares the dialect's bulk statement
 * (only on the first send) and runs it with that one text as its only parameter. finish() sends
 * the last partial batch and drops the statement. Catalogue lookups scan their lists and throw
 * DbError for an unknown id, so a mistyped code stops the build.
 */
#include "his/db/demo/DemoBuilder.h"

#include <QLocale>
#include <algorithm>

namespace his::db::demo::detail {

// ---- Random ----

Random::Random(quint32 seed, quint32 stream)
{
    // Mixing the part's stream number into the seed gives each part its own sequence from the same
    // options seed.
    std::seed_seq seq{seed, stream, 0x5eedu};
    m_gen.seed(seq);
}

int Random::below(int n)
{
    // Draws nothing for n ≤ 1, so below(1) leaves the stream where it was.
    if (n <= 1)
        return 0;
    // Multiply-shift: unbiased enough for demo data, identical everywhere.
    return int((quint64(m_gen()) * quint64(n)) >> 32);
}

QDateTime Random::timeOn(const QDate& day, int firstHour, int lastHour)
{
    // Two draws in separate statements, so their order is fixed.
    const int hour = between(firstHour, lastHour);
    const int minute = below(60);
    return QDateTime(day, QTime(hour, minute), Qt::UTC);
}

// ---- Inserter ----

namespace {

void putDigits(char*& out, int value, int width)
{
    // Fills digits right to left, zero-padded. A value wider than width loses its leading digits:
    // 12345 at width 4 gives "2345".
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
        // Catches a null text that the variant's own null test may not report, so nullText() still
        // arrives as JSON null.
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
        // Whole numbers go unquoted. A bool goes as 1 or 0.
        out += QByteArray::number(v.toLongLong());
        return;
    case QMetaType::Bool:
        out += v.toBool() ? '1' : '0';
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        char buf[24];
        // A QDate leaves dt invalid and writes the date alone. The longest output, with a time, is
        // 19 characters, within buf.
        const QDateTime dt = t == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
        const QTime tm = dt.time();
        const int n = t == QMetaType::QDateTime ? putDate(buf, dt.date(), &tm) : putDate(buf, v.toDate(), nullptr);
        out += '"';
        out.append(buf, n);
        out += '"';
        return;
    }
    default:
        // Money and Quantity go as quoted text from toSql, so the engine parses them like a bound
        // text. Any other type goes through toString.
        if (t == qMetaTypeId<Money>())
            out += '"' + v.value<Money>().toSql().toLatin1() + '"';
        else if (t == qMetaTypeId<Quantity>())
            out += '"' + v.value<Quantity>().toSql().toLatin1() + '"';
        else
            appendJsonText(out, v.toString());
    }
}

// A batch is sent after the row that reaches 500 rows or passes 256 KiB, so it may exceed the byte
// limit by one row.
constexpr int kBatchRows = 500;
constexpr int kBatchBytes = 256 * 1024;

} // namespace

Inserter::Inserter(Connection& conn, const QString& table, const QStringList& columns)
    : m_conn(conn), m_table(table), m_columns(columns), m_rowsAsArrays(!conn.dialect().bulkRowsAreObjects())
{
    // Object rows for PostgreSQL, keyed by lowercased names to match the folded column names.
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
    // The first row opens the array; later rows add a comma. The closing bracket is added only in
    // flush().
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
    // Sent when either limit is reached, whichever comes first.
    if (++m_pendingRows == kBatchRows || m_batch.size() > kBatchBytes)
        flush();
}

void Inserter::flush()
{
    if (m_pendingRows == 0)
        return;
    // Prepared on the first send and reused for every later batch of this table.
    if (!m_statement)
        m_statement.emplace(m_conn.prepare(sql()));
    m_batch += ']';
    // The whole batch travels as one bound parameter.
    m_statement->exec({QString::fromUtf8(m_batch)});
    m_batch.clear();
    m_pendingRows = 0;
}

void Inserter::finish()
{
    flush();
    // Releases the prepared statement; a later add() would prepare it again.
    m_statement.reset();
}

// ---- values ----

Money whole(int pesos) { return Money::fromWhole(pesos); }
Money cents(long long c) { return Money::fromUnits(c); }
Quantity units(int n) { return Quantity::fromWhole(n); }

// One draw per box: three boxes might give "1|0|1|".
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
// Empty parts are dropped, so a missing middle name leaves no double space.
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

// ---- Demo ----

Demo::Demo(Connection& c, const DemoOptions& o, int s)
    : conn(c), options(o), scale(s), today(o.today), now(at(o.today, 16, 0))
{
    // Starts at construction, so progress times count from the start of the build.
    clock.start();
}

void Demo::progress(const char* part, qint64 done, qint64 total)
{
    if (!options.progress)
        return;
    // A part's first line always; within a part, a count every progressSeconds.
    const qint64 ms = clock.elapsed();
    // The first call, or one with total 0, always prints. Counted steps are skipped until
    // progressSeconds have passed since the last line.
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
    // A new series starts at 1. The value is returned before it is incremented: first call 1,
    // second call 2. The key is "schema.name".
    long long& next = series.try_emplace(schema + u'.' + name, 1).first->second;
    return next++;
}

QString Demo::takeChartSlip() { return QStringLiteral("C%1P").arg(nextChargeSlip++); }

// Shares its counter with takeChartSlip: 1234 gives "C01234P", 12345678 gives "C12345678P".
QString Demo::takeReceivableSlip()
{
    // The picture "0#######": one leading zero below eight digits.
    const long long n = nextChargeSlip++;
    return n < 10000000 ? QStringLiteral("C0%1P").arg(n) : QStringLiteral("C%1P").arg(n);
}

QString Demo::takeTaxSlip(bool admitted)
{
    // In-patient and out-patient slips count separately.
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
    // Only IdNums entered in encounterIndex are found.
    if (it == encounterIndex.constEnd())
        throw DbError(QStringLiteral("demo: no admission or visit %1").arg(idNum));
    return *it;
}

// Examples: a visit gives RateA; an HMO encounter gives rate[7]; an admission in class 'B' gives
// rate[1] and in class 'I' gives rate[8]; class 'H' stays zero. ER then replaces the price with
// rate[8], and ICU, checked last, wins over both.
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
