#include "receivables/Windows.h"
#include "charging/chart/ChargePosting.h"
#include "receivables/frmReceivableCharges.h"
#include "receivables/frmReceivableEntry.h"
#include "receivables/frmReceivableReprint.h"
#include "receivables/frmReceivableSearch.h"
#include "shared/ProgramValues.h"
#include "shared/rights/RightGuard.h"
#include "shared/windows/WindowRegistry.h"

namespace receivables {

void RegisterWindows(shared::WindowRegistry& r)
{
    // The receivable entry hands the list its patient; opened by name, the
    // list works on the program's current patient.
    r.add(QStringLiteral("frmReceivableCharges"), QStringLiteral("Receivable List of Charges"), [](QWidget* p) {
        const auto& v = shared::Values();
        auto c = charging::chart::ChargeListContext::FromProgramValues();
        c.HospNum = v.strCurrentHospNum.trimmed();
        c.IdNum = v.strCurrentIdNum.trimmed();
        c.PatientType = charging::chart::PatientClassOf(c.IdNum);
        c.RoomID = v.strRoomID;
        return new frmReceivableCharges(c, v.strValidatedUserID, p);
    });
    r.add(QStringLiteral("frmReceivableEntry"), QStringLiteral("Receivable Entry"),
          [](QWidget* p) { return new frmReceivableEntry(p); });
    r.add(QStringLiteral("frmReceivableReprint"), QStringLiteral("Receivable Re-print"),
          [](QWidget* p) { return new frmReceivableReprint(p); });
    r.add(QStringLiteral("frmReceivableSearch"), QString(),
          [](QWidget* p) { return new frmReceivableSearch(p); });

    // Late charges are entered only by a user who may charge: the one the
    // access-code dialog accepted before the search opens.
    for (const char* name : {"frmReceivableSearch", "frmReceivableEntry"})
        r.setGate(QString::fromLatin1(name), shared::RightGate(shared::Right::Charging, shared::GateUser::Validated));
}

} // namespace receivables
