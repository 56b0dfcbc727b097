#pragma once
// BUILD_FILE: the ultrasound exam catalogue read by the order entry and its
// exam search.
#include "his/db/Connection.h"

namespace his::db::build_file {

// The exam whose id is `UltraExamId` (trimmed): ultraexamid, Ultraexam.
RowSet UltraExamById(Connection& conn, const QString& UltraExamId);
// The whole catalogue: UtraExam, UltraExamId, in name order.
RowSet UltraExams(Connection& conn);
// The exams whose names begin with `text` (case-insensitive; "%" and "_"
// are plain characters): ultraexam, ultraexamid, in name order.
RowSet UltraExamsByName(Connection& conn, const QString& text);

} // namespace his::db::build_file
