#pragma once
// A message of the charging rules, as the window that shows it needs it: a
// look-up's notice or refusal, a save's refusal.
#include "platform/ui/MsgBox.h"

#include <QString>

namespace charging::panel {

struct ChargeMessage {
    QString Text;
    platform::ui::MsgBoxStyles Style;
    QString Title;
    bool operator==(const ChargeMessage&) const = default;
};

} // namespace charging::panel
