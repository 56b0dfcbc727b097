// What the elements of a band print for its row: a field's value, a text's
// pieces, a total over its range.
#include "platform/report/LayoutEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ValueFormat.h"

#include <algorithm>

namespace platform::report::layout {

// The text half of fieldCell: the formatted value without its number.
QString LayoutEngine::fieldText(const ElementDef& e, const Context& ctx)
{
    return fieldCell(e, ctx).text;
}

ExportCell LayoutEngine::fieldCell(const ElementDef& e, const Context& ctx)
{
    Section& s = *ctx.section;
    // The column is checked before the row, so an unknown column fails even in a band evaluated
    // with no row, which prints nothing.
    const int col = s.requireColumn(e.column, QStringLiteral("the field"));
    if (ctx.row < 0)
        return {};
    return formatValue(s.rows.value(ctx.row, col), e.valueKind, e.format);
}

QString LayoutEngine::templateText(const ElementDef& e, const Context& ctx)
{
    Section& s = *ctx.section;
    // A text object set on the report under this element's name replaces all of its pieces.
    if (!e.name.isEmpty()) {
        if (const auto set = s.report->textObject(e.name))
            return *set;
    }
    QString out;
    for (const TextPiece& p : e.pieces) {
        switch (p.kind) {
        case TextPiece::Literal:
            out += p.text;
            break;
        case TextPiece::Column: {
            const int col = s.requireColumn(p.text, QStringLiteral("the text placeholder"));
            // Without a row the placeholder adds nothing, but its column must still exist.
            if (ctx.row >= 0)
                out += formatValue(s.rows.value(ctx.row, col), ValueKind::Auto, p.format).text;
            break;
        }
        case TextPiece::Parameter: {
            const ParameterField* f = s.report->parameterField(p.text);
            if (!f)
                throw ReportError(QStringLiteral("The report \"%1\": {?%2} is not one of its parameters.").arg(s.report->name(), p.text));
            out += formatParameter(*f, p.format);
            break;
        }
        case TextPiece::PageNumber:
            // The page being laid out is the last one in the document, so the page count is its
            // number.
            out += QString::number(m_doc.pageCount());
            break;
        case TextPiece::PageCount:
            out += kPageCountMark;
            break;
        case TextPiece::PrintDate:
            // Without a format the print time reads month/day/year in the report's locale.
            out += reportLocale().toString(m_printTime, p.format.isEmpty() ? QStringLiteral("MM/dd/yyyy") : p.format);
            break;
        case TextPiece::RecordNumber:
            // Records are numbered from 1, so row 0 prints 1.
            if (ctx.row >= 0)
                out += QString::number(ctx.row + 1);
            break;
        }
    }
    return out;
}

Range LayoutEngine::totalRange(const ElementDef& e, const Context& ctx, bool* running)
{
    Section& s = *ctx.section;
    *running = ctx.kind == BandKind::Detail;
    const Range all{0, s.rowCount()};
    Range r = all;
    const QString scope = e.scope.toLower();
    if (scope == QLatin1String("report")) {
        r = all;
    } else if (scope == QLatin1String("page")) {
        // For the main section, a page total runs from the page's first row to the furthest of the
        // section's cursor and this row. A subreport's page total covers all its rows.
        r = s.isMain ? Range{m_pageFirstRow, std::max(s.cursor, ctx.row + 1)} : all;
    } else if (!scope.isEmpty()) {
        r = s.groupRange(size_t(s.groupIndex(scope)), ctx.row);
    } else {
        switch (ctx.kind) {
        case BandKind::GroupHeader:
        case BandKind::GroupFooter:
            r = s.groupRange(size_t(ctx.level), ctx.row);
            break;
        case BandKind::PageHeader:
        case BandKind::PageFooter:
            r = ctx.pageRange;
            break;
        default:
            r = all;
        }
    }
    // In a page header or footer, the page's range replaces both the default and "page"; "report"
    // and a named group are kept.
    if (ctx.kind == BandKind::PageHeader || ctx.kind == BandKind::PageFooter) {
        if (scope.isEmpty() || scope == QLatin1String("page"))
            r = ctx.pageRange;
    }
    // A Sum in the detail band of row 4, over a group of rows 2 to 9, adds rows 2 through 4: end
    // becomes 5.
    if (*running && ctx.row >= 0)
        r.end = std::min(r.end, ctx.row + 1);
    return r;
}

ReportError LayoutEngine::notANumber(Section& s, const QString& column, int row)
{
    return ReportError(QStringLiteral("The report \"%1\": the total of \"%2\" meets \"%3\", which is not a number.")
                           .arg(s.report->name(), column, s.rows.value(row, s.column(column)).toString()));
}

ExportCell LayoutEngine::totalCell(const ElementDef& e, const Context& ctx)
{
    Section& s = *ctx.section;
    bool running = false;
    const Range r = totalRange(e, ctx, &running);
    const int col = e.column.isEmpty() ? -1 : s.requireColumn(e.column, QStringLiteral("the total's column"));

    // Accumulators are kept per element and range start, so a running total goes on from where the
    // last call stopped instead of rereading rows.
    Accumulator& acc = s.totals[{&e, r.begin}];
    // A kept total that ran past this range's end, or stopped short of its start, is started again
    // from r.begin.
    if (acc.end > r.end || acc.end < r.begin) {
        acc = Accumulator();
        acc.end = r.begin;
    }
    const bool distinct = e.function == TotalFunction::DistinctCount;
    // Parsed numbers are used only for a column total that is not distinct; a total with no column
    // just counts rows.
    const std::vector<Number>* numbers = col < 0 || distinct ? nullptr : &s.numbersOf(col);
    const std::vector<Number>* nets =
        distinct && !e.netOf.isEmpty() ? &s.numbersOf(s.requireColumn(e.netOf, QStringLiteral("the total's netOf"))) : nullptr;
    // Only rows from acc.end on are added: with rows 0 to 4 already counted and r.end at 8, rows
    // 5, 6 and 7 are added.
    for (int row = std::max(acc.end, r.begin); row < r.end; ++row) {
        if (col < 0) {
            ++acc.count;
            continue;
        }
        if (distinct) {
            const QVariant& v = s.rows.value(row, col);
            // Null cells are neither counted nor told apart.
            if (v.isNull() || !v.isValid())
                continue;
            ++acc.count;
            if (!nets) {
                // Values are told apart by their text, so the number 1 and the text "1" count
                // once.
                acc.distinct.insert(platform::RowSet::toText(v));
                continue;
            }
            const Number& n = (*nets)[size_t(row)];
            if (n.kind == Number::NotANumber)
                throw notANumber(s, e.netOf, row);
            // With netOf, each distinct value keeps a net, and acc.positive counts the values
            // whose net is above zero. A value with nets of 5, then -5, moves positive up by 1 and
            // back down by 1.
            Exact& net = acc.nets[platform::RowSet::toText(v)];
            const bool was = net > Exact();
            if (n.kind == Number::Value)
                net += n.value;
            acc.positive += int(net > Exact()) - int(was);
            continue;
        }
        const Number& n = (*numbers)[size_t(row)];
        // Null cells are skipped, so neither Count nor Average counts them.
        if (n.kind == Number::Null)
            continue;
        ++acc.count;
        // Count counts every non-null cell before the number check, so text in the column does not
        // fail it.
        if (e.function == TotalFunction::Count)
            continue;
        if (n.kind == Number::NotANumber)
            throw notANumber(s, e.column, row);
        const Exact x = n.value;
        acc.sum += x;
        if (!acc.minimum || x < *acc.minimum)
            acc.minimum = x;
        if (!acc.maximum || x > *acc.maximum)
            acc.maximum = x;
    }
    acc.end = std::max(acc.end, r.end);

    std::optional<Exact> value;
    switch (e.function) {
    case TotalFunction::Sum:
        value = acc.sum;
        break;
    case TotalFunction::Count:
        value = Exact::fromWhole(acc.count);
        break;
    case TotalFunction::DistinctCount:
        // With netOf the result is the number of values whose net is positive, not every value
        // seen.
        value = Exact::fromWhole(e.netOf.isEmpty() ? static_cast<long long>(acc.distinct.size()) : acc.positive);
        break;
    case TotalFunction::Minimum:
        // A range with no numeric cell leaves minimum and maximum empty, and the cell then prints
        // nothing.
        value = acc.minimum;
        break;
    case TotalFunction::Maximum:
        value = acc.maximum;
        break;
    case TotalFunction::Average:
        if (acc.count > 0)
            value = Exact::fromUnits(acc.sum.units() / acc.count).rounded(Exact::kScale);
        break;
    }
    ExportCell cell;
    // A cell with no value has no number and empty text.
    if (value) {
        cell.number = value;
        cell.text = e.format.isEmpty() ? value->toString() : value->format(e.format);
    }
    return cell;
}

} // namespace platform::report::layout
