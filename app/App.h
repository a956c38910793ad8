#pragma once
// Runs the game for a parsed command line: builds the host and its services, loads the game
// scene, drives frames, and writes the state dump and trace at the end.

#include "app/Options.h"

namespace app {

// Returns the process exit code.
int Run(const Options& options);

}  // namespace app
