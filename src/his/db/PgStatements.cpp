/*
 * Runs SQL over a libpq connection and reports failures the way Qt's PostgreSQL driver does, but
 * through server-side prepared statements kept by their SQL text. A statement's ? placeholders
 * become $1, $2 and so on, and its values are sent as text, with bytes sent in binary. Each result
 * becomes a RowSet whose value types come from the server's type numbers. PgStatements prepares a
 * statement on first use and reuses it afterwards. It drops every kept statement when the cache is
 * full, and prepares again once when the server refuses a kept one with 0A000.
 */
#include "his/db/PgStatements.h"
#include "his/db/ColumnTexts.h"
#include "his/dberror/DbError.h"

#include <QDateTime>
#include <QSqlError>
#include <libpq-fe.h>

#include <vector>

namespace his::db {

namespace {

// Type numbers of the server's built-in types.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kRegproc = 24,
    kInt4 = 23,
    kXid = 28,
    kCid = 29,
    kFloat4 = 700,
    kFloat8 = 701,
    kAbstime = 702,
    kReltime = 703,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kTimeTz = 1266,
    kNumeric = 1700,
    kOidType = 2278,
};

// Chooses the QVariant type a column's values get; any type not listed, text and varchar among
// them, arrives as a QString. numeric is listed under Double only to reach that case, where
// valueOf keeps its exact text.
QMetaType::Type typeOf(Oid t)
{
    switch (t) {
    case kBool:
        return QMetaType::Bool;
    case kInt8:
        return QMetaType::LongLong;
    case kInt2:
    case kInt4:
    case kOidType:
    case kRegproc:
    case kXid:
    case kCid:
        return QMetaType::Int;
    case kNumeric:
    case kFloat4:
    case kFloat8:
        return QMetaType::Double;
    case kAbstime:
    case kReltime:
    case kDate:
        return QMetaType::QDate;
    case kTime:
    case kTimeTz:
        return QMetaType::QTime;
    case kTimestamp:
    case kTimestampTz:
        return QMetaType::QDateTime;
    case kBytea:
        return QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

// The digits of text[from, from + n) as a number; -1 when one is not a digit.
int digits(const char* text, int from, int n)
{
    // There is no bounds check here: callers check the text's length first, as isoDate and
    // dateTimeOf do.
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD" at the start of text, or an invalid date.
QDate isoDate(const char* text, int length)
{
    // Only the dashes' places are checked here; QDate itself refuses impossible values such as
    // month 13, giving an invalid date.
    if (length < 10 || text[4] != '-' || text[7] != '-')
        return {};
    const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

QVariant dateTimeOf(const char* text, int length)
{
    // The server's own form of a whole second, read in place; any other form
    // (fractions, an offset) through the general ISO reader, as the Qt
    // driver reads it.
    if (length == 19 && text[10] == ' ' && text[13] == ':' && text[16] == ':') {
        const QDate d = isoDate(text, length);
        const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
        if (d.isValid() && h >= 0 && mi >= 0 && s >= 0 && QTime::isValid(h, mi, s))
            return QDateTime(d, QTime(h, mi, s));
    }
    // For example, "2026-12-17 21:40:05.25+02" has "+" three places from its end, so ":00" is
    // added and Qt reads the offset "+02:00"; the result is then moved to local time.
    QString value = QString::fromLatin1(text, length);
    // Text shorter than a date gives an invalid QDateTime.
    if (value.size() < 10)
        return QDateTime();
    const QChar sign = value[value.size() - 3];
    if (sign == u'-' || sign == u'+')
        value += QLatin1String(":00");
    return QDateTime::fromString(value, Qt::ISODate).toLocalTime();
}

// How one column's values are read.
struct ColumnReader {
    Oid oid;
    QMetaType::Type type;
    // There is one reader per column, so its texts member is shared by every row of that column.
    ColumnTexts texts;
};

QVariant valueOf(const PGresult* r, int row, int col, ColumnReader& column)
{
    const Oid oid = column.oid;
    const QMetaType::Type type = column.type;
    // A Null still carries the column's type, as a typed null QVariant.
    if (PQgetisnull(r, row, col))
        return QVariant(QMetaType(type));
    const char* text = PQgetvalue(r, row, col);
    const int length = PQgetlength(r, row, col);
    switch (type) {
    case QMetaType::Bool:
        // The server writes booleans as "t" or "f", so only the first byte is looked at.
        return text[0] == 't';
    case QMetaType::LongLong: {
        const QByteArray number = QByteArray::fromRawData(text, length);
        // Non-negative bigints are held as unsigned 64-bit values, and negative ones as signed.
        return text[0] == '-' ? QVariant(number.toLongLong()) : QVariant(number.toULongLong());
    }
    case QMetaType::Int:
        // libpq ends each value with a zero byte, so atoi can read it in place.
        return std::atoi(text);
    case QMetaType::Double: {
        // numeric keeps its exact text (the connection asks for high precision)
        if (oid == kNumeric)
            return column.texts.text({text, size_t(length)}, ColumnTexts::Encoding::Latin1);
        // For float4 and float8, plain digits are read first, then the server's special spellings;
        // any other text gives an invalid QVariant.
        bool ok = false;
        const double d = QByteArray::fromRawData(text, length).toDouble(&ok);
        if (ok)
            return d;
        if (qstricmp(text, "NaN") == 0)
            return qQNaN();
        if (qstricmp(text, "Infinity") == 0)
            return qInf();
        if (qstricmp(text, "-Infinity") == 0)
            return -qInf();
        return {};
    }
    case QMetaType::QDate: {
        const QDate d = isoDate(text, length);
        // The usual ten-character form is read in place; longer or unusual forms go through Qt's
        // ISO reader.
        return length == 10 && d.isValid() ? QVariant(d)
                                           : QVariant(QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    }
    case QMetaType::QTime:
        return QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate);
    case QMetaType::QDateTime:
        return dateTimeOf(text, length);
    case QMetaType::QByteArray: {
        size_t n = 0;
        // bytea arrives escaped as text. PQunescapeBytea allocates the raw bytes, and they are
        // copied into the QByteArray before PQfreemem releases them.
        unsigned char* data = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
        QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(n));
        PQfreemem(data);
        return bytes;
    }
    default:
        return column.texts.text({text, size_t(length)});
    }
}

// The values of a statement as libpq sends them: as text, bytes as binary,
// Null as no text.
struct Values {
    // The vectors are sized once here and never grow, so each pointer into texts stays valid as
    // long as this object lives. It must therefore outlive the libpq call that reads them.
    explicit Values(const QVariantList& values)
        : texts(size_t(values.size())), pointers(size_t(values.size()), nullptr), lengths(size_t(values.size()), 0),
          formats(size_t(values.size()), 0)
    {
        for (int i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            // A Null keeps its null pointer, which libpq sends as SQL NULL.
            if (v.isNull())
                continue;
            QByteArray& t = texts[size_t(i)];
            switch (v.typeId()) {
            case QMetaType::QByteArray:
                t = v.toByteArray();
                formats[size_t(i)] = 1;  // bytes as they are
                break;
            case QMetaType::Double:
                // This is the shortest text that reads back as the same double, so 0.1 is sent as
                // "0.1".
                t = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
                break;
            default:
                // Every other value goes as its string form in UTF-8, and the server parses it.
                t = v.toString().toUtf8();
            }
            pointers[size_t(i)] = t.constData();
            lengths[size_t(i)] = int(t.size());
        }
    }

    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
};

// Every row of a result, with the values the driver gives; a statement that
// returns none gives an empty set.
platform::RowSet rowsOf(const PGresult* result)
{
    // A command that returns no rows (INSERT, UPDATE, DDL) gives an empty RowSet with no columns.
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        return {};
    const int columns = PQnfields(result);
    QStringList names;
    names.reserve(columns);
    for (int c = 0; c < columns; ++c)
        names << QString::fromUtf8(PQfname(result, c));
    std::vector<ColumnReader> readers;
    readers.reserve(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        const Oid oid = PQftype(result, c);
        readers.push_back({oid, typeOf(oid), {}});
    }
    platform::RowSet rows(names);
    const int count = PQntuples(result);
    rows.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(valueOf(result, r, c, readers[size_t(c)]));
        rows.appendRow(std::move(row));
    }
    return rows;
}

// Refuses values that do not fill the statement's placeholders, as the Qt
// driver does.
void expectValues(int placeholders, const QVariantList& values, const QString& sql)
{
    // This is thrown before anything is sent to the server, with the message Qt's driver gives.
    if (placeholders != values.size())
        throw DbError::fromEngine(QSqlError(QStringLiteral("Parameter count mismatch"), QString(),
                                            QSqlError::StatementError, QString()),
                                  sql, true);
}

// The server's refusal as the Qt driver reports it: its message followed by
// the SQLSTATE, which is also the error's code.
[[noreturn]] void fail(PGconn* conn, const PGresult* r, const char* what, const QString& sql)
{
    // Without a result there is no SQLSTATE, so the error has no code and no "(...)" suffix; with
    // one, the message ends like "(23505)".
    const QString code = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    QString message = QString::fromUtf8(PQerrorMessage(conn));
    if (r)
        message += QStringLiteral("(%1)").arg(code);
    throw DbError::fromEngine(QSqlError(QStringLiteral("QPSQL: ") + QLatin1String(what), message,
                                        QSqlError::StatementError, code),
                              sql, true);
}

} // namespace

// For example, "SELECT ? WHERE a = '?' AND b = ?" becomes "SELECT $1 WHERE a = '?' AND b = $2"
// with count 2. A ? inside single or double quotes is kept. A doubled quote, as in 'it''s', closes
// and reopens the quote, so the text stays quoted.
QByteArray NumberedPlaceholders(const QString& sql, int* count)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            out += u'$';
            out += QString::number(++n);
        } else {
            out += c;
        }
    }
    if (count)
        *count = n;
    return out.toUtf8();
}

PgStatements::PgStatements(PGconn* handle, int capacity) : m_conn(handle), m_capacity(capacity) {}

void PgStatements::letAllGo()
{
    // Inside a failed transaction the server takes nothing but its end: the
    // names are then left to the session.
    if (PQtransactionStatus(m_conn) != PQTRANS_INERROR)
        for (const auto& [sql, p] : m_statements)
            PQclear(PQexec(m_conn, ("DEALLOCATE " + p.name).constData()));
    // The map is emptied either way, so later calls prepare under fresh names.
    m_statements.clear();
}

const PgStatements::Prepared& PgStatements::statementFor(const QString& sql)
{
    if (const auto it = m_statements.find(sql); it != m_statements.end())
        return it->second;
    // When the cache is full, every kept statement is dropped, not only the oldest. With capacity
    // 3, the fourth distinct SQL text deallocates the three kept ones and the cache starts again
    // from one.
    if (int(m_statements.size()) >= m_capacity)
        letAllGo();
    Prepared p;
    const QByteArray text = NumberedPlaceholders(sql, &p.parameters);
    // m_named only grows, so no name is reused during this object's life. That matters after
    // letAllGo in a failed transaction, which leaves the old names in the session.
    p.name = "rehabmed_stmt_" + QByteArray::number(++m_named);
    const Result prepared(PQprepare(m_conn, p.name.constData(), text.constData(), 0, nullptr));
    // On failure, fail throws and nothing is added to the map.
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        fail(m_conn, prepared.get(), "Unable to prepare statement", sql);
    return m_statements.emplace(sql, std::move(p)).first->second;
}

void PgStatements::ResultFree::operator()(PGresult* r) const { PQclear(r); }

PgStatements::Result PgStatements::execute(const QString& sql, const QVariantList& values, bool mayRunAgain)
{
    // statementFor may throw before anything runs; expectValues then checks the value count
    // against the prepared statement's $n placeholders.
    const Prepared& p = statementFor(sql);
    expectValues(p.parameters, values, sql);
    const Values sent(values);
    const QByteArray name = p.name;
    Result result(PQexecPrepared(m_conn, name.constData(), int(values.size()), sent.pointers.data(),
                                 sent.lengths.data(), sent.formats.data(), 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // A kept statement whose result columns changed (a table altered
        // under it) is refused with 0A000: it is prepared anew.
        const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        if (state && qstrcmp(state, "0A000") == 0) {
            m_statements.erase(sql);
            // The retry passes false, so a second 0A000 is thrown rather than looping.
            if (mayRunAgain)
                return execute(sql, values, false);
        }
        fail(m_conn, result.get(), "Unable to create query", sql);
    }
    return result;
}

platform::RowSet PgStatements::query(const QString& sql, const QVariantList& values, bool mayRunAgain)
{
    return rowsOf(execute(sql, values, mayRunAgain).get());
}

// Runs the SQL unnamed and unprepared, so it takes no slot in the cache; no 0A000 retry is needed,
// since no statement is kept.
platform::RowSet PgStatements::queryOnce(const QString& sql, const QVariantList& values)
{
    int parameters = 0;
    const QByteArray text = NumberedPlaceholders(sql, &parameters);
    expectValues(parameters, values, sql);
    const Values sent(values);
    const Result result(PQexecParams(m_conn, text.constData(), int(values.size()), nullptr, sent.pointers.data(),
                                     sent.lengths.data(), sent.formats.data(), 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(m_conn, result.get(), "Unable to create query", sql);
    return rowsOf(result.get());
}

int PgStatements::run(const QString& sql, const QVariantList& values, bool mayRunAgain)
{
    const Result result = execute(sql, values, mayRunAgain);
    // PQcmdTuples gives the affected-row count as text, or an empty text for commands without a
    // count, which toInt reads as 0.
    return QByteArray(PQcmdTuples(result.get())).toInt();
}

} // namespace his::db
