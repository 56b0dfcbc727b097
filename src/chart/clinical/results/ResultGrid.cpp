/*
 * Defines the column layouts of the result lists and the two steps that use them. SetUpResultGrid
 * empties a grid and lays out its columns and widths. FillResultGrid then writes a RowSet into it,
 * one row per result, with ResultCellText turning each field into cell text. Column 0 is a
 * one-twip spacer, so data columns start at 1, and each layout's widths and fields line up with
 * columns 1, 2 and so on. FillResultGrid relies on the two rows SetUpResultGrid leaves and writes
 * the first result into the empty row 1.
 */
#include "chart/clinical/results/ResultGrid.h"

#include "platform/ui/FlexGrid.h"

namespace chart::clinical::results {

namespace {

// Shared by the x-ray, ultrasound/CT and nuclear/pulmonary layouts: eight headings after an empty
// column 0, matching the eight widths and eight fields radiology() builds.
const QString kRadiologyFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
    "|<DR. Middlename |<Interpretation");
const std::vector<int> kRadiologyWidths = {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500};

// Only the trans. no field name and the middle-name field differ between the radiology lists. An
// empty middleName leaves column 7 blank, because ResultCellText returns an empty string for an
// empty field.
ResultGridLayout radiology(const QString& transNo, const QString& middleName)
{
    // Nine columns: the spacer plus eight data columns, the last filled from the "Interpretation"
    // field.
    return {9, kRadiologyFormat, kRadiologyWidths,
            {transNo, QStringLiteral("EXAM. NAME"), QStringLiteral("TRANS. DATE"), QStringLiteral("RESULT DATE"),
             QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. FIRSTNAME"), middleName, QStringLiteral("Interpretation")}};
}

} // namespace

const ResultGridLayout& XrayGrid()
{
    // Built once, on the first call, and then shared; callers hold a reference to this static.
    static const ResultGridLayout layout = radiology(QStringLiteral("TRANS. NO"), QString());
    return layout;
}

const ResultGridLayout& UltraCtGrid()
{
    static const ResultGridLayout layout = radiology(QStringLiteral("TRANS. NO"), QStringLiteral("Dr. MiddleName"));
    return layout;
}

const ResultGridLayout& NuclearPulmoGrid()
{
    // Differs from UltraCtGrid only in the trailing period of "TRANS. NO.", so the rows must carry
    // that exact column name for column 1 to fill.
    static const ResultGridLayout layout = radiology(QStringLiteral("TRANS. NO."), QStringLiteral("Dr. MiddleName"));
    return layout;
}

const ResultGridLayout& LabGrid()
{
    static const ResultGridLayout layout{
        6,
        QStringLiteral(" |<Request No.|<Result Date/Time  |<Exam. Code  |<Exam. Name               |<Section Name             "),
        {1000, 2000, 1000, 4000, 2000},
        {QStringLiteral("REQUESTNUM"), QStringLiteral("RESULTDATE"), QStringLiteral("LabExamID"), QStringLiteral("LabExam"),
         QStringLiteral("SectionName")}};
    return layout;
}

const ResultGridLayout& HeartGrid()
{
    static const ResultGridLayout layout{
        8,
        QStringLiteral(" |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<FORM |<ATTN. "
                       "DOCTOR             |<CARDIOLOGIST             |"),
        {1000, 3000, 2000, 2000, 1000, 4000, 4000},
        {QStringLiteral("REQUEST NO."), QStringLiteral("EXAMINATION NAME"), QStringLiteral("TRANS. DATE"),
         QStringLiteral("RESULT DATE"), QStringLiteral("Form"), QStringLiteral("ATTN. DOCTOR"), QStringLiteral("CARDIOLOGIST")}};
    return layout;
}

const ResultGridLayout& PTGrid()
{
    static const ResultGridLayout layout{
        8,
        QStringLiteral(" |<REF. NO |<REQ. NO |<EXAM. NAME |<RESULT DATE |<RESULT |<INITIALEVALUATION |<ENDORSEMENT "),
        {1000, 1000, 2500, 1200, 2000, 2000, 2000},
        {QStringLiteral("REF. NO"), QStringLiteral("REQ. NO"), QStringLiteral("EXAM. NAME"), QStringLiteral("RESULT DATE"),
         QStringLiteral("result"), QStringLiteral("INITIALEVALUATION"), QStringLiteral("ENDORSEMENT")}};
    return layout;
}

void SetUpResultGrid(platform::ui::FlexGrid& grid, const ResultGridLayout& layout)
{
    grid.Clear();
    grid.setCols(layout.cols);
    grid.setRows(2);
    grid.setFormatString(layout.formatString);
    // Each data column's width is added to column 0's width as read back. With column 0 at 1, the
    // x-ray list's first data column gets 1 + 1000 = 1001 before FitColumnsToText runs.
    grid.setColWidth(0, 1);
    for (size_t i = 0; i < layout.widths.size(); ++i)
        grid.setColWidth(int(i) + 1, grid.ColWidth(0) + layout.widths[i]);
    grid.FitColumnsToText();
}

QString ResultCellText(const platform::RowSet& rows, int row, const QString& field)
{
    // A field missing from the rows gives an empty cell rather than an error, as does an empty
    // field name.
    if (field.isEmpty() || rows.column(field) < 0)
        return {};
    const QVariant& value = rows.value(row, field);
    // Any field whose name contains DATE in any case, such as RESULTDATE or "TRANS. DATE", is
    // formatted as a date when it converts; otherwise it falls through to plain text.
    if (field.contains(QLatin1String("DATE"), Qt::CaseInsensitive)) {
        const QDateTime when = platform::RowSet::toDateTime(value);
        if (when.isValid())
            return when.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    }
    return platform::RowSet::toText(value);
}

int FillResultGrid(platform::ui::FlexGrid& grid, const ResultGridLayout& layout, const platform::RowSet& rows)
{
    // Redraw stays off while the cells are written and is switched back on after the columns are
    // fitted.
    grid.setRedraw(false);
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Row 1 already exists from SetUpResultGrid, so only the second and later results add a
        // row. With three results the grid ends with rows 0 to 3; with none it keeps its single
        // empty row.
        if (r > 0)
            grid.setRows(grid.Rows() + 1);
        const int target = r == 0 ? 1 : grid.Rows() - 1;
        // Field c goes to column c + 1, past the spacer column.
        for (int c = 0; c < int(layout.fields.size()); ++c)
            grid.setTextMatrix(target, c + 1, ResultCellText(rows, r, layout.fields[c]));
    }
    grid.FitColumnsToText();
    grid.setRedraw(true);
    return rows.rowCount();
}

} // namespace chart::clinical::results
