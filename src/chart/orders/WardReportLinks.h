#pragma once
// The six ward-report links of the "PROCESSED" page: for each, the station
// procedure that prepares it (if any), the report file, the values handed
// to the report and the caption of its preview.
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace his::db { class Connection; }

namespace chart::orders {

inline constexpr int WardReportCount = 6;

// What the links are made of: the login's department, the hospital, the
// patient in view and the workstation's date.
struct WardReportFacts {
    QString DeptName;
    QString DeptCode;
    QString HospitalName;
    QString HospitalAddress;
    QString IdNum;
    QDate Today;
};

struct WardReportCall {
    QString Procedure;  // "Nurse_DietList", "sp_Adm_CensusByStation", …
    QVariantList Arguments;
    bool operator==(const WardReportCall&) const = default;
};

struct WardReportLink {
    std::optional<WardReportCall> Prepare;
    QString File;  // in the Reports folder
    QVariantList Values;
    QString Caption;
};

// The link's caption on the page.
QString WardReportCaption(int index);
// What link `index` (0 to 5) runs for these facts.
WardReportLink WardReportLinkFor(int index, const WardReportFacts& facts);
// Runs the preparation call; database errors pass to the caller.
void RunWardReportCall(his::db::Connection& conn, const WardReportCall& call);

} // namespace chart::orders
