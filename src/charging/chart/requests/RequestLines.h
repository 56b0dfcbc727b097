#pragma once
// The lines of a patient's pending ward requests as the chart window's
// charge grid takes them, and the patient load that goes with them.
#include "charging/panel/ChargeGridRow.h"

#include <QStringList>
#include <vector>

namespace his::db { class Connection; }
namespace charging::panel { class ChargeGrid; }

namespace charging::chart {

struct RequestLine {
    charging::panel::ChargeGridRow Row;
    QString RequestNum;
};

// The pending lines of the patient's ward requests, typed.
std::vector<RequestLine> ReadRequestLines(his::db::Connection& conn, const QString& idNum);
// The distinct request numbers of the lines, in order.
QStringList RequestNumbersOf(const std::vector<RequestLine>& lines);
// Rows 1 .. N hold the lines, row N + 1 is empty and current, the total
// follows.
void PutLinesInGrid(charging::panel::ChargeGrid& grid, const std::vector<RequestLine>& lines);
// Loads the patient into the patient-search component (the admission, or
// the out-patient visit and its account) and sets the result pages to load,
// so the component holds the patient the chart window will show.
void LoadPatientForChart(const QString& idNum, const QString& hospNum);

} // namespace charging::chart
