#pragma once
// The checks of the charge grid's rows that every host's save asks before
// it writes: nothing posts at zero, and nothing counted in the total is
// left out of the save.
#include "charging/panel/ChargeGridRow.h"
#include "charging/panel/ChargeMessage.h"

#include <QVector>
#include <optional>

namespace charging::panel {

// A coded row whose amount is zero or missing (an item no rate priced, a
// fee left at nothing): "You cannot post zero amount. Please check your
// entry." nullopt when no such row.
std::optional<ChargeMessage> ZeroAmountRefusal(const QVector<ChargeGridRow>& rows);

// A row that holds an amount but no item code (a department without items
// charged by its amount alone): the total counts it, but it has nothing to
// post under, so the save is refused by naming it rather than leaving it
// out. nullopt when every row with an amount has a code.
std::optional<ChargeMessage> UncodedChargeRefusal(const QVector<ChargeGridRow>& rows);

} // namespace charging::panel
