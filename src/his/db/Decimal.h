#pragma once
// Exact decimal amounts held as a whole count of the smallest unit:
// Money counts cents, Quantity thousandths. No amount passes through a double.
#include <QString>
#include <QVariant>
#include <QMetaType>
#include <cstdint>
#include <optional>

namespace his::db {

// The digits a keyboard filter lets through: ASCII 0-9 only. Other scripts'
// digits (full-width, Arabic-Indic, Persian …) are not numbers here.
constexpr bool IsAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

template <int Scale>
class Decimal {
public:
    // Digits in all that the database column holds: money is NUMERIC(14,2),
    // quantities NUMERIC(12,3) (a test holds this to the schema).
    static constexpr int kPrecision = Scale == 2 ? 14 : 12;

    static constexpr int64_t unit()
    {
        int64_t u = 1;
        for (int i = 0; i < Scale; ++i)
            u *= 10;
        return u;
    }

    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(int64_t units) { Decimal d; d.m_units = units; return d; }
    static constexpr Decimal fromWhole(int64_t whole) { return fromUnits(whole * unit()); }

    // Parses "1500", "1,500.5", "-0.10", " 12.345 ". Grouping commas are
    // accepted only in groups of three. More decimals than the scale, a digit
    // that is not ASCII, or any other character, is refused (nullopt) rather
    // than read as something else. The range is not checked here: see inRange().
    static std::optional<Decimal> parse(const QString& text);
    // Reads a database value: exact from text and integers; a double (SQLite
    // keeps NUMERIC with a fraction as REAL) is rounded to the nearest unit.
    static Decimal fromVariant(const QVariant& v);

    constexpr int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    // The largest value the database column holds (999,999,999,999.99 for
    // money, 999,999,999.999 for quantities); the smallest is -max().
    static constexpr Decimal max()
    {
        int64_t u = 1;
        for (int i = 0; i < kPrecision; ++i)
            u *= 10;
        return fromUnits(u - 1);
    }
    constexpr bool inRange() const { return m_units >= -max().m_units && m_units <= max().m_units; }

    // "1234.50" (always Scale decimals, no grouping) — the "0.00" form.
    QString toString() const;
    // "1,234.50": the grouped form of totals.
    QString toGroupedString() const;
    // The text bound to a NUMERIC parameter.
    QString toSql() const { return toString(); }

    constexpr Decimal operator+(Decimal o) const { return fromUnits(m_units + o.m_units); }
    constexpr Decimal operator-(Decimal o) const { return fromUnits(m_units - o.m_units); }
    constexpr Decimal operator-() const { return fromUnits(-m_units); }
    Decimal& operator+=(Decimal o) { m_units += o.m_units; return *this; }
    Decimal& operator-=(Decimal o) { m_units -= o.m_units; return *this; }
    constexpr auto operator<=>(const Decimal&) const = default;

private:
    int64_t m_units = 0;
};

using Money = Decimal<2>;
using Quantity = Decimal<3>;

// price × quantity, rounded half away from zero to the cent. A product
// beyond what a Money can count saturates, so it is never in range.
Money multiply(Money price, Quantity qty);

// The refusal for a value beyond the column's range, naming the field
// ("The amount for "Professional fee" is out of range: …"), or an empty text
// when the value is in range. Windows may call it as the value is typed; every
// write checks it again before the statement.
QString RangeRefusal(Money value, const QString& field);
QString RangeRefusal(Quantity value, const QString& field);

extern template class Decimal<2>;
extern template class Decimal<3>;

} // namespace his::db

Q_DECLARE_METATYPE(his::db::Money)
Q_DECLARE_METATYPE(his::db::Quantity)
