/*
 * Shows a refused save's own message alone, in an exclamation box under the given title.
 */
#include "shared/saves/SaveRefusal.h"
#include "platform/ui/MsgBox.h"

namespace shared {

void TellRefused(const his::db::SaveRefused& refused, const QString& title)
{
    platform::ui::MsgBox(refused.message(), platform::ui::MsgBoxStyle::Exclamation, title);
}

} // namespace shared
