#pragma once
// An exact decimal number of the report engine: a whole count of
// ten-thousandths. Amounts and quantities read from a query are parsed into
// it and totals are summed in it, so a column of amounts adds up to the cent
// on every database engine.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace platform::report {

class Exact {
public:
    static constexpr int kScale = 4;
    static constexpr int64_t kUnit = 10000;

    constexpr Exact() = default;
    static constexpr Exact fromUnits(int64_t units) { Exact e; e.m_units = units; return e; }
    static constexpr Exact fromWhole(int64_t whole) { return fromUnits(whole * kUnit); }

    // "1500", "-12.5", "1,234.50", " 0.125 ". More than four decimals are
    // rounded half away from zero; anything else that is not a number is
    // refused (nullopt).
    static std::optional<Exact> parse(const QString& text);
    // A database value: integers and decimal text exactly; a double (SQLite
    // keeps a NUMERIC with a fraction as REAL) rounded to four decimals.
    // Null, empty text and non-numbers give nullopt.
    static std::optional<Exact> fromVariant(const QVariant& v);

    constexpr int64_t units() const { return m_units; }
    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    double toDouble() const { return double(m_units) / double(kUnit); }

    // The plain form with as few decimals as it needs ("12.5", "-3", "0.125").
    QString toString() const;
    // Rounded half away from zero to the given number of decimals (0..4).
    Exact rounded(int decimals) const;

    // Formats with a number pattern: "0", "0.00", "#,##0.00", "#,##0.###",
    // with optional literal text around the digits ("PHP #,##0.00") and an
    // optional second section for negatives ("#,##0.00;(#,##0.00)").
    QString format(const QString& pattern) const;
    // True when the text is a number pattern rather than a date pattern.
    static bool isNumberPattern(const QString& pattern);

    constexpr Exact operator+(Exact o) const { return fromUnits(m_units + o.m_units); }
    constexpr Exact operator-(Exact o) const { return fromUnits(m_units - o.m_units); }
    constexpr Exact operator-() const { return fromUnits(-m_units); }
    Exact& operator+=(Exact o) { m_units += o.m_units; return *this; }
    constexpr auto operator<=>(const Exact&) const = default;

private:
    int64_t m_units = 0;
};

} // namespace platform::report
