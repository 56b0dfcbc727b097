#pragma once
// How a window tells its user that one of a save's checks refused it
// (his/db/SaveChecks.h): the check's words alone, which say what changed
// and where and that nothing was saved, with the exclamation icon. The
// window stays as it was, every text kept.
#include "his/db/SaveChecks.h"

#include <QString>

namespace shared {

void TellRefused(const his::db::SaveRefused& refused, const QString& title = QStringLiteral("Message"));

} // namespace shared
