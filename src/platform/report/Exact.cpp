/*
 * Parses, rounds and formats fixed-point decimals held as a count of ten-thousandths. parse reads
 * plain or comma-grouped text; fromVariant turns database integers and doubles into units directly
 * and sends other values through parse, with a double reading as a fallback for scientific
 * notation. To format, parseSection splits a pattern section into prefix, digit rules and suffix.
 * formatAbsolute then rounds the absolute units to that section's decimals and pads, trims and
 * groups them, and the callers add any sign.
 */
#include "platform/report/Exact.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::report {

namespace {

// The value of a digit character: ASCII ones at once, others from Unicode.
int digitOf(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'0' && u <= u'9' ? int(u - u'0') : c.digitValue();
}

// Callers pass 0 to kScale, so the result is 1 to 10000.
int64_t pow10(int n)
{
    int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Divides and rounds half away from zero.
int64_t divideRounded(int64_t value, int64_t divisor)
{
    // Division truncates toward zero, so the remainder keeps the value's sign. A remainder at
    // least half the divisor moves the quotient one step away from zero: −25 / 10 gives q −2 and r
    // −5, hence −3.
    const int64_t q = value / divisor;
    const int64_t r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return value < 0 ? q - 1 : q + 1;
    return q;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        // A comma goes before each digit that has a multiple of three digits from it to the end:
        // "1234567" becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

struct NumberSection {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minInteger = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool valid = false;
};

NumberSection parseSection(const QString& pattern)
{
    NumberSection s;
    int first = -1;
    int last = -1;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'0' || c == u'#') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section without any 0 or # stays invalid, and format then falls back to toString.
    if (first < 0)
        return s;
    // Grouping commas and the decimal point may sit between digit marks.
    s.prefix = pattern.left(first);
    s.suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);
    const int dot = int(body.indexOf(u'.'));
    const QString integer = dot < 0 ? body : body.left(dot);
    const QString fraction = dot < 0 ? QString() : body.mid(dot + 1);
    s.grouping = integer.contains(u',');
    // Zeros set the least digits printed: "#,##0" gives 1 and "#,###" gives 0.
    s.minInteger = int(integer.count(u'0'));
    s.minDecimals = int(fraction.count(u'0'));
    // Decimals are capped at kScale because the value holds no finer digits: "0.00###" gives min 2
    // and max 4.
    s.maxDecimals = std::min<int>(Exact::kScale, int(fraction.count(u'0') + fraction.count(u'#')));
    s.valid = true;
    return s;
}

QString formatAbsolute(int64_t units, const NumberSection& s)
{
    // units is not negative here.
    const int64_t scaled = divideRounded(units, pow10(Exact::kScale - s.maxDecimals));
    // For 12345 units (1.2345) with two decimals, scaled is 123 and div is 100, giving integer "1"
    // and fraction "23".
    const int64_t div = pow10(s.maxDecimals);
    QString integer = QString::number(scaled / div);
    QString fraction = s.maxDecimals > 0
        ? QString::number(scaled % div).rightJustified(s.maxDecimals, u'0')
        : QString();
    // Trailing zeros go down to the minimum: with "#.##", 1.5 prints "1.5", not "1.50".
    while (fraction.size() > s.minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // With no integer zero in the pattern, 0.5 prints ".5".
    if (integer == QLatin1String("0") && s.minInteger == 0 && !fraction.isEmpty())
        integer.clear();
    else if (integer.size() < s.minInteger)
        integer = integer.rightJustified(s.minInteger, u'0');
    if (s.grouping)
        integer = groupThousands(integer);
    QString out = integer;
    if (!fraction.isEmpty())
        out += u'.' + fraction;
    if (out.isEmpty())
        out = QStringLiteral("0");
    return out;
}

} // namespace

std::optional<Exact> Exact::parse(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    int64_t whole = 0;
    int digits = 0;
    int sinceComma = -1;
    bool sawComma = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            // Keeps whole at most max/kUnit, so whole * kUnit stays within int64.
            if (whole > (std::numeric_limits<int64_t>::max() / kUnit - 9) / 10)
                return std::nullopt;
            whole = whole * 10 + digitOf(c);
            ++digits;
            if (sinceComma >= 0)
                ++sinceComma;
        } else if (c == u',') {
            // A comma needs digits before it, at most three before the first comma and exactly
            // three between commas: "12,34" and "1234,567" fail.
            if (digits == 0 || (sawComma && sinceComma != 3) || (!sawComma && digits > 3))
                return std::nullopt;
            sawComma = true;
            sinceComma = 0;
        } else {
            break;
        }
    }
    // The last group also needs three digits, so "1,23" fails.
    if (sawComma && sinceComma != 3)
        return std::nullopt;
    int64_t frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size(); ++i) {
            const QChar c = t[i];
            if (!c.isDigit())
                break;
            // Only the fifth decimal decides rounding and later ones are ignored: "0.12345" gives
            // 1235 units and "0.123449" gives 1234. The unit is added to the magnitude, so the
            // rounding is away from zero.
            if (fracDigits < kScale) {
                frac = frac * 10 + digitOf(c);
            } else if (fracDigits == kScale) {
                roundUp = digitOf(c) >= 5;
            }
            ++fracDigits;
        }
    }
    // Trailing text, a lone sign or a lone dot is refused; "5." passes.
    if (i != t.size() || (digits == 0 && fracDigits == 0))
        return std::nullopt;
    // A short fraction is padded: "12.5" reads frac 5, which becomes 5000, giving 125000 units.
    for (int k = std::min(fracDigits, int(kScale)); k < kScale; ++k)
        frac *= 10;
    int64_t units = whole * kUnit + frac + (roundUp ? 1 : 0);
    return fromUnits(negative ? -units : units);
}

namespace {

// A number written as text, plainly or in scientific notation.
std::optional<Exact> fromText(const QString& s)
{
    if (auto e = Exact::parse(s))
        return e;
    // Scientific notation from a REAL column ("1e-05").
    bool ok = false;
    const double d = s.trimmed().toDouble(&ok);
    // The bound keeps d * kUnit within int64 range before llround.
    if (ok && std::isfinite(d) && std::fabs(d) <= 9.0e14)
        return Exact::fromUnits(std::llround(d * double(Exact::kUnit)));
    return std::nullopt;
}

} // namespace

std::optional<Exact> Exact::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return fromWhole(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return fromWhole(int64_t(v.toULongLong()));
    case QMetaType::Bool:
        return fromWhole(v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e14)
            return std::nullopt;
        return fromUnits(std::llround(d * double(kUnit)));
    }
    default:
        break;
    }
    // A text (as exact numbers come from PostgreSQL) is read where it lies.
    if (v.typeId() == QMetaType::QString)
        return fromText(*static_cast<const QString*>(v.constData()));
    return fromText(v.toString());
}

QString Exact::toString() const
{
    NumberSection s;
    // All four decimals are allowed and none are required, so trailing zeros drop: 125000 units
    // prints "12.5".
    s.minInteger = 1;
    s.minDecimals = 0;
    s.maxDecimals = kScale;
    s.valid = true;
    const QString body = formatAbsolute(m_units < 0 ? -m_units : m_units, s);
    return m_units < 0 ? u'-' + body : body;
}

Exact Exact::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, int(kScale));
    // Rounding 1.2345 to two decimals: step is 100, 12345 / 100 rounds to 123, giving 12300 units,
    // or 1.23.
    const int64_t step = pow10(kScale - decimals);
    return fromUnits(divideRounded(m_units, step) * step);
}

bool Exact::isNumberPattern(const QString& pattern)
{
    bool digitMark = false;
    for (const QChar c : pattern) {
        if (c == u'0' || c == u'#')
            digitMark = true;
        // Letters of a date pattern (outside quotes is good enough here).
        if (c == u'd' || c == u'M' || c == u'y' || c == u'h' || c == u'H' || c == u'm' || c == u's')
            return false;
    }
    return digitMark;
}

QString Exact::format(const QString& pattern) const
{
    if (pattern.isEmpty())
        return toString();
    // Only the first semicolon splits the pattern, and the second section applies only to negative
    // values when it is valid.
    const int semi = int(pattern.indexOf(u';'));
    const NumberSection positive = parseSection(semi < 0 ? pattern : pattern.left(semi));
    if (!positive.valid)
        return toString();
    const int64_t absUnits = m_units < 0 ? -m_units : m_units;
    if (m_units < 0 && semi >= 0) {
        const NumberSection negative = parseSection(pattern.mid(semi + 1));
        if (negative.valid)
            return negative.prefix + formatAbsolute(absUnits, negative) + negative.suffix;
    }
    const QString body = formatAbsolute(absUnits, positive);
    // A value that rounds to zero prints without a sign.
    const bool showMinus = m_units < 0
        && std::any_of(body.begin(), body.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
    // The minus goes after the prefix: "PHP #,##0.00" prints −5 as "PHP -5.00".
    return positive.prefix + (showMinus ? QStringLiteral("-") : QString()) + body + positive.suffix;
}

} // namespace platform::report
