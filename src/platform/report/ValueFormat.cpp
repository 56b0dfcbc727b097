/*
 * Turns report values into printed text and export cells. formatValue first settles a value's kind
 * with resolvedKind. It then formats a number through Exact, or a date through readDateTime and
 * the fixed US English locale, and falls back to the value's plain text when neither applies.
 * formatParameter prints a parameter's current value, preferring the words the parameter defines
 * for that value over any number or date format.
 */
#include "platform/report/ValueFormat.h"

#include "platform/report/ReportError.h"

namespace platform::report::layout {

namespace {

// Returns -1 at the first character that is not an ASCII digit, so QDate and QTime get an
// out-of-range field and are invalid; callers must make sure the characters exist.
int digits(const QString& s, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

bool hasTimeLetters(const QString& format)
{
    for (const QChar c : format)
        if (c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'A' || c == u'a')
            return true;
    return false;
}

// An explicit kind wins; otherwise a format decides, a number pattern meaning Number and any other
// format Date, and only without a format does the value's own type choose.
ValueKind resolvedKind(const QVariant& v, ValueKind kind, const QString& format)
{
    if (kind != ValueKind::Auto)
        return kind;
    if (!format.isEmpty())
        return Exact::isNumberPattern(format) ? ValueKind::Number : ValueKind::Date;
    if (isNumericType(v))
        return ValueKind::Number;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return ValueKind::Date;
    return ValueKind::Text;
}

} // namespace

const QLocale& reportLocale()
{
    // Built once on first use; its fixed language keeps month names and AM/PM the same on every
    // workstation.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QDateTime readDateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // Tagging the same date and time as UTC keeps the fields as they were.
        return QDateTime(dt.date(), dt.time(), Qt::UTC);
    }
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        // Read here: a 10-character year-month-day alone, or followed by a blank or T and
        // hours:minutes, with :seconds optional. A time needs at least 16 characters, and anything
        // after it is ignored; other shapes fall through to RowSet::toDateTime.
        if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
            const QDate d(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
            QTime t(0, 0);
            bool ok = d.isValid();
            if (ok && s.size() >= 16 && (s[10] == u' ' || s[10] == u'T') && s[13] == u':') {
                const int sec = s.size() >= 19 && s[16] == u':' ? digits(s, 17, 2) : 0;
                t = QTime(digits(s, 11, 2), digits(s, 14, 2), sec);
                ok = t.isValid();
            } else if (ok && s.size() != 10) {
                ok = false;
            }
            if (ok)
                return QDateTime(d, t, Qt::UTC);
        }
    }
    const QDateTime dt = platform::RowSet::toDateTime(v);
    return dt.isValid() ? QDateTime(dt.date(), dt.time(), Qt::UTC) : QDateTime();
}

bool isNumericType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

ExportCell formatValue(const QVariant& v, ValueKind kind, const QString& format)
{
    ExportCell cell;
    // An invalid or null value gives an empty cell: no number, no date, empty text.
    if (!v.isValid() || v.isNull())
        return cell;
    switch (resolvedKind(v, kind, format)) {
    case ValueKind::Number:
        // A number Exact cannot read, like a date that does not parse, breaks out to the plain
        // text below instead of failing.
        if (const auto e = Exact::fromVariant(v)) {
            cell.number = *e;
            cell.text = format.isEmpty() ? e->toString() : e->format(format);
            return cell;
        }
        break;
    case ValueKind::Date: {
        const QDateTime dt = readDateTime(v);
        if (dt.isValid()) {
            const QString f = format.isEmpty() ? QStringLiteral("MM/dd/yyyy") : format;
            cell.date = dt;
            // A format with no hour, minute, second or AM/PM letter marks the cell date-only: the
            // default MM/dd/yyyy does, MM/dd/yyyy hh:mm does not.
            cell.dateOnly = !hasTimeLetters(f);
            cell.text = reportLocale().toString(dt, f);
            return cell;
        }
        break;
    }
    case ValueKind::Text:
    case ValueKind::Auto:
        break;
    }
    cell.text = platform::RowSet::toText(v);
    return cell;
}

namespace {

// A parameter's value as a text prints it; empty without one.
QString formatValueOf(const ParameterField& p, const QString& format)
{
    if (!p.hasCurrentValue())
        return {};
    QVariant v;
    try {
        v = p.typedValue();
    } catch (const ReportError&) {
        return p.currentValue().toString();
    }
    if (v.isNull())
        return {};
    // The parameter's words for this value come before the date and number formats below.
    if (const auto words = p.words().constFind(v.toString()); words != p.words().constEnd())
        return *words;
    if (p.type() == ParameterType::Date)
        return reportLocale().toString(v.toDate(), format.isEmpty() ? QStringLiteral("MM/dd/yyyy") : format);
    if (p.type() == ParameterType::Number) {
        const auto e = Exact::parse(v.toString());
        return e ? (format.isEmpty() ? e->toString() : e->format(format)) : v.toString();
    }
    return v.toString();
}

} // namespace

QString formatParameter(const ParameterField& p, const QString& format)
{
    const QString shown = formatValueOf(p, format);
    // An empty result, from no value, a null one or one that prints as nothing, is replaced by the
    // words kept under an empty key.
    if (shown.isEmpty())
        return p.words().value(QString());  // what no value prints as, if anything
    return shown;
}

} // namespace platform::report::layout
