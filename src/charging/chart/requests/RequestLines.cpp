/*
 * Reads a patient's pending ward request lines into typed charge-grid rows and gets the chart
 * window ready for that patient. ReadRequestLines produces the lines, and both RequestNumbersOf
 * and PutLinesInGrid consume them. LoadPatientForChart does not use the lines; it works only on
 * the shared program values and the patient-search component.
 */
#include "charging/chart/requests/RequestLines.h"
#include "charging/panel/ChargeGrid.h"
#include "his/components/PatientSearch.h"
#include "his/db/Connection.h"
#include "his/db/procedures/station/WardRequests.h"
#include "shared/ProgramValues.h"
#include "shared/userlog/clsPatient.h"

namespace charging::chart {

using charging::panel::ChargeGridRow;
using his::db::Money;
using his::db::Quantity;

namespace {

// Case and surrounding blanks are ignored, so "y ", "1" and "true" count as set. Anything else
// counts as unset, including an empty or null value and text such as "YES".
bool flag(const QVariant& v)
{
    const QString t = v.toString().trimmed().toUpper();
    return t == QLatin1String("Y") || t == QLatin1String("1") || t == QLatin1String("TRUE");
}

} // namespace

std::vector<RequestLine> ReadRequestLines(his::db::Connection& conn, const QString& idNum)
{
    // Columns are read by position 0 to 11, so a change in the procedure's column order would
    // shift every field.
    const platform::RowSet rows = his::db::station::sp_PT_RequestExam(conn, idNum);
    std::vector<RequestLine> lines;
    for (int r = 0; r < rows.rowCount(); ++r) {
        RequestLine l;
        ChargeGridRow& g = l.Row;
        g.Department = rows.text(r, 0);
        g.Code = rows.text(r, 1);
        g.Particular = rows.text(r, 2);
        g.Price = Money::fromVariant(rows.value(r, 3));
        g.Quantity = Quantity::fromVariant(rows.value(r, 4));
        g.Amount = Money::fromVariant(rows.value(r, 5));
        g.WithItems = flag(rows.value(r, 6));
        g.OpenPrice = flag(rows.value(r, 7));
        g.SearchInventory = flag(rows.value(r, 8));
        g.LocationID = rows.text(r, 9);
        g.InventoryCode = rows.text(r, 10);
        l.RequestNum = rows.text(r, 11);
        lines.push_back(std::move(l));
    }
    return lines;
}

QStringList RequestNumbersOf(const std::vector<RequestLine>& lines)
{
    // Keeps the first occurrence only, so lines numbered R1, R2, R1 give R1, R2. An empty request
    // number is kept once like any other.
    QStringList numbers;
    for (const RequestLine& l : lines)
        if (!numbers.contains(l.RequestNum))
            numbers << l.RequestNum;
    return numbers;
}

void PutLinesInGrid(charging::panel::ChargeGrid& grid, const std::vector<RequestLine>& lines)
{
    // Lines go to grid rows 1 to N and row 0 is never written. With 3 lines, rows 1 to 3 get them
    // and row 4 becomes the empty entry row.
    const int n = int(lines.size());
    for (int i = 0; i < n; ++i)
        grid.SetGridRow(i + 1, lines[size_t(i)].Row);
    grid.SetGridRow(n + 1, ChargeGridRow{});
    // The empty row is made current and its enter-cell handler is run as if the user had moved
    // there. The total is computed only after every row is in place.
    grid.setCurrentCell(n + 1, charging::panel::colDepartment);
    grid.grdTable_EnterCell();
    grid.ComputeTotalCharges();
}

void LoadPatientForChart(const QString& idNum, const QString& hospNum)
{
    auto& v = shared::Values();
    v.blnLoadUltraResults = true;
    v.blnLoadLabResults = true;
    v.blnLoadHeartResults = true;
    v.blnLoadNuclearResults = true;
    v.blnLoadPulmoResults = true;
    // Trimmed first, so an id ending in "B " still counts as a visit. For example, "12345B" opens
    // the out-patient visit, while any other id validates the admission.
    QString id = idNum.trimmed();
    QString hosp = hospNum.trimmed();
    const bool visit = id.endsWith(QLatin1Char('B'));
    // The account is set even when there is no connected search component. In that case only the
    // flags and the account change.
    shared::objPatient().PatientsAccount(id);
    if (auto* search = v.objPatientSearch; search && search->Connected()) {
        if (visit)
            search->PatientClass.clsOutPatient.OpenOutPatient(id, hosp);
        else
            search->ValidateAdmission(id);
    }
}

} // namespace charging::chart
