// Grids are laid out by format strings: headers with alignment marks, and
// row headers after a ";".
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormatString.h"

#include <gtest/gtest.h>

#include <vector>

using platform::ui::FlexAlignment;
using platform::ui::FlexGrid;

namespace {

// Short names for the alignments, so each row of the table below fits on one line.
constexpr auto G = FlexAlignment::General;
constexpr auto L = FlexAlignment::Left;
constexpr auto C = FlexAlignment::Centre;
constexpr auto R = FlexAlignment::Right;

// One format string and what the grid should hold after it is applied.
struct FormatCase {
    const char* format;
    QStringList headers;                // row 0, column by column
    std::vector<FlexAlignment> aligned; // each column's alignment
    QStringList rowHeaders;             // column 0 of rows 1..n
};

// The cases cover the marks "<", "^" and ">" and unmarked headers (General). They also cover empty
// headers after a mark and row headers after ";". The last case has a ";" with nothing after it,
// which gives no row headers.
const FormatCase kCases[] = {
    {"<Hospital #|<Admission #|<Patient Name|^Admission Date|>Amount",
     {"Hospital #", "Admission #", "Patient Name", "Admission Date", "Amount"},
     {L, L, L, C, R},
     {}},
    // The patient list's: blanks around the headers are kept.
    {"<        |<Hospital #|<Admission #|< Patient Name                    |<Admission Date     |<Billing Date      "
     "|<Status     |<PWD ID |<Senior ID",
     {"        ", "Hospital #", "Admission #", " Patient Name                    ", "Admission Date     ",
      "Billing Date      ", "Status     ", "PWD ID ", "Senior ID"},
     {L, L, L, L, L, L, L, L, L},
     {}},
    {"Name|Age", {"Name", "Age"}, {G, G}, {}},
    {"<|>", {"", ""}, {L, R}, {}},
    {">>x|^", {">x", ""}, {R, C}, {}}, // only the first character is a mark
    {"|Mon|Tue;Morning|Afternoon|Evening",
     {"", "Mon", "Tue"},
     {G, G, G},
     {"Morning", "Afternoon", "Evening"}},
    {"|A;", {"", "A"}, {G, G}, {}},
};

// Only the horizontal bits are kept, so a vertical alignment the model also reports does not fail
// the comparison.
Qt::Alignment shownAlignment(const FlexGrid& grid, int row, int col)
{
    const auto* model = grid.gridModel();
    return model->data(model->index(row, col), Qt::TextAlignmentRole).value<Qt::Alignment>() &
           Qt::AlignHorizontal_Mask;
}

// A column marked Left, Centre or Right shows that alignment whatever its text. A General column
// goes by content: "12.50" parses as a number and is shown right, while "PT" or "" is shown left.
Qt::Alignment expectedShown(FlexAlignment a, const QString& text)
{
    switch (a) {
    case FlexAlignment::Left:
        return Qt::AlignLeft;
    case FlexAlignment::Centre:
        return Qt::AlignHCenter;
    case FlexAlignment::Right:
        return Qt::AlignRight;
    case FlexAlignment::General:
        break;
    }
    bool numeric = false;
    text.toDouble(&numeric);
    return numeric ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

TEST(FormatString, SetsColumnsHeadersAlignmentsAndRowHeaders)
{
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(c.format);
        FlexGrid grid;
        // The grid starts with 12 columns and no fixed row. The test then checks that the format
        // string alone sets the column count and adds a header row.
        grid.setCols(12);
        grid.setFixedRows(0);
        grid.setFormatString(QString::fromUtf8(c.format));

        EXPECT_EQ(grid.FormatString(), QString::fromUtf8(c.format));
        ASSERT_EQ(grid.Cols(), c.headers.size());
        EXPECT_GE(grid.FixedRows(), 1);
        EXPECT_GE(grid.Rows(), c.rowHeaders.size() + 1);
        for (int col = 0; col < grid.Cols(); ++col) {
            EXPECT_EQ(grid.TextMatrix(0, col), c.headers[col]) << "column " << col;
            EXPECT_EQ(grid.ColAlignment(col), c.aligned[size_t(col)]) << "column " << col;
            // The same mark sets both the data column's alignment and its fixed header's
            // alignment.
            EXPECT_EQ(grid.FixedAlignment(col), c.aligned[size_t(col)]) << "column " << col;
        }
        for (int i = 0; i < c.rowHeaders.size(); ++i)
            EXPECT_EQ(grid.TextMatrix(i + 1, 0), c.rowHeaders[i]) << "row " << i + 1;
    }
}

TEST(FormatString, AlignmentReachesTheDataCellsAndTheHeader)
{
    FlexGrid grid;
    grid.setFormatString(QStringLiteral("|<Code|^Date|>Amount|Quantity"));
    grid.setRows(3);
    grid.setTextMatrix(1, 1, QStringLiteral("123"));
    grid.setTextMatrix(1, 3, QStringLiteral("text"));
    grid.setTextMatrix(1, 4, QStringLiteral("12.50"));
    grid.setTextMatrix(2, 4, QStringLiteral("PT"));

    // Column 0 has an empty, unmarked header, so its entry is General; the loop starts at column
    // 1. In column 1, "123" is still shown left because of its "<" mark. In column 4, "Quantity"
    // and "PT" are shown left and "12.50" right.
    const std::vector<FlexAlignment> marks{G, L, C, R, G};
    for (int row : {0, 1, 2})
        for (int col = 1; col < 5; ++col)
            EXPECT_EQ(shownAlignment(grid, row, col), expectedShown(marks[size_t(col)], grid.TextMatrix(row, col)))
                << "cell " << row << "," << col;
}

TEST(FormatString, ColumnPartMayBeEmpty)
{
    FlexGrid grid;
    grid.setCols(3);
    grid.setTextMatrix(0, 2, QStringLiteral("kept"));
    // With nothing before ";", the column count and row 0's existing text stay as they were, and
    // only column 0 of rows 1 and 2 is filled.
    grid.setFormatString(QStringLiteral(";One|Two"));
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("kept"));
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("One"));
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("Two"));
}

TEST(FormatString, ParsedFormNamesUnmarkedColumns)
{
    // The column part yields " Mid " with Centre and "Plain" with no alignment at all, rather than
    // General. The row header "<R1" loses its mark and becomes "R1".
    const auto parsed = platform::ui::parseFormatString(QStringLiteral("^ Mid |Plain;<R1"));
    ASSERT_EQ(parsed.columns.size(), 2u);
    EXPECT_EQ(parsed.columns[0], (platform::ui::FormatColumn{QStringLiteral(" Mid "), C}));
    EXPECT_EQ(parsed.columns[1], (platform::ui::FormatColumn{QStringLiteral("Plain"), std::nullopt}));
    EXPECT_EQ(parsed.rowHeaders, QStringList{QStringLiteral("R1")});
}
