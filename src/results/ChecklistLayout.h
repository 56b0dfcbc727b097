#pragma once
// The check boxes of a result page laid out in columns: headings, boxes with
// their captions (indented under the item they belong to), and items sold in
// sizes, whose four size boxes "XL", "L", "M" and "S" follow the item's box
// in index order and sit on one line below it. Each box is created at its
// index of the window's box array, named "<array>(<index>)".
#include <QString>
#include <vector>

class QCheckBox;
class QWidget;

namespace results {

struct ChecklistLine {
    enum Kind { Heading, Box, Sized, NextColumn };
    Kind kind = Box;
    int index = -1;         // Box and Sized: the box's index; Sized also uses index + 1 … + 4
    QString caption;
    int indent = 0;         // levels under the item above
};

inline ChecklistLine heading(const QString& text) { return {ChecklistLine::Heading, -1, text, 0}; }
inline ChecklistLine box(int index, const QString& caption, int indent = 0)
{
    return {ChecklistLine::Box, index, caption, indent};
}
inline ChecklistLine sized(int index, const QString& caption, int indent = 0)
{
    return {ChecklistLine::Sized, index, caption, indent};
}
inline ChecklistLine nextColumn() { return {ChecklistLine::NextColumn, -1, {}, 0}; }

// Lays the lines out on `page` and puts each box at its index of `boxes`
// (grown as needed).
void LayOutChecklist(QWidget* page, const std::vector<ChecklistLine>& lines, std::vector<QCheckBox*>& boxes,
                     const QString& arrayName);

} // namespace results
