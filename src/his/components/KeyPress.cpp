/*
 * Both key rules pass the typed character code unchanged to the platform key-filter function of
 * the same name.
 */
#include "his/components/KeyPress.h"
#include "platform/ui/KeyFilter.h"

namespace his::components {

int KeyPress::AllUppers(int keyAscii) const { return platform::ui::AllUppers(keyAscii); }
int KeyPress::IsNumber(int keyAscii) const { return platform::ui::IsNumber(keyAscii); }

} // namespace his::components
