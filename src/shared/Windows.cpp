/*
 * Adds each of the eight shared windows to the registry under its object name, with a caption and
 * a factory lambda. The lambda builds the window with the parent widget it is given. Nothing is
 * constructed here; a window exists only once its factory is called.
 */
#include "shared/Windows.h"
#include "shared/codes/frmPTDiagnosis.h"
#include "shared/codes/frmRevenue.h"
#include "shared/history/frmPtHistory.h"
#include "shared/report/frmReport.h"
#include "shared/report/frmReportViewer.h"
#include "shared/validation/frmAccess.h"
#include "shared/validation/frmPassEntry.h"
#include "shared/validation/frmTransaction_UserValidation.h"
#include "shared/windows/WindowRegistry.h"

namespace shared {

void RegisterWindows(WindowRegistry& r)
{
    r.add(QStringLiteral("frmAccess"), QStringLiteral("ENTER PASSWORD:"), [](QWidget* p) { return new frmAccess(p); });
    r.add(QStringLiteral("frmPassEntry"), QStringLiteral("Password Entry"), [](QWidget* p) { return new frmPassEntry(p); });
    r.add(QStringLiteral("frmPTDiagnosis"), QStringLiteral("PT Diagnosis Codes"), [](QWidget* p) { return new frmPTDiagnosis(p); });
    r.add(QStringLiteral("frmPtHistory"), QStringLiteral("Patient's Rehabilition History"), [](QWidget* p) { return new frmPtHistory(p); });
    r.add(QStringLiteral("frmReport"), QStringLiteral("Report Date"), [](QWidget* p) { return new frmReport(p); });
    // The report viewer is the one entry registered with an empty caption.
    r.add(QStringLiteral("frmReportViewer"), QString(), [](QWidget* p) { return new frmReportViewer(p); });
    r.add(QStringLiteral("frmRevenue"), QStringLiteral("Revenue Codes"), [](QWidget* p) { return new frmRevenue(p); });
    r.add(QStringLiteral("frmTransaction_UserValidation"), QStringLiteral("Access Code Entry"),
          [](QWidget* p) { return new frmTransaction_UserValidation(p); });
}

} // namespace shared
