/*
 * Splits a format string at its first ';' into a column part and a row part, and cuts each part at
 * '|'. The alignment mark is stripped from the front of each item. Row items keep only their text,
 * and an empty part gives no entries.
 */
#include "platform/ui/FormatString.h"

namespace platform::ui {

namespace {

std::optional<FlexAlignment> markOf(QChar c)
{
    if (c == QLatin1Char('<'))
        return FlexAlignment::Left;
    if (c == QLatin1Char('^'))
        return FlexAlignment::Centre;
    if (c == QLatin1Char('>'))
        return FlexAlignment::Right;
    return std::nullopt;
}

FormatColumn parseItem(const QString& item)
{
    FormatColumn column;
    if (!item.isEmpty())
        column.alignment = markOf(item.front());
    // An unmarked item keeps its whole text, while "^" alone gives an empty, centred header.
    column.header = column.alignment ? item.mid(1) : item;
    return column;
}

} // namespace

GridFormat parseFormatString(const QString& format)
{
    GridFormat result;
    // Only the first ';' splits, so any later ones stay inside the row texts.
    const qsizetype semicolon = format.indexOf(QLatin1Char(';'));
    const QString columnPart = semicolon < 0 ? format : format.left(semicolon);
    if (!columnPart.isEmpty())
        for (const QString& item : columnPart.split(QLatin1Char('|')))
            result.columns.push_back(parseItem(item));
    if (semicolon >= 0) {
        const QString rowPart = format.mid(semicolon + 1);
        if (!rowPart.isEmpty())
            for (const QString& item : rowPart.split(QLatin1Char('|')))
                result.rowHeaders.push_back(parseItem(item).header);
    }
    return result;
}

} // namespace platform::ui
