#include "admin/Windows.h"
#include "admin/frmPTExam.h"
#include "shared/windows/WindowRegistry.h"

namespace admin {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.addUnavailable(QStringLiteral("frmDiagnosisSettings"), QStringLiteral("PT Diagnosis Build-file"));
    r.add(QStringLiteral("frmPTExam"), QStringLiteral("Physical Therapy Procedures"), [](QWidget* p) { return new frmPTExam(p); });
    r.addUnavailable(QStringLiteral("frmProgSettings"), QStringLiteral("PT: Access Settings"));
    r.addUnavailable(QStringLiteral("frmTechnicianSettings"), QStringLiteral("Physical Therapist Build-file"));
    r.addUnavailable(QStringLiteral("frmTrails"), QStringLiteral("User Audit Trails"));
    r.addUnavailable(QStringLiteral("frmUserLogs"), QStringLiteral("frmUserLogs"));
    r.addUnavailable(QStringLiteral("frmUserRights"), QStringLiteral("User Rights"));
}

} // namespace admin
