#pragma once
// The windows of the program a test program links, registered as start-up
// registers them; the build writes this function for each test program, with
// the subsystems that program links (none for a test of the platform).
namespace testmain {
void RegisterProgramWindows();
} // namespace testmain
