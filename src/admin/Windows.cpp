/*
 * Registers the department's administration windows with the shared window registry. Each is
 * listed under a name that matches the window's own object name, with the caption it shows and a
 * factory that builds a new window on the given parent, so other parts of the program can open one
 * by name.
 */
#include "admin/Windows.h"
#include "admin/frmDiagnosisSettings.h"
#include "admin/frmPTExam.h"
#include "admin/frmProgSettings.h"
#include "admin/frmTechnicianSettings.h"
#include "admin/frmTrails.h"
#include "admin/frmUserLogs.h"
#include "admin/frmUserRights.h"
#include "shared/windows/WindowRegistry.h"

namespace admin {

void RegisterWindows(shared::WindowRegistry& r)
{
    // Each factory makes a new window on each call, parented to p; the caption passed here matches
    // the title that window's constructor sets.
    r.add(QStringLiteral("frmDiagnosisSettings"), QStringLiteral("PT Diagnosis Build-file"),
          [](QWidget* p) { return new frmDiagnosisSettings(p); });
    r.add(QStringLiteral("frmPTExam"), QStringLiteral("Physical Therapy Procedures"), [](QWidget* p) { return new frmPTExam(p); });
    r.add(QStringLiteral("frmProgSettings"), QStringLiteral("PT: Access Settings"),
          [](QWidget* p) { return new frmProgSettings(p); });
    r.add(QStringLiteral("frmTechnicianSettings"), QStringLiteral("Physical Therapist Build-file"),
          [](QWidget* p) { return new frmTechnicianSettings(p); });
    r.add(QStringLiteral("frmTrails"), QStringLiteral("User Audit Trails"), [](QWidget* p) { return new frmTrails(p); });
    // Nothing in the program opens the user-log viewer; it is here by name.
    r.add(QStringLiteral("frmUserLogs"), QStringLiteral("User Logs Viewer"), [](QWidget* p) { return new frmUserLogs(p); });
    r.add(QStringLiteral("frmUserRights"), QStringLiteral("User Rights"), [](QWidget* p) { return new frmUserRights(p); });
}

} // namespace admin
