#pragma once
// The Report menu's date-range reports: one table of items and the one
// routine that runs any of them. An item asks for a date range in the
// report-date prompt (or asks nothing), builds its ordered values, loads its
// report file from the Reports folder and opens it in the report viewer.
// The exported reports, the patient ledger and the procedure chooser reuse
// the prompt, the values and the checks below.
#include "admin/ReportCalls.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace admin {

// One value of a report's list, as the report table names it.
enum class ValueKind {
    From,              // the prompt's start date, as text ("" before any OK)
    To,                // the prompt's end date
    Name,              // the hospital's name
    Address,           // the hospital's address
    Phone,             // the hospital's phone number
    User,              // the logged-in user's name as the login gives it
    UserTrimmed,       // the same without blanks around it
    PreparerTrimmed,   // UserTrimmed followed by " ,PTRP"
    PreparerUntrimmed, // User followed by ", PTRP"
    Position,          // the user's position, "" when none
    PatientId,         // the admission or visit number last chosen in a patient list
    Text,              // a fixed text: a title, "PT", "I", "O" or "%"
};

struct ReportValue {
    ValueKind kind;
    QString text;  // Text only
};

// The values, read now, in the list's order.
shared::ReportParams BuildReportParams(const std::vector<ReportValue>& values);

enum class Prompt {
    Caption,     // the prompt shows the item's caption
    OwnCaption,  // the prompt keeps its own caption, "Report Date"
    None,        // no prompt: the item prints at once
};

struct ReportItem {
    QString control;        // the menu item ("mnuPTDiagnosisReport")
    QStringList sites;      // the client sites this row is for; empty: every other site
    Prompt prompt = Prompt::Caption;
    QString promptCaption;
    QString file;           // in the Reports folder, letter for letter
    Loader loader = Loader::LoadReport;
    std::vector<ReportValue> values;
    bool showGroupTree = false;
    QString viewerCaption;
};

// The forty items, in menu order (an item chosen by client site has a row
// per choice, the site's first).
const std::vector<ReportItem>& ReportMenuItems();
// The row an item runs at a client site (compared exactly); nullptr when
// the control is not an item of the table.
const ReportItem* ReportItemFor(const QString& control, const QString& site);

// The date-range report pattern: prompt (unless the item has none), values,
// load, preview with direct printing off. A cancelled prompt ends it with
// nothing loaded.
void RunReportItem(const ReportItem& item, QWidget* parent);

// Shows the report-date prompt; an empty caption keeps the prompt's own.
// True when the user confirmed a range (strReportDateFrom/To then hold it).
bool AskReportDates(const QString& caption, QWidget* parent);

// Whether the logged-in user holds the report right (8), read afresh from
// the saved rights. Without it the user is told and nothing prints.
bool MayPrintReports();

// Runs a report routine; a report file that cannot be loaded or run, or a
// query that fails, is shown to the user instead of passing on.
void TellingFailures(const std::function<void()>& work);

} // namespace admin
