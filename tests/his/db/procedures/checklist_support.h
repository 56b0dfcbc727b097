#pragma once
// PT requests of the check-box result forms, posted as the chart window posts
// them (one logbook line each), and the treatment-number counter, for tests
// that need a request of a known quantity and a known next number.
#include "his/db/Connection.h"

#include <QDateTime>

namespace checklist_fixture {

// The exams whose results the forms record (build_file.tbcoPTExam.ResultForm).
inline const QString kSoftGoodsExam = QStringLiteral("1019");
inline const QString kModalitiesExam = QStringLiteral("1021");
inline const QString kGymExam = QStringLiteral("1023");

// A request of `exam` for an admission or visit; `resultStatus` "R" is a
// cancelled charge.
inline void addRequest(his::db::Connection& c, const QString& requestNum, const QString& idNum, const QString& hospNum,
                       const QString& exam, const QString& quantity = QStringLiteral("1"),
                       const QString& resultStatus = QString())
{
    c.exec(QStringLiteral("INSERT INTO clinical_area.tbptlogbook (requestnum, refnum, ptexamid, RevenueID, HospNum, IdNum, "
                          "PatientType, Quantity, Amount, TransDate, UserID, Source, ResultStatus, result) "
                          "VALUES (?, 'C9001P', ?, 'PT', ?, ?, 'I', ?, 350, ?, '0002', 'D', ?, '')"),
           {requestNum, exam, hospNum, idNum, quantity, QDateTime(QDate(2026, 12, 14), QTime(9, 30)),
            resultStatus.isNull() ? QStringLiteral("") : resultStatus});
}

inline void setTreatmentCounter(his::db::Connection& c, long long next)
{
    c.exec(QStringLiteral("UPDATE clinical_area.tbpt_ResultID SET ResultID = ? WHERE RowNo = 1"), {next});
}

inline long long treatmentCounter(his::db::Connection& c)
{
    return c.scalar(QStringLiteral("SELECT ResultID FROM clinical_area.tbpt_ResultID WHERE RowNo = 1")).toLongLong();
}

inline QString logbookResult(his::db::Connection& c, const QString& requestNum)
{
    return c.scalar(QStringLiteral("SELECT result FROM clinical_area.tbptlogbook WHERE requestnum = ?"), {requestNum}).toString();
}

inline long long treatmentsStored(his::db::Connection& c, const QString& requestNum)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM clinical_area.tbPT_Modalities WHERE RequestNum = ?"), {requestNum})
        .toLongLong();
}

} // namespace checklist_fixture
