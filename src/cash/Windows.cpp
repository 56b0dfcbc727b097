#include "cash/Windows.h"
#include "cash/frmAssessStatus.h"
#include "cash/frmAssessment.h"
#include "cash/frmCashWalkIn.h"
#include "cash/frmCashWalkInPatient.h"
#include "shared/ProgramValues.h"
#include "shared/windows/WindowRegistry.h"

namespace cash {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.add(QStringLiteral("frmAssessStatus"), QStringLiteral("Assessment Status"),
          [](QWidget* p) { return new frmAssessStatus(p); });
    r.add(QStringLiteral("frmAssessment"), QStringLiteral("Cash Assessment Entry"),
          [](QWidget* p) { return new frmAssessment(p); });
    r.addUnavailable(QStringLiteral("frmCash"), QStringLiteral("Cash Patient"));
    r.addUnavailable(QStringLiteral("frmCashCom"), QStringLiteral("CASH COMMUNICATION"));
    r.addUnavailable(QStringLiteral("frmCashList"), QStringLiteral("frmCashList"));
    r.addUnavailable(QStringLiteral("frmCashPatient"), QStringLiteral("frmCashPatient"));
    r.add(QStringLiteral("frmCashWalkIn"), QStringLiteral("frmCashWalkIn"), [](QWidget* p) {
        const auto& v = shared::Values();
        return new frmCashWalkIn(v.strCurrentPatientType, v.strSearchPatientName, p);
    });
    r.add(QStringLiteral("frmCashWalkInPatient"), QStringLiteral("Register Cash Patient"),
          [](QWidget* p) {
              auto* w = new frmCashWalkInPatient(frmCashWalkInPatient::Copy::WalkIn, p);
              w->setOpensWalkInList(true);
              return w;
          });
}

} // namespace cash
