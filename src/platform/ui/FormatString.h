#pragma once
// The grid's format string: column headers separated by "|", each optionally
// led by an alignment mark ("<" left, "^" centre, ">" right); after a ";"
// come the texts of the fixed column for rows 1, 2, ... separated by "|".
//   "<Hospital #|<Admission #|^Admission Date|>Amount"
//   "|Mon|Tue;Morning|Afternoon"
#include "platform/ui/FlexGridModel.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::ui {

struct FormatColumn {
    QString header;                          // the text after the mark, blanks kept
    std::optional<FlexAlignment> alignment;  // none when unmarked
    bool operator==(const FormatColumn&) const = default;
};

struct GridFormat {
    std::vector<FormatColumn> columns;  // empty when the string has no column part
    QStringList rowHeaders;             // rows 1..n of the fixed column
};

GridFormat parseFormatString(const QString& format);

} // namespace platform::ui
