#pragma once
// The content of a report file (JSON, see docs/reports.md): parameter
// fields, tables, the query, page setup, groups and bands. Parsing checks
// everything that can be checked without a database, so a malformed file is
// refused at load with the place of the fault.
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QMap>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::report {

enum class ParameterType { Text, Date, Number };
enum class Align { Left, Center, Right };
enum class ValueKind { Auto, Text, Number, Date };
enum class ElementKind { Field, Text, Total, Line, Box, Picture, Subreport };
enum class TotalFunction { Sum, Count, DistinctCount, Minimum, Maximum, Average };
enum class GroupBy { Value, Day, Month, Year };
enum class GroupOrder { Ascending, Descending, Query };
// What a text of the report's heading says the report holds: the hospital,
// the report's title, a qualifier that narrows or orders what it holds
// ("OUT-PATIENTS", "Posting department: PT", "Arranged alphabetically"),
// or its subject (the period, the patient). The exports carry these lines
// (docs/reports.md, Exports).
enum class Describes { Nothing, Hospital, Title, Subject, Qualifier };

// Who a table is read as: recorded for the log, never a password.
struct LogOnInfo {
    QString server;
    QString database;
    QString user;
    bool operator==(const LogOnInfo&) const = default;
};

struct FontStyle {
    QString family = QStringLiteral("DejaVu Sans");
    qreal size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontStyle&) const = default;
};

struct ParameterDef {
    QString name;
    ParameterType type = ParameterType::Text;
    QString prompt;
    // A text parameter's value as the report prints it ("I" as
    // "IN-PATIENTS"): the words of the form chosen, which hold when the
    // query finds no line. A value without words prints as it is. The
    // words of "" are what a parameter of any type prints without a value
    // (an empty date: "the first notice").
    QMap<QString, QString> words;
};

struct TableDef {
    QString alias;
    QString location;   // database.table or database.owner.table
    bool pinned = false; // re-pointing leaves it where it is
    LogOnInfo logOn;
};

// One piece of a text template: literal text or a {placeholder}.
struct TextPiece {
    enum Kind { Literal, Column, Parameter, PageNumber, PageCount, PrintDate, RecordNumber };
    Kind kind = Literal;
    QString text;    // the literal, or the column / parameter name
    QString format;  // after the ":" of a placeholder
};

struct ElementDef {
    ElementKind kind = ElementKind::Text;
    QString name;        // optional; a named text can be set by the program
    QRectF rect;         // millimetres, relative to the band's top left
    QLineF line;         // Line
    QString column;      // Field, Total
    QString text;        // Text: a template with {placeholders}
    std::vector<TextPiece> pieces; // Text: the template, parsed
    QString format;      // number or date pattern
    ValueKind valueKind = ValueKind::Auto;
    TotalFunction function = TotalFunction::Sum;
    QString scope;       // Total: "", "report", "page" or a group's name
    QString netOf;       // distinctCount: a value counts only where this column
                         // adds up to more than zero over the value's rows
    QString caption;     // column heading in exports
    Describes describes = Describes::Nothing; // Text, Field: a heading line of the report
    Align align = Align::Left;
    bool canGrow = false; // wraps and grows the band
    FontStyle font;
    QColor color = Qt::black;
    QColor fill;         // Box: invalid = no fill
    qreal pen = 0.5;     // points; 0 = no outline (Box)
    int picture = -1;    // index into ReportDefinition::pictures
    QString subreport;   // Subreport: its name
    QMap<QString, QString> links; // Subreport: its parameter <- this row's column
};

struct BandDef {
    bool present = false;
    bool visible = true;
    qreal height = 0;    // millimetres
    QString hideWhenEmpty; // a column: the band is left out when it is empty
    bool newPageBefore = false;
    std::vector<ElementDef> elements;
    bool hasSubreport() const;
};

struct GroupDef {
    QString name;
    QString key;         // a column of the query
    GroupBy by = GroupBy::Value;
    GroupOrder order = GroupOrder::Ascending;
    bool newPage = false;
    bool repeatHeader = false;
    BandDef header;
    BandDef footer;
};

struct PageSetup {
    QString sizeName = QStringLiteral("Letter");
    QSizeF size = {215.9, 279.4}; // millimetres as printed (landscape already turned)
    bool landscape = false;
    QMarginsF margins = {12.7, 12.7, 12.7, 12.7};
    QSizeF portraitSize() const { return landscape ? size.transposed() : size; }
};

// A report or one of its subreports.
struct SectionDef {
    QString name;
    // A subreport's heading as it prints it ("HOSPITAL CHARGES"): what its
    // lines are called in the exports; empty: its name.
    QString title;
    std::vector<ParameterDef> parameters;
    std::vector<TableDef> tables;
    QString query;
    std::vector<GroupDef> groups;
    BandDef reportHeader;
    BandDef pageHeader;
    BandDef detail;
    BandDef reportFooter;
    BandDef pageFooter;
    FontStyle font;
    // The exports' heading of a column (lower-case name) that no field of
    // the section heads itself: a group's key, a column its header prints.
    // The file's own, else the label a text prints before the column
    // ("Rhythm: {Rhythm}"), which heads its fields too.
    QMap<QString, QString> captions;
};

struct ReportDefinition {
    QString title;
    // The name an export or a PDF is offered under, before it is made fit
    // for a file: a template of parameters and the first line's columns;
    // empty: the title.
    std::vector<TextPiece> fileName;
    // The line printed in place of the lines when the query finds none
    // ("Nothing was recorded in this period."): a band of the body's width;
    // not present when the file gives none.
    BandDef noData;
    PageSetup page;
    SectionDef main;
    std::vector<SectionDef> subreports;
    std::vector<QImage> pictures;
};

// Parses a report file's text. sourceName names it in messages; folder is
// where pictures are looked up. Throws ReportError.
std::shared_ptr<const ReportDefinition> parseReportDefinition(const QByteArray& json, const QString& sourceName,
                                                              const QString& folder);

// A query split at its {Alias} and {?Parameter} references.
struct QueryPiece {
    enum Kind { Sql, Table, Parameter };
    Kind kind = Sql;
    QString text;       // SQL text, a table alias or a parameter name
    int dayOffset = 0;  // {?EndDate+1}: days added to a date parameter
};
std::vector<QueryPiece> splitQuery(const QString& sql); // throws ReportError
std::vector<TextPiece> splitTextTemplate(const QString& text); // throws ReportError

// Identifier rules shared by the parser and re-pointing.
bool isIdentifier(const QString& s);
bool isQualifiedLocation(const QString& location);

} // namespace platform::report
