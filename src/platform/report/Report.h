#pragma once
// An open report file: its parameter fields with their current values, its
// tables with their current locations and log-on, its subreports, and the
// query runner its queries go through. run() queries and lays out pages.
//
// The engine knows nothing of the database behind the runner: whoever opens
// a report hands it a runner over the program's own connection, and a table
// location only decides which schema a query's {Alias} reads.
#include "platform/data/RowSet.h"
#include "platform/report/Document.h"
#include "platform/report/ReportDefinition.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::report {

namespace layout {
class LayoutEngine;
}

// Runs one statement with "?" placeholders and its bound values.
using QueryRunner = std::function<platform::RowSet(const QString& sql, const QVariantList& params)>;

// Watches a layout that runs long: told the rows laid out so far at each new
// page, and asked at each page whether to stop (then ReportCancelled).
struct LayoutWatch {
    std::function<void(int rowsDone, int rowsTotal)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

class ParameterField {
public:
    explicit ParameterField(ParameterDef def) : m_def(std::move(def)) {}
    const QString& name() const { return m_def.name; }
    ParameterType type() const { return m_def.type; }
    const QString& prompt() const { return m_def.prompt; }
    // How its values print (docs/reports.md, Parameters).
    const QMap<QString, QString>& words() const { return m_def.words; }
    bool hasCurrentValue() const { return m_value.has_value(); }
    // The value as handed over (no value: an invalid QVariant).
    QVariant currentValue() const { return m_value.value_or(QVariant()); }
    void addCurrentValue(const QVariant& value) { m_value = value; }
    void clearCurrentValue() { m_value.reset(); }
    // The value as the parameter's type: a QDate for a date, an exact
    // number's text for a number, text for text; Null when it has none.
    // Throws ReportError when the value is not of the parameter's kind.
    QVariant typedValue() const;

private:
    ParameterDef m_def;
    std::optional<QVariant> m_value;
};

class ReportTable {
public:
    explicit ReportTable(TableDef def) : m_def(std::move(def)) {}
    const QString& alias() const { return m_def.alias; }
    const QString& location() const { return m_def.location; }
    bool isPinned() const { return m_def.pinned; }
    const LogOnInfo& logOn() const { return m_def.logOn; }

    // Sets a qualified location ("billing.tbBillCharges"); throws
    // ReportError for anything that is not one.
    void setLocation(const QString& location);
    // Puts a database in front of the location's part from its first "."
    // on. A pinned table stays; returns whether the location changed.
    bool repoint(const QString& database);
    // Records who reads the table. There is no password: the queries run
    // over the connection the runner was given.
    void setLogOnInfo(const QString& server, const QString& database, const QString& user);
    // The name a query reads: database and table ("billing.tbBillCharges").
    QString sqlName() const;

private:
    TableDef m_def;
};

class Report {
public:
    // Opens a report file. Throws ReportError for a missing, unreadable or
    // malformed file, naming the file and the fault.
    static std::unique_ptr<Report> open(const QString& path);
    // A report from text in memory (tests, tools); folder holds its pictures.
    static std::unique_ptr<Report> fromText(const QByteArray& json, const QString& name, const QString& folder = {});
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& path() const { return m_path; }
    // The report's name: the file's name without extension, or the
    // subreport's name.
    const QString& name() const { return m_section->name; }
    const QString& title() const { return m_definition->title; }
    const ReportDefinition& definition() const { return *m_definition; }
    const SectionDef& section() const { return *m_section; }
    bool isSubreport() const { return m_parent != nullptr; }

    std::vector<ParameterField>& parameterFields() { return m_parameters; }
    const std::vector<ParameterField>& parameterFields() const { return m_parameters; }
    ParameterField* parameterField(const QString& name);
    // Value i goes to the i-th parameter field, in the report's order;
    // values past the last field are ignored, fields past the last value
    // are left as they are, and an empty list sets nothing.
    void setParameterValues(const QVariantList& values);

    std::vector<ReportTable>& tables() { return m_tables; }
    const std::vector<ReportTable>& tables() const { return m_tables; }
    ReportTable* table(const QString& alias);

    QStringList subreportNames() const;
    // The named subreport of this report (case-insensitive). Throws
    // ReportError when there is none.
    Report& openSubreport(const QString& name);

    // Replaces the text of every text element with this name, in this
    // report's own bands. Returns whether one was found.
    bool setTextObject(const QString& name, const QString& text);
    std::optional<QString> textObject(const QString& name) const;

    // Queries run through this runner; a subreport uses its parent's.
    void setQueryRunner(QueryRunner runner) { m_runner = std::move(runner); }
    bool hasQueryRunner() const;

    // The print date and time that {PrintDate} shows (now by default).
    void setPrintTime(const QDateTime& when) { m_printTime = when; }

    // The query as it goes to the runner: {Alias} replaced by the table's
    // current location, {?Name} by "?" with the value bound in order.
    struct BoundQuery {
        QString sql;
        QVariantList params;
    };
    BoundQuery boundQuery(const std::map<QString, QVariant>& overrides = {}) const;
    // Runs this report's query. Throws ReportError (with the report's name
    // and the database's message) when it fails or no runner is set.
    platform::RowSet fetch(const std::map<QString, QVariant>& overrides = {}) const;

    // Runs the queries and lays out the pages.
    Document run();
    // Lays out the pages over rows already fetched (subreports still query).
    Document layOut(platform::RowSet rows, const LayoutWatch& watch = {});
    // The runner the report's queries go through (a subreport's is its parent's).
    const QueryRunner& queryRunner() const;

private:
    Report(std::shared_ptr<const ReportDefinition> def, const SectionDef* section, Report* parent);
    friend class layout::LayoutEngine;

    std::shared_ptr<const ReportDefinition> m_definition;
    const SectionDef* m_section;
    Report* m_parent;
    QString m_path;
    std::vector<ParameterField> m_parameters;
    std::vector<ReportTable> m_tables;
    std::vector<std::unique_ptr<Report>> m_subreports;
    std::map<QString, QString> m_textObjects;  // lower-case name -> text
    QueryRunner m_runner;
    QDateTime m_printTime;
};

} // namespace platform::report
