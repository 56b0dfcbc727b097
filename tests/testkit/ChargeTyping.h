#pragma once
// The user at a charging window's grid: each text typed into the floating
// editor txtEntry and accepted with Enter, as the keys reach it.
#include <QStringList>

class QWidget;

namespace testkit {

void TypeAtChargeEditor(QWidget& window, const QStringList& texts);

} // namespace testkit
