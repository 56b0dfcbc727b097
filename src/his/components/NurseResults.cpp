/*
 * Chooses where one kind of result comes from. Kind "4" reads the laboratory results, kinds "1" to
 * "3" read the radiology results of one section, and any other kind raises a DbError.
 */
#include "his/components/NurseResults.h"

#include "his/db/Connection.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/laboratory/Results.h"
#include "his/db/procedures/radiology/Results.h"

namespace his::components {

namespace {

// Maps a radiology kind to its section code; for example, "2" gives "US". Any other kind gives "",
// which GetResults treats as unknown.
QString sectionOf(const QString& kind)
{
    if (kind == QLatin1String("1"))
        return QStringLiteral("XR");
    if (kind == QLatin1String("2"))
        return QStringLiteral("US");
    if (kind == QLatin1String("3"))
        return QStringLiteral("CT");
    return {};
}

} // namespace

platform::RowSet NurseResults::GetResults(db::Connection& connection, const QString& idNum, const QString& kind) const
{
    if (kind == QLatin1String("4"))
        return db::laboratory::PatientResults(connection, idNum);
    const QString section = sectionOf(kind);
    if (section.isEmpty())
        throw db::DbError(QStringLiteral("There is no kind of result \"%1\".").arg(kind));
    return db::radiology::SectionResults(connection, idNum, section, QStringLiteral("TRANS. NO"));
}

} // namespace his::components
