// ZarnRun: one run of the game program, from an empty world to the end of the match it was asked for.
#pragma once

#include "apps/zarn/ZarnOptions.h"

namespace zarn::app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Builds the world, steps it until the run is over and prints the match summary; the game's log
// lines go to stdout as they are written. Returns the exit code (a failure is explained on stderr).
int Run(const Options& options);

}  // namespace zarn::app
