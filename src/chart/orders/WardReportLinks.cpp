/*
 * Turns the six ward-report links into data: a caption per index, a link built from the login and
 * patient facts, and a dispatcher that runs a link's preparation call by procedure name.
 * WardReportLinkFor builds a WardReportLink, and RunWardReportCall executes its optional Prepare
 * call on a connection before the report file is opened with the link's Values and Caption. The
 * procedure names built in WardReportLinkFor must match the names compared in RunWardReportCall;
 * any name missing from the dispatcher throws invalid_argument.
 */
#include "chart/orders/WardReportLinks.h"
#include "his/db/procedures/patient_data/Census.h"
#include "his/db/procedures/station/WardReports.h"

#include <stdexcept>

namespace chart::orders {

QString WardReportCaption(int index)
{
    // Indexed by link number, so this order must match the cases in WardReportLinkFor.
    static const char* const captions[WardReportCount] = {"Diet List",
                                                          "Census Report",
                                                          "Discharges for the Day",
                                                          "List of Requests / Orders",
                                                          "List of Medicines Posted",
                                                          "List of Supplies Posted"};
    // An index out of range, such as -1 or 6, gives a null QString instead of throwing, unlike
    // WardReportLinkFor.
    return index >= 0 && index < WardReportCount ? QString::fromLatin1(captions[index]) : QString();
}

WardReportLink WardReportLinkFor(int index, const WardReportFacts& f)
{
    // The trimmed copies go into the call arguments and report values; links 4 and 5 pass the
    // untrimmed IdNum instead.
    const QString dept = f.DeptName.trimmed();
    const QString code = f.DeptCode.trimmed();
    const QString name = f.HospitalName.trimmed();
    const QString address = f.HospitalAddress.trimmed();
    const QString id = f.IdNum.trimmed();
    switch (index) {
    case 0:
        return {WardReportCall{QStringLiteral("Nurse_DietList"), {dept}}, QStringLiteral("Nurse_Report1.RPT"),
                {name, address, code}, QStringLiteral("Diet List")};
    case 1:
        // The procedure receives the QDate itself, while the report receives it as MM/dd/yyyy
        // text, so day 2 of month 3 reads 03/02 followed by the year.
        return {WardReportCall{QStringLiteral("sp_Adm_CensusByStation"), {f.Today, dept}},
                QStringLiteral("CensusByStation_DOV.rpt"), {f.Today.toString(QStringLiteral("MM/dd/yyyy"))},
                QStringLiteral("Census Report by Station")};
    case 2:
        // The report is told the day too: its preparation writes nothing it
        // could read the day from.
        return {WardReportCall{QStringLiteral("Nurse_dischargeList"), {dept, f.Today}},
                QStringLiteral("NurseDischargeReport.rpt"),
                {code, name, address, f.Today.toString(QStringLiteral("MM/dd/yyyy"))}, QStringLiteral("Discharged List")};
    case 3:
        // The preparation writes nothing, so the report takes the ID itself.
        return {WardReportCall{QStringLiteral("Nurse_RequestStatus"), {id}}, QStringLiteral("Nurse_Request.RPT"), {id},
                QString()};
    case 4:
        // Links 4 and 5 have no preparation call, so the report file works from the ID alone.
        return {std::nullopt, QStringLiteral("Posted Medicines.RPT"), {f.IdNum}, QString()};
    case 5:
        return {std::nullopt, QStringLiteral("Posted Supplies.RPT"), {f.IdNum}, QString()};
    default:
        // Any index outside 0 to 5 throws, so callers range-check against WardReportCount first.
        throw std::out_of_range("no such ward-report link");
    }
}

void RunWardReportCall(his::db::Connection& conn, const WardReportCall& call)
{
    namespace station = his::db::station;
    const QVariantList& a = call.Arguments;
    // QVariantList::value turns a missing argument into an empty QVariant, so a short list gives
    // empty text here and an invalid QDate below.
    const auto text = [&a](int i) { return a.value(i).toString(); };
    // Dispatch uses exact, case-sensitive names, and each branch reads arguments at the positions
    // WardReportLinkFor put them: the census call has the date at 0 and the department at 1, and
    // the discharge call has them the other way round.
    if (call.Procedure == QLatin1String("Nurse_DietList"))
        station::Nurse_DietList(conn, text(0));
    else if (call.Procedure == QLatin1String("sp_Adm_CensusByStation"))
        his::db::patient_data::sp_Adm_CensusByStation(conn, a.value(0).toDate(), text(1));
    else if (call.Procedure == QLatin1String("Nurse_dischargeList"))
        station::Nurse_dischargeList(conn, text(0), a.value(1).toDate());
    else if (call.Procedure == QLatin1String("Nurse_RequestStatus"))
        station::Nurse_RequestStatus(conn, text(0));
    else
        throw std::invalid_argument("unknown ward-report procedure");
}

} // namespace chart::orders
