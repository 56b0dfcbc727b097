#include "cash/Windows.h"
#include "cash/communications/frmCash.h"
#include "cash/communications/frmCashCom.h"
#include "cash/communications/frmCashList.h"
#include "cash/frmAssessStatus.h"
#include "cash/frmAssessment.h"
#include "cash/frmCashWalkIn.h"
#include "cash/frmCashWalkInPatient.h"
#include "shared/ProgramValues.h"
#include "shared/rights/RightGuard.h"
#include "shared/windows/WindowRegistry.h"

namespace cash {

void RegisterWindows(shared::WindowRegistry& r)
{
    r.add(QStringLiteral("frmAssessStatus"), QStringLiteral("Assessment Status"),
          [](QWidget* p) { return new frmAssessStatus(p); });
    r.add(QStringLiteral("frmAssessment"), QStringLiteral("Cash Assessment Entry"),
          [](QWidget* p) { return new frmAssessment(p); });
    // The cash-request road: the communication list opens the patient list,
    // which opens the charge entry; each hands the next its context.
    r.add(QStringLiteral("frmCash"), QStringLiteral("Cash Patient"), [](QWidget* p) { return new frmCash(p); });
    r.add(QStringLiteral("frmCashCom"), QStringLiteral("CASH COMMUNICATION"),
          [](QWidget* p) { return new frmCashCom(p); });
    r.add(QStringLiteral("frmCashList"), QString(), [](QWidget* p) {
        return new frmCashList(QString(), shared::Values().strCashReference, p);
    });
    r.add(QStringLiteral("frmCashPatient"), QStringLiteral("Register Cash Patient"),
          [](QWidget* p) { return new frmCashWalkInPatient(frmCashWalkInPatient::Copy::Cash, p); });
    r.add(QStringLiteral("frmCashWalkIn"), QString(), [](QWidget* p) {
        const auto& v = shared::Values();
        return new frmCashWalkIn(v.strCurrentPatientType, v.strSearchPatientName, p);
    });
    r.add(QStringLiteral("frmCashWalkInPatient"), QStringLiteral("Register Cash Patient"),
          [](QWidget* p) {
              auto* w = new frmCashWalkInPatient(frmCashWalkInPatient::Copy::WalkIn, p);
              w->setOpensWalkInList(true);
              return w;
          });

    // The posting roads open only for a user who may post on them: an
    // assessment by the menu's right, the cash-request charges by the
    // charging right.
    r.setGate(QStringLiteral("frmAssessment"), shared::RightGate(shared::Right::AssessmentEntry));
    for (const char* name : {"frmCashCom", "frmCashList", "frmCash"})
        r.setGate(QString::fromLatin1(name), shared::RightGate(shared::Right::Charging));
}

} // namespace cash
