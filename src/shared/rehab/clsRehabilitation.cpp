/*
 * Implements the shared rehabilitation object. The list methods forward to procedures on cnSQL;
 * the paged lists are wrapped by ReadAsShown into RowSources. PTArcode and PTPatients store their
 * results in members for later windows to read. The one instance lives in a function-local
 * unique_ptr: objRehabilitation creates it and ResetRehabilitation drops it, so values set by one
 * window last until a reset.
 */
#include "shared/rehab/clsRehabilitation.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "his/db/procedures/station/Progress.h"
#include "shared/ProgramValues.h"

#include <memory>

namespace shared {

namespace ca = his::db::clinical_area;

namespace {

his::db::Connection& cnSQL()
{
    // Throws DbError instead of dereferencing a missing connection.
    if (!Values().cnSQL)
        throw his::db::DbError(QStringLiteral("There is no connection to the database."));
    return *Values().cnSQL;
}

QString dateText(const QVariant& v)
{
    // An invalid date gives "", which leaves a header date box blank.
    const QDateTime dt = platform::RowSet::toDateTime(v);
    return dt.isValid() ? dt.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

std::unique_ptr<clsRehabilitation>& instance()
{
    // Starts empty; objRehabilitation fills it on first use.
    static std::unique_ptr<clsRehabilitation> one;
    return one;
}

} // namespace

platform::RowSet clsRehabilitation::CheckStatus(const QString& strIdNum)
{
    return ca::sp_Get_AllPTPatientWithResult(cnSQL(), strIdNum);
}

std::unique_ptr<platform::RowSource> clsRehabilitation::LoadPTPatient(const QString& strType, const QString& strSearch)
{
    // The type is ignored, so the list depends only on strSearch.
    Q_UNUSED(strType);
    return his::db::ReadAsShown(cnSQL(), ca::WaitingRequests(cnSQL(), strSearch));
}

std::unique_ptr<platform::RowSource> clsRehabilitation::LoadPTSearchPatient(const QString& strName, const QString& strType)
{
    Q_UNUSED(strType);
    return his::db::ReadAsShown(cnSQL(), ca::RequestsWithResult(cnSQL(), strName));
}

platform::RowSet clsRehabilitation::LoadPTHistory(const QString& strIdNum)
{
    return his::db::station::sp_Get_RehabPtProgress(cnSQL(), strIdNum);
}

platform::RowSet clsRehabilitation::CashCommunication() { return ca::sp_Get_PTCashList(cnSQL()); }

std::unique_ptr<platform::RowSource> clsRehabilitation::PatientList(const QString& strPatientName, const QString& strType)
{
    // Only the name is trimmed; the type is passed as given.
    return his::db::ReadAsShown(cnSQL(), ca::CashPatients(cnSQL(), strPatientName.trimmed(), strType));
}

std::unique_ptr<platform::RowSource> clsRehabilitation::SearchPatient(const QString& strPatientName)
{
    return ca::SearchPTPatientAsShown(cnSQL(), strPatientName.trimmed());
}

std::unique_ptr<platform::RowSource> clsRehabilitation::SearchPatientWithResult(const QString& strPatientName)
{
    return his::db::ReadAsShown(cnSQL(), ca::NewestResultOfEachAdmission(cnSQL(), strPatientName.trimmed()));
}

platform::RowSet clsRehabilitation::PTList(const QString& strType) { return ca::sp_Get_PTPatient(cnSQL(), strType); }

void clsRehabilitation::PTArcode(const QString& strRevenue)
{
    const platform::RowSet rs = his::db::station::sp_GetPt_ArCode(cnSQL(), strRevenue);
    m_strArcode = rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("CMcode"));
}

void clsRehabilitation::PTPatients(const QString& strPatientType, const QString& strIdNum)
{
    const QString id = strIdNum.trimmed();
    platform::RowSet rs;
    // An empty ID skips the query, which leaves rs empty and clears all four fields.
    if (!id.isEmpty())
        rs = ca::sp_Get_RehabMeds(cnSQL(), strPatientType, {}, {}, id);
    // The ID is matched by prefix: the row of exactly this ID, if any.
    int found = -1;
    // Takes the first row whose "Admission #" equals the ID, ignoring case. For ID "A12" with rows
    // "A123" and "A12", row 1 is chosen; with only "A123", nothing matches.
    for (int r = 0; r < rs.rowCount() && found < 0; ++r)
        if (rs.text(r, QStringLiteral("Admission #")).compare(id, Qt::CaseInsensitive) == 0)
            found = r;
    if (found < 0) {
        // All four fields clear together, so none keeps the previous patient's value.
        m_PatientName.clear();
        m_AdmDate.clear();
        m_DischargeDate.clear();
        m_HospNum.clear();
        return;
    }
    m_PatientName = rs.text(found, QStringLiteral("Patient Name"));
    m_AdmDate = dateText(rs.value(found, QStringLiteral("admission date")));
    m_DischargeDate = dateText(rs.value(found, QStringLiteral("Discharge Date")));
    m_HospNum = rs.text(found, QStringLiteral("Hospital #"));
}

clsRehabilitation& objRehabilitation()
{
    auto& one = instance();
    // After ResetRehabilitation, the next call makes a fresh instance with default fields.
    if (!one)
        one = std::make_unique<clsRehabilitation>();
    return *one;
}

// Destroys the instance, so references taken from objRehabilitation earlier must not be used
// afterwards.
void ResetRehabilitation() { instance().reset(); }

} // namespace shared
