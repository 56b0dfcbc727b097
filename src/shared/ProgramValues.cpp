#include "shared/ProgramValues.h"

namespace shared {

namespace {
ProgramValues& store()
{
    static ProgramValues values;
    return values;
}
} // namespace

ProgramValues& Values() { return store(); }

void ResetValues() { store() = ProgramValues{}; }

} // namespace shared
