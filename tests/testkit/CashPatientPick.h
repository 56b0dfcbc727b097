#pragma once
// The user at the cash-patient pick list (frmCashWalkIn) that the cash
// assessment's patient search shows: the list as it loads, the row of one
// admission or visit chosen with a double-click.
#include "platform/ui/DialogScript.h"

#include <QString>

namespace testkit {

platform::ui::DialogScript::ModalAnswer PickCashPatient(const QString& idNum);

} // namespace testkit
