#pragma once

namespace platform {

// Sets the C library's allocator for a program that reads large results. A
// read of a quarter of a million rows holds each value in a small block of
// its own; letting it go otherwise fills the allocator's "fast bins", which
// the next larger request then sorts through all at once (a sixth of a large
// report's CPU). Without them a freed block goes back through the thread's
// small cache or is merged with its neighbours as it comes. Called once, at
// the start, before the program allocates much.
void TuneAllocatorForLargeReads();

} // namespace platform
