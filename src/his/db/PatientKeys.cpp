/*
 * Sorts patient keys by their text alone: trimmed all-digit keys are admissions and go to
 * tbPatient, while walk-in "W" numbers and every other key go to tbOutPatient.
 */
#include "his/db/PatientKeys.h"
#include "his/db/Decimal.h"

namespace his::db {

bool IsAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!IsAsciiDigit(c))
            return false;
    return true;
}

bool IsAdmissionNumber(const QString& idNum) { return IsAllDigits(idNum.trimmed()); }

bool IsWalkInNumber(const QString& idNum)
{
    const QString id = idNum.trimmed();
    // "W" alone fails, because IsAllDigits refuses the empty rest.
    return id.startsWith(u'W') && IsAllDigits(id.mid(1));
}

QString PatientTableOf(const QString& idNum)
{
    return IsAdmissionNumber(idNum) ? QStringLiteral("patient_data.tbPatient") : QStringLiteral("patient_data.tbOutPatient");
}

} // namespace his::db
