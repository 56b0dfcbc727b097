/*
 * Keeps one function-local static ProgramValues; ResetValues replaces it with defaults and also
 * resets the rehabilitation object.
 */
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"

namespace shared {

namespace {
ProgramValues& store()
{
    static ProgramValues values;
    return values;
}
} // namespace

ProgramValues& Values() { return store(); }

void ResetValues()
{
    store() = ProgramValues{};
    ResetRehabilitation();
}

} // namespace shared
