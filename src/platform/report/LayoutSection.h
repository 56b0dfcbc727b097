#pragma once
// One report or subreport being laid out: its rows in the order of its
// groups and the ranges of its groups, the numbers its totals read, and the
// measures of its bands as the layout takes them.
#include "platform/data/RowSet.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::report::layout {

struct Range {
    int begin = 0;
    int end = 0;
    bool empty() const { return end <= begin; }
};

// A value as a total reads it.
struct Number {
    enum Kind : char { Null, Value, NotANumber } kind = Null;
    Exact value;
};

// A growing text that runs on over pages (a running text): a form's text
// under its heading (INITIAL EVALUATION over the note), or a text with no
// heading of its own (a certificate's follow-up). Band measure.
struct Running {
    qreal textTop = 0;   // where its text begins
    qreal lead = 0;      // down to the end of its text's first line: what must stand where it begins
    bool parts = false;  // its text has more than one line, so it can leave lines on a page behind it
};

struct Accumulator {
    int end = 0;
    Exact sum;
    long long count = 0;
    std::optional<Exact> minimum;
    std::optional<Exact> maximum;
    std::set<QString> distinct;
    std::unordered_map<QString, Exact> nets;  // distinctCount with netOf: per value
    long long positive = 0;                   // values whose net is above zero
};

// One report or subreport being laid out: its rows in group order and the
// ranges of its groups.
struct Section {
    Report* report = nullptr;
    const SectionDef* def = nullptr;
    platform::RowSet rows;
    qreal x = 0;                                // offset from the left margin
    std::vector<std::vector<QString>> keys;     // per group, per row
    std::vector<std::vector<Range>> ranges;     // per group
    std::vector<std::vector<int>> groupOf;      // per group, per row: index into ranges
    std::vector<int> openRow;                   // per group: first row of the open group
    int openLevels = 0;                         // the groups open, outermost first: their headings are placed
    int cursor = 0;                             // rows consumed so far
    std::unordered_map<QString, int> columns;   // lower-case name -> index
    std::map<std::pair<const ElementDef*, int>, Accumulator> totals;
    std::unordered_map<int, std::vector<Number>> numbers;  // per column, per row: read once for the totals
    bool isMain = false;
    // What must stand on the page of the section's last band: the rest of
    // the band of its report that it prints in, and what that band keeps.
    qreal after = 0;
    // The height each band takes for a row, as measured ahead (a band
    // keeps what follows it on its page) or placed; and the items a band
    // measured ahead prints where they are the same on every page, until
    // it is placed.
    std::map<std::pair<const BandDef*, int>, qreal> heights;
    // Of each band measured: its running text (LayoutEngine::runningText),
    // none for any other band.
    std::map<std::pair<const BandDef*, int>, std::optional<Running>> running;
    // Of each band measured: whether it prints a text or a picture (a band
    // whose fields are all empty for the row prints a blank line).
    std::map<std::pair<const BandDef*, int>, bool> showsSomething;
    // Of each band measured that parts where it does not fit (a text of
    // several lines): what of it must stand where it begins, down to its
    // first line of text (LayoutEngine::startIn).
    std::map<std::pair<const BandDef*, int>, qreal> starts;
    std::map<std::pair<const BandDef*, int>, std::vector<PageItem>> measuredItems;
    // What the section exports (LayoutEngine::prepareExport): the band of
    // its lines; the cells every line of a subreport starts with (its name,
    // the groups of the line it prints under); the fields that fill the
    // rest (its groups' values first); the workbook's column of each cell.
    const BandDef* exportBand = nullptr;
    std::vector<ExportCell> prefixCells;
    std::vector<ElementDef> groupFields;
    std::vector<GroupBy> groupFieldBy;
    // Per group field: the group whose note it is (a growing text its
    // header or footer prints), else -1. A note stands on its group's first
    // line alone.
    std::vector<int> groupFieldNoteOf;
    int linesExported = 0;
    std::vector<int> linesAtGroupStart;  // per group: linesExported when it began
    std::vector<const ElementDef*> exportElements;
    std::vector<int> exportColumns;

    int rowCount() const { return rows.rowCount(); }
    int column(const QString& name);
    int requireColumn(const QString& name, const QString& what);
    const std::vector<Number>& numbersOf(int col);
    std::vector<int> totalledColumns();
    QString keyOf(const GroupDef& g, int row, int col) const;
    static std::vector<int> rankKeys(const std::vector<QString>& keys, bool numeric);
    void prepare();
    Range groupRange(size_t level, int row) const;
    int groupIndex(const QString& name) const;
};

} // namespace platform::report::layout
