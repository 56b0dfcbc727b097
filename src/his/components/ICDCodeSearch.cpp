#include "his/components/ICDCodeSearch.h"

namespace his::components {

bool ICDCodeSearch::ValidateICDCode()
{
    return false;
}

} // namespace his::components
