/*
 * On glibc, turns off the allocator's fast bins; on other C libraries it does nothing.
 */
#include "platform/data/Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void TuneAllocatorForLargeReads()
{
#if defined(__GLIBC__)
    mallopt(M_MXFAST, 0);
#endif
}

} // namespace platform
