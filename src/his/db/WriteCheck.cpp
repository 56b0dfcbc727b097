/*
 * Checks a statement's values before they reach the database. For text starting with INSERT or
 * UPDATE, tokenize and Parser map each "?" to the catalogue column it is written into, as a Plan
 * that planOf caches per text. CheckWrite throws a DbError in words for a Money or Quantity out of
 * range, for a text with a character that cannot be kept or typed, for a number outside its
 * numeric column's range, or for a text longer than its column. WriteTargets returns the same plan
 * as "table.column" names.
 */
#include "his/db/WriteCheck.h"
#include "his/db/ColumnCatalogue.h"
#include "his/db/Decimal.h"
#include "his/dberror/DbError.h"
#include "platform/text/TypableText.h"

#include <QHash>
#include <QMutex>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace his::db {

namespace {

struct Token {
    enum class Type { Word, Param, Punct, Literal };
    Type type;
    QString text;
    int param = -1;  // the number of a "?" in the statement
};

// Comments are skipped, and a doubled quote inside quotes stays in the token ("'it''s'" is one
// Literal). A double-quoted name becomes a Word with its quotes kept. A word may hold '$' after
// its first character. Each "?" is numbered from 0 in order of appearance.
std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    int params = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote, j reaches n, the token takes the rest of the text, and i
            // moves past the end.
            out.push_back({c == u'"' ? Token::Type::Word : Token::Type::Literal, sql.mid(i, j + 1 - i)});
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == u'_') {
            int j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            out.push_back({Token::Type::Word, sql.mid(i, j - i)});
            i = j;
        } else if (c == u'?') {
            out.push_back({Token::Type::Param, QStringLiteral("?"), params++});
            ++i;
        } else {
            out.push_back({Token::Type::Punct, QString(c)});
            ++i;
        }
    }
    return out;
}

// Where each "?" of a statement goes.
struct Target {
    const Column* column = nullptr;
    bool numberOnly = false;  // "col + ?": the value is a number added to the column
};
using Plan = std::vector<Target>;

class Parser {
public:
    explicit Parser(const QString& sql) : m_t(tokenize(sql))
    {
        // The plan has one Target per "?", up to the highest number, so every value has an entry
        // even when nothing is placed.
        for (const Token& t : m_t)
            if (t.type == Token::Type::Param)
                m_plan.resize(size_t(t.param) + 1);
    }

    Plan plan()
    {
        // A statement with no "?" is not parsed at all.
        if (m_plan.empty())
            return {};
        // Only INSERT INTO and UPDATE are parsed; every other statement keeps targets with no
        // column.
        if (word(0, "INSERT") && word(1, "INTO"))
            insert();
        else if (word(0, "UPDATE"))
            update();
        return std::move(m_plan);
    }

private:
    bool word(size_t i, const char* w) const
    {
        return i < m_t.size() && m_t[i].type == Token::Type::Word && m_t[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool punct(size_t i, char16_t c) const
    {
        return i < m_t.size() && m_t[i].type == Token::Type::Punct && m_t[i].text == QChar(c);
    }
    bool isWord(size_t i) const { return i < m_t.size() && m_t[i].type == Token::Type::Word; }

    // "schema.table" at i; moves i past it.
    QString name(size_t& i) const
    {
        if (!isWord(i))
            return {};
        QString n = m_t[i++].text;
        // Joins dotted parts, so the tokens his . ward give "his.ward".
        while (punct(i, u'.') && isWord(i + 1)) {
            n += u'.' + m_t[i + 1].text;
            i += 2;
        }
        return n;
    }

    // The items of a list from i, split at top-level commas, up to the
    // closing parenthesis (inParens) or a top-level keyword that ends a
    // select list. Each item is [begin, end).
    std::vector<std::pair<size_t, size_t>> items(size_t& i, bool inParens) const
    {
        static const char* const stops[] = {"FROM", "WHERE", "ON", "RETURNING", "UNION", "ORDER", "GROUP", "LIMIT"};
        std::vector<std::pair<size_t, size_t>> out;
        int depth = 0;
        size_t begin = i;
        for (; i < m_t.size(); ++i) {
            if (punct(i, u'(')) {
                ++depth;
            } else if (punct(i, u')')) {
                if (depth == 0 && inParens)
                    break;
                --depth;
            } else if (depth == 0 && punct(i, u',')) {
                out.emplace_back(begin, i);
                begin = i + 1;
            } else if (depth == 0 && !inParens) {
                bool stop = punct(i, u';');
                for (const char* s : stops)
                    stop = stop || word(i, s);
                if (stop)
                    break;
            }
        }
        // The last item is added only when it holds tokens, so an empty list gives no items.
        if (begin < i)
            out.emplace_back(begin, i);
        return out;
    }

    // Marks the "?" that item [b, e) hands to the column unchanged.
    void place(size_t b, size_t e, const Column* column)
    {
        if (!column || b >= e)
            return;
        // A trailing alias of a select list: "? AS x".
        if (e - b >= 3 && word(e - 2, "AS") && isWord(e - 1))
            e -= 2;
        const auto at = [&](size_t i) -> Target& { return m_plan[size_t(m_t[i].param)]; };
        const bool param = m_t[b].type == Token::Type::Param;
        // A bare "?" hands its value to the column unchanged.
        if (e - b == 1 && param) {
            at(b).column = column;
            return;
        }
        static const char* const wrappers[] = {"COALESCE", "UPPER", "LOWER", "TRIM", "RTRIM", "LTRIM", "CAST"};
        bool wrapper = false;
        for (const char* w : wrappers)
            wrapper = wrapper || word(b, w);
        // One wrapper around a leading "?": "COALESCE(?, 0)", "UPPER(?)" and "CAST(? AS text)" all
        // place the "?" at b + 2, provided the item ends with ")".
        if (wrapper && e - b >= 4 && punct(b + 1, u'(') && m_t[b + 2].type == Token::Type::Param && punct(e - 1, u')')
            && (punct(b + 3, u',') || punct(b + 3, u')') || word(b + 3, "AS"))) {
            at(b + 2).column = column;
            return;
        }
        // "stock + ?" or "stock - ?" on the column's own name marks the value numberOnly, which
        // CheckWrite uses to skip the text length check.
        if (e - b == 3 && isWord(b) && m_t[b].text.compare(column->name, Qt::CaseInsensitive) == 0
            && (punct(b + 1, u'+') || punct(b + 1, u'-')) && m_t[b + 2].type == Token::Type::Param) {
            at(b + 2) = {column, true};
        }
    }

    void insert()
    {
        size_t i = 2;
        const QString table = name(i);
        const ColumnCatalogue& catalogue = ColumnCatalogue::instance();
        std::vector<const Column*> columns;
        if (punct(i, u'(')) {
            ++i;
            for (const auto& [b, e] : items(i, true))
                columns.push_back(e - b == 1 ? catalogue.find(table, m_t[b].text) : nullptr);
            ++i;
        } else {
            // With no column list, values match the catalogue's columns of the table by position.
            for (const Column& c : catalogue.columns(table))
                columns.push_back(catalogue.find(table, c.name));
        }
        if (word(i, "VALUES")) {
            ++i;
            while (punct(i, u'(')) {
                ++i;
                const auto list = items(i, true);
                // Positions beyond the shorter of the value list and the column list are left
                // unplaced; each row of a multi-row VALUES is placed the same way.
                for (size_t k = 0; k < list.size() && k < columns.size(); ++k)
                    place(list[k].first, list[k].second, columns[k]);
                ++i;
                if (!punct(i, u','))
                    break;
                ++i;
            }
        } else if (word(i, "SELECT")) {
            ++i;
            const auto list = items(i, false);
            for (size_t k = 0; k < list.size() && k < columns.size(); ++k)
                place(list[k].first, list[k].second, columns[k]);
        }
    }

    void update()
    {
        size_t i = 1;
        const QString table = name(i);
        if (!word(i, "SET"))
            return;
        ++i;
        static const char* const stops[] = {"WHERE", "FROM", "RETURNING"};
        // Handles "name = expr" pairs in order, so "SET a = ?, b = b + ?" places both. The loop
        // stops at the first item that is not a word followed by "=", such as "(a, b) = (?, ?)".
        while (isWord(i) && punct(i + 1, u'=')) {
            const Column* column = ColumnCatalogue::instance().find(table, m_t[i].text);
            i += 2;
            const size_t b = i;
            int depth = 0;
            for (; i < m_t.size(); ++i) {
                if (punct(i, u'('))
                    ++depth;
                else if (punct(i, u')'))
                    --depth;
                bool stop = depth == 0 && (punct(i, u',') || punct(i, u';'));
                for (const char* s : stops)
                    stop = stop || (depth == 0 && word(i, s));
                if (stop)
                    break;
            }
            place(b, i, column);
            if (!punct(i, u','))
                break;
            ++i;
        }
    }

    std::vector<Token> m_t;
    Plan m_plan;
};

// Only text whose first word begins with INSERT or UPDATE counts as a write; "WITH … INSERT" does
// not.
bool mayWrite(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const QStringView head = QStringView(sql).mid(i, 6);
    return head.compare(QLatin1String("INSERT"), Qt::CaseInsensitive) == 0
           || head.compare(QLatin1String("UPDATE"), Qt::CaseInsensitive) == 0;
}

// Plans are kept per statement text: a program runs a few hundred texts.
std::shared_ptr<const Plan> planOf(const QString& sql)
{
    // Every caller shares the map, and the lock guards lookup and insert. Plans are never removed,
    // and the shared_ptr keeps one alive for its caller.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const Plan>> plans;
    QMutexLocker lock(&mutex);
    auto& p = plans[sql];
    if (!p)
        p = std::make_shared<const Plan>(Parser(sql).plan());
    return p;
}

// Clamps to ±INT64_MAX, not to INT64_MIN. NaN fails the first test and gives the top value; 1e30
// does too.
int64_t saturate(long double x)
{
    constexpr auto top = std::numeric_limits<int64_t>::max();
    if (!(x < (long double)top))  // also NaN
        return top;
    if (x <= -(long double)top)
        return -top;
    return int64_t(x);
}

// The value as the column's decimal type, for the range check; nothing for
// a value that is not a number.
template <int Scale>
std::optional<Decimal<Scale>> asDecimal(const QVariant& v)
{
    using D = Decimal<Scale>;
    const int t = v.userType();
    if (t == qMetaTypeId<D>())
        return v.value<D>();
    // Moves units from `scale` to Scale decimals and rounds: Money 12345 (scale 2) as Decimal<3>
    // is 123450; Quantity 1235 (scale 3) as Decimal<2> is 123.5, which roundl takes to 124.
    const auto rescale = [](int64_t units, int scale) {
        long double x = (long double)units;
        for (int s = scale; s < Scale; ++s)
            x *= 10;
        for (int s = Scale; s < scale; ++s)
            x /= 10;
        return D::fromUnits(saturate(std::roundl(x)));
    };
    if (t == qMetaTypeId<Money>())
        return rescale(v.value<Money>().units(), 2);
    if (t == qMetaTypeId<Quantity>())
        return rescale(v.value<Quantity>().units(), 3);
    switch (t) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return rescale(v.toLongLong(), 0);
    case QMetaType::Double:
    case QMetaType::Float:
        // A double is scaled by D::unit() and rounded half away from zero before the range check.
        return D::fromUnits(saturate(std::roundl((long double)v.toDouble() * D::unit())));
    case QMetaType::QString:
        return D::parse(v.toString());
    default:
        return std::nullopt;
    }
}

QString numericRefusal(const Column& column, const QVariant& v)
{
    // Numeric columns of scale 3 are checked as Decimal<3>, and every other scale as Decimal<2>. A
    // value that is not a number gives no refusal here.
    if (column.scale == 3) {
        const auto q = asDecimal<3>(v);
        return q && !q->inRange() ? RangeRefusal(*q, FieldLabel(column.table, column.name)) : QString();
    }
    const auto m = asDecimal<2>(v);
    return m && !m->inRange() ? RangeRefusal(*m, FieldLabel(column.table, column.name)) : QString();
}

// Money and Quantity are measured by their SQL text, the form the length check sees.
QString textOf(const QVariant& v)
{
    if (v.userType() == qMetaTypeId<Money>())
        return v.value<Money>().toSql();
    if (v.userType() == qMetaTypeId<Quantity>())
        return v.value<Quantity>().toSql();
    return v.toString();
}

} // namespace

namespace {

// Where the first character the database cannot keep lies (a NUL, or half
// of a surrogate pair standing alone), or -1. Quick for the usual text: one
// test per unit; only a pair is looked at more closely.
qsizetype unkeptAt(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t u = text[at].unicode();
        if (u == 0)
            return at;
        // A single mask test catches the whole range D800–DFFF; only then is the pair checked, and
        // a valid pair is skipped as one character.
        if ((u & 0xF800) == 0xD800) {
            if (QChar::isHighSurrogate(u) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
                ++at;
                continue;
            }
            return at;
        }
    }
    return -1;
}

// The refusal of the text for the character at `at`.
QString refusalAt(QStringView text, qsizetype at, const QString& field)
{
    const char16_t u = text[at].unicode();
    // Rebuilds the full code point from a valid pair, so "U+%1" shows the character: 0x7 prints as
    // "U+0007" and 0x1F600 as "U+1F600".
    const char32_t c = QChar::isHighSurrogate(u) && at + 1 < text.size() && text[at + 1].isLowSurrogate()
                           ? QChar::surrogateToUcs4(u, text[at + 1].unicode())
                           : char32_t(u);
    const QString code = QStringLiteral("U+%1").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
    QString what;
    QString why = QStringLiteral("which a text may not hold");
    if (c == 0) {
        what = QStringLiteral("a null character (U+0000)");
        why = QStringLiteral("which the database cannot keep");
    } else if (QChar::isSurrogate(c)) {
        what = QStringLiteral("half of a character (%1 without its other half)").arg(code);
        why = QStringLiteral("which the database cannot keep");
    } else if (QChar::isNonCharacter(c)) {
        what = QStringLiteral("a noncharacter (%1)").arg(code);
    } else {
        what = QStringLiteral("a control character (%1)").arg(code);
    }
    // A one-based character position, counted with TextLength over the text before `at`, not in
    // UTF-16 units.
    const int position = TextLength(text.left(at).toString()) + 1;
    const QString where = QStringLiteral("it holds %1 at character %2, %3").arg(what).arg(position).arg(why);
    if (field.isEmpty())
        return QStringLiteral("A text was refused: %1. Remove it and try again.").arg(where);
    return QStringLiteral("The text for \"%1\" was not saved: %2. Remove it and try again.").arg(field, where);
}

} // namespace

// Gives an empty string when UntypableAt finds nothing.
QString WholeTextRefusal(QStringView text, const QString& field)
{
    const qsizetype at = platform::text::UntypableAt(text);
    return at < 0 ? QString() : refusalAt(text, at, field);
}

void CheckWrite(const QString& sql, const QVariantList& params)
{
    std::shared_ptr<const Plan> plan;
    // Only a write gets a plan; other statements get only the check for characters that cannot be
    // kept.
    const bool writes = mayWrite(sql);
    if (writes)
        plan = planOf(sql);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        // A null value has nothing to check.
        if (v.isNull())
            continue;
        // A value beyond the plan, or any value of a statement that does not write, has no column.
        const Column* column = plan && size_t(i) < plan->size() ? (*plan)[size_t(i)].column : nullptr;
        const int type = v.userType();
        // The field's name is worked out only for a refusal.
        const auto label = [&] { return column ? FieldLabel(column->table, column->name) : QString(); };
        // Money and Quantity are range-checked even when no column is known, with an empty label
        // then.
        if (type == qMetaTypeId<Money>() && !v.value<Money>().inRange())
            throw DbError(RangeRefusal(v.value<Money>(), label()));
        if (type == qMetaTypeId<Quantity>() && !v.value<Quantity>().inRange())
            throw DbError(RangeRefusal(v.value<Quantity>(), label()));
        if (type == QMetaType::QString) {
            // A statement that writes nothing (a search, the file ATTACH
            // opens) is refused only a text no statement can take whole; a
            // search for another character finds what it finds.
            const QString& text = *static_cast<const QString*>(v.constData());
            // A write is refused any untypable character (UntypableAt); any other statement is
            // refused only a NUL or a lone surrogate (unkeptAt).
            if (const qsizetype at = writes ? platform::text::UntypableAt(text) : unkeptAt(text); at >= 0)
                throw DbError(refusalAt(text, at, label()));
        }
        if (!column)
            continue;
        // plan is set whenever column is, so the numberOnly lookup below is valid.
        if (column->kind == Column::Kind::Numeric) {
            if (QString refusal = numericRefusal(*column, v); !refusal.isEmpty())
                throw DbError(refusal);
        } else if (column->kind == Column::Kind::Text && !(*plan)[size_t(i)].numberOnly) {
            // Quick for the usual short text: a QString of no more UTF-16
            // units than the width always fits.
            if (type == QMetaType::QString && v.toString().size() <= column->width)
                continue;
            // A string longer in UTF-16 units, or a non-string value, is measured by LengthRefusal
            // on its text form.
            if (QString refusal = LengthRefusal(*column, textOf(v)); !refusal.isEmpty())
                throw DbError(refusal);
        }
    }
}

QStringList WriteTargets(const QString& sql)
{
    QStringList out;
    if (!mayWrite(sql))
        return out;
    // One entry per "?" in order, with an empty string where no column was placed.
    for (const Target& t : *planOf(sql))
        out << (t.column ? t.column->table + u'.' + t.column->name : QString());
    return out;
}

} // namespace his::db
