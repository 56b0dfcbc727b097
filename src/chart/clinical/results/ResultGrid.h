#pragma once
// The result lists of the chart's VIEW page: each list's layout (columns,
// headers, widths, which field of the result rows fills which column) and
// how a list is emptied and filled from the rows a department returned.
#include "platform/data/RowSet.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ui { class FlexGrid; }

namespace chart::clinical::results {

struct ResultGridLayout {
    int cols = 0;
    QString formatString;
    // Per data column (1, 2, …): the width added to column 0's width, in
    // twips, and the field of the result rows it shows ("" stays empty).
    std::vector<int> widths;
    QStringList fields;
};

// The layouts of the lists. The x-ray list leaves the middle-name column
// empty; the ultrasound and CT lists fill it.
const ResultGridLayout& XrayGrid();
const ResultGridLayout& UltraCtGrid();
const ResultGridLayout& LabGrid();
const ResultGridLayout& HeartGrid();
const ResultGridLayout& PTGrid();
const ResultGridLayout& NuclearPulmoGrid();

// Empties every cell and lays the list out anew: its columns, a header row
// and one empty row, the headers, column 0 one twip wide and each other
// column column 0's width plus its amount.
void SetUpResultGrid(platform::ui::FlexGrid& grid, const ResultGridLayout& layout);

// Writes the rows into the list in their order, the first into row 1 and
// every further one into a row of its own at the end, whatever its key
// holds. A Null field gives an empty cell; a date field reads
// "MM/dd/yyyy hh:mm AM". Returns the number of rows written.
int FillResultGrid(platform::ui::FlexGrid& grid, const ResultGridLayout& layout, const platform::RowSet& rows);

// The text of a field for a cell.
QString ResultCellText(const platform::RowSet& rows, int row, const QString& field);

} // namespace chart::clinical::results
