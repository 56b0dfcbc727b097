#pragma once
// Reads back an Excel workbook (.xlsx) the way a spreadsheet would: the
// zip's parts (inflated with zlib), the shared strings, the cells of one
// sheet (the first, or one named) with their types and number formats, and
// its filter range.
// Enough to check what the report exports wrote; not a general reader.
#include <QString>
#include <QStringList>
#include <map>
#include <utility>

namespace testkit {

struct WorkbookCell {
    QString type;         // "n" a number (dates too), "s" a text
    QString value;        // the text, or the number as stored
    QString numberFormat; // the cell's format code, "General" without one
    bool bold = false;
    bool isNumber() const { return type == QLatin1String("n"); }
    double number() const { return value.toDouble(); }
};

class Workbook {
public:
    // Reads the file's first sheet, or the sheet of that name; error() says
    // what failed.
    static Workbook read(const QString& path, const QString& sheet = {});

    const QString& error() const { return m_error; }
    const QStringList& sheets() const { return m_sheets; }
    // A cell of the sheet by row and column, both from 0; nullptr
    // when the cell is empty.
    const WorkbookCell* cell(int row, int column) const;
    // The texts of a row, "" for empty cells, up to its last cell.
    QStringList rowTexts(int row) const;
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // The range the sheet's filter covers ("A1:H40"), empty without one.
    const QString& filterRange() const { return m_filter; }
    // A property of the workbook: "title", "subject" or "company"; empty
    // when it has none.
    QString property(const QString& name) const
    {
        const auto it = m_properties.find(name);
        return it == m_properties.end() ? QString() : it->second;
    }
    // The first row whose first cell is that text, or -1.
    int rowStarting(const QString& text) const;

private:
    QString m_error;
    QStringList m_sheets;
    std::map<std::pair<int, int>, WorkbookCell> m_cells;
    int m_rows = 0;
    int m_columns = 0;
    QString m_filter;
    std::map<QString, QString> m_properties;
};

} // namespace testkit
