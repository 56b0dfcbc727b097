#pragma once
// LABORATORY: the laboratory results of a patient and of one request, as
// the nursing results component and the laboratory result viewer read them.
#include "his/db/Connection.h"

namespace his::db::laboratory {

// One row per exam of every request of the admission or visit, oldest
// first: "REQUESTNUM", "RESULTDATE", "LabExamID", "LabExam", "SectionName".
RowSet PatientResults(Connection& conn, const QString& idNum);

// The exams of one request of the admission or visit idNum, by section:
// "LabExamID", "LabExam", "SectionName", "ResultText", "RESULTDATE". No row
// when the request is not that patient's.
RowSet RequestResults(Connection& conn, const QString& requestNum, const QString& idNum);

} // namespace his::db::laboratory
