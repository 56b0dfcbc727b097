/*
 * Exact decimal values stored as a whole count of units, for any scale. parse reads typed text and
 * refuses anything ambiguous, while fromVariant reads database values: it tries parse first, then
 * rounds text with extra decimals, then falls back to a double. toString and toGroupedString print
 * the value back, and multiply and RangeRefusal build on them for money and quantities.
 */
#include "his/db/Decimal.h"

#include <cmath>
#include <limits>

namespace his::db {

template <int Scale>
std::optional<Decimal<Scale>> Decimal<Scale>::parse(const QString& input)
{
    // Surrounding blanks are dropped; an empty text, or one of blanks only, is no number.
    const QString s = input.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (s[0] == u'-' || s[0] == u'+') {
        negative = s[0] == u'-';
        ++i;
    }
    const int dot = s.indexOf(u'.', i);
    const QString whole = s.mid(i, dot < 0 ? -1 : dot - i);
    const QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    // A sign alone, "." alone or "-." has no digits on either side and is refused, while ".5" and
    // "1." are read.
    if (whole.isEmpty() && frac.isEmpty())
        return std::nullopt;
    // Grouping: "1,500" and "12,345,678" but never "1,50" or "15,00".
    QString digits;
    // A whole part "1,500" splits into "1" and "500": the first group holds one to three digits
    // and each later group exactly three, so "1,50" and ",500" are refused.
    if (whole.contains(u',')) {
        const QStringList groups = whole.split(u',');
        if (groups[0].isEmpty() || groups[0].size() > 3)
            return std::nullopt;
        for (int g = 1; g < groups.size(); ++g)
            if (groups[g].size() != 3)
                return std::nullopt;
        digits = groups.join(QString());
    } else {
        digits = whole;
    }
    // With Scale 2, "1.505" is refused here rather than rounded; fromVariant does its own rounding
    // before calling parse.
    if (frac.size() > Scale)
        return std::nullopt;
    for (QChar c : digits + frac)
        if (!IsAsciiDigit(c))
            return std::nullopt;
    // At most 15 whole digits keeps 10^15 × unit() (at most 10^18) below the int64 limit near 9.2
    // × 10^18, so the sums below cannot overflow.
    if (digits.size() > 15)
        return std::nullopt;
    int64_t units = 0;
    for (QChar c : digits)
        units = units * 10 + (c.unicode() - u'0');
    int64_t f = 0;
    // The fraction is padded on the right to Scale digits: ".5" with Scale 3 gives f = 500.
    for (int k = 0; k < Scale; ++k)
        f = f * 10 + (k < frac.size() ? frac[k].unicode() - u'0' : 0);
    units = units * unit() + f;
    return fromUnits(negative ? -units : units);
}

template <int Scale>
Decimal<Scale> Decimal<Scale>::fromVariant(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromWhole(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromUnits(std::llround(v.toDouble() * double(unit())));
    default:
        break;
    }
    // A variant that already holds this Decimal type is returned as it is, without going through
    // text.
    if (v.canConvert<Decimal<Scale>>() && v.userType() == qMetaTypeId<Decimal<Scale>>())
        return v.value<Decimal<Scale>>();
    const QString s = v.toString().trimmed();
    if (auto d = parse(s))
        return *d;
    // Engines print NUMERIC with more decimals than our scale (e.g. "12.500"
    // for a money column read through a quantity expression): round exactly.
    const int dot = s.indexOf(u'.');
    if (dot >= 0) {
        const QString head = s.left(dot + 1 + Scale);
        const QString rest = s.mid(dot + 1 + Scale);
        bool allDigits = !rest.isEmpty();
        for (QChar c : rest)
            allDigits = allDigits && IsAsciiDigit(c);
        if (allDigits) {
            if (auto d = parse(head)) {
                const bool up = rest[0].unicode() >= u'5';
                if (!up)
                    return *d;
                // For "-0.005" the head "-0.00" parses to zero units, which is not negative, so
                // the sign of the head text decides the direction and the result is -1 unit.
                return fromUnits(d->units() + (d->isNegative() || head.startsWith(u'-') ? -1 : 1));
            }
        }
    }
    // This catches forms such as an exponent; text that is not a number at all gives zero.
    bool ok = false;
    const double x = s.toDouble(&ok);
    return ok ? fromUnits(std::llround(x * double(unit()))) : Decimal{};
}

template <int Scale>
QString Decimal<Scale>::toString() const
{
    const bool negative = m_units < 0;
    // Negating INT64_MIN directly would overflow, so the magnitude is built as -(units + 1) + 1 in
    // unsigned arithmetic.
    const uint64_t a = negative ? uint64_t(-(m_units + 1)) + 1 : uint64_t(m_units);
    QString whole = QString::number(a / uint64_t(unit()));
    // 5 units with Scale 2 gives frac "05", so the result prints "0.05".
    QString frac = QString::number(a % uint64_t(unit())).rightJustified(Scale, u'0');
    return (negative ? QStringLiteral("-") : QString()) + whole + (Scale > 0 ? QStringLiteral(".") + frac : QString());
}

template <int Scale>
QString Decimal<Scale>::toGroupedString() const
{
    const QString plain = toString();
    const bool negative = plain.startsWith(u'-');
    const int dot = plain.indexOf(u'.');
    QString whole = plain.mid(negative ? 1 : 0, (dot < 0 ? plain.size() : dot) - (negative ? 1 : 0));
    QString grouped;
    // For "1234567" (7 digits), a comma goes before i = 1 and i = 4, where 6 and 3 digits remain,
    // giving "1,234,567".
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += u',';
        grouped += whole[i];
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + (dot < 0 ? QString() : plain.mid(dot));
}

// Example: 19.99 × 1.500 is 1999 × 1500 = 2998500; that gives q = 2998 and r = 500, which rounds
// up to 2999 cents (29.99). The 128-bit product cannot overflow.
Money multiply(Money price, Quantity qty)
{
    // cents × thousandths / 1000, half away from zero.
    const __int128 p = __int128(price.units()) * qty.units();
    const __int128 q = p / 1000;
    const __int128 r = p % 1000;
    __int128 result = q;
    if (r >= 500)
        ++result;
    else if (r <= -500)
        --result;
    // The value saturates at ±INT64_MAX, which lies beyond max(), so RangeRefusal always refuses
    // such a product.
    if (result > std::numeric_limits<int64_t>::max())
        result = std::numeric_limits<int64_t>::max();
    if (result < -std::numeric_limits<int64_t>::max())
        result = -std::numeric_limits<int64_t>::max();
    return Money::fromUnits(int64_t(result));
}

namespace {
template <int Scale>
QString rangeRefusal(Decimal<Scale> value, const QString& field, const QString& kind, const QString& kinds,
                     const QString& unnamed)
{
    if (value.inRange())
        return {};
    // An empty field name uses the unnamed form, such as "An amount is out of range: …".
    const QString what = field.isEmpty() ? unnamed : QStringLiteral("The %1 for \"%2\"").arg(kind, field);
    return QStringLiteral("%1 is out of range: %2. The database holds %3 from -%4 to %4.")
        .arg(what, value.toGroupedString(), kinds, Decimal<Scale>::max().toGroupedString());
}
} // namespace

QString RangeRefusal(Money value, const QString& field)
{
    return rangeRefusal(value, field, QStringLiteral("amount"), QStringLiteral("amounts"), QStringLiteral("An amount"));
}

QString RangeRefusal(Quantity value, const QString& field)
{
    return rangeRefusal(value, field, QStringLiteral("quantity"), QStringLiteral("quantities"),
                        QStringLiteral("A quantity"));
}

// These explicit instantiations supply the code that the header's extern template declarations
// promise.
template class Decimal<2>;
template class Decimal<3>;

} // namespace his::db
