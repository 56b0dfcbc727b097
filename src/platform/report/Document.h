#pragma once
// A laid-out report: pages of placed texts, lines, boxes and pictures in
// millimetres from the page's top left, ready to paint on any device; the
// lines of data for the exports; and the group outline for the viewer.
#include "platform/report/Exact.h"
#include "platform/report/ReportDefinition.h"

#include <QDateTime>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::report {

struct PageItem {
    enum Kind { Text, Line, Box, Picture };
    Kind kind = Text;
    QRectF rect;        // millimetres on the page
    QLineF line;        // Line
    QString text;       // Text: lines already broken when it wraps ("\n")
    FontStyle font;
    Align align = Align::Left;
    QColor color = Qt::black;
    QColor fill;        // Box
    qreal pen = 0.5;    // points
    int picture = -1;   // index into Document::pictures
};

// A band of the page's body as placed: which band of the report it is and
// where it stands, so that what a page starts and ends with can be told (a
// heading, a line, a total). A band run on over pages has a part on each.
struct PlacedBand {
    enum Kind { ReportHeader, GroupHeader, Detail, GroupFooter, ReportFooter };
    Kind kind = Detail;
    int level = -1;            // a group's band: the group, outermost 0
    bool ofSubreport = false;  // a band of a subreport printed in the flow
    bool repeated = false;     // a heading come again on a page that continues its group
    bool continued = false;    // the rest of a band run on from the page before
    qreal top = 0;             // millimetres on the page
    qreal bottom = 0;
};

struct Page {
    std::vector<PageItem> items;
    std::vector<PlacedBand> bands;  // the body's bands, top to bottom
};

// One heading of the group tree: which page a group starts on.
struct OutlineEntry {
    int level = 0;
    QString title;
    int page = 0;       // 0-based
};

// One cell of an exported line: its printed text and, for numbers and
// dates, the value itself.
struct ExportCell {
    QString text;
    std::optional<Exact> number;
    QDateTime date;
    bool dateOnly = true;
};

struct ExportColumn {
    QString caption;
    ValueKind kind = ValueKind::Text;
    QString format;
    // The query's column it holds; empty for one the report makes itself
    // (a subreport's name, a count).
    QString source;
    // Only what a group prints around the lines (a group header's note),
    // which no line prints itself: left out when no line fills it.
    bool ofGroup = false;
};

// One line of the totals exported apart from the lines: the label its
// report prints beside them, and each value under its column of the lines
// (-1: none) with the number pattern it prints in.
struct ExportTotal {
    struct Value {
        int column = 0;
        ExportCell cell;
        QString format;
        // A count: it stands under a column of the lines only where that
        // column adds up to it, else under a heading of its own.
        bool count = false;
        // The heading a value without a column of the lines stands under
        // ("Patients (count)"); empty: "Value".
        QString heading;
    };
    QString label;
    std::vector<Value> values;
};

// A line of the report's heading that says what the report holds, as
// first printed.
struct HeadingLine {
    Describes describes = Describes::Nothing;
    QString text;
    bool operator==(const HeadingLine&) const = default;
};

class Document {
public:
    QString title;
    // The hospital, title and subject (period, patient) lines of the
    // report's heading, in the order printed.
    std::vector<HeadingLine> heading;
    // The line printed in place of the lines when the query found none
    // ("Nothing was recorded in this period."); empty when it found some.
    QString noData;
    // The name its files are offered under (its "fileName", else the
    // title), not yet made fit for a file: see suggestedFileName().
    QString fileName;
    PageSetup page;
    std::vector<Page> pages;
    std::vector<QImage> pictures;
    std::vector<OutlineEntry> outline;
    // The exported lines of the report and of its subreports in reading
    // order, each as wide as the columns; then the totals its footers print.
    std::vector<ExportColumn> columns;
    std::vector<std::vector<ExportCell>> rows;
    std::vector<ExportTotal> totals;

    int pageCount() const { return int(pages.size()); }
    // What its files' title says it holds: the heading's title with its
    // qualifiers and subject ("DEPARTMENTAL INCOME REPORT — OUT-PATIENTS —
    // For the period …"); without heading lines, the report's title.
    QString describedTitle() const;
    // The texts of a page as printed lines, top to bottom, each line's
    // texts left to right joined by one blank.
    QStringList pageLines(int page) const;
    QString pageText(int page) const { return pageLines(page).join(u'\n'); }
};

} // namespace platform::report
