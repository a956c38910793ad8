#pragma once
// The class-wide values of a game (screen flags, level difficulty, beat flags, the cached
// `instance` of every manager), taken aside so that a second game can run in the same process
// (a replay watched or exported inside the running game) and handed back afterwards, as if the
// second game had never run. Between Save and Restore only the other game may tick.

#include <memory>

namespace scene {

struct ClassState;

// Takes the values of the game that runs now, and leaves every class-wide value as a fresh
// process has it, the `instance` caches empty, for the next game's host.
std::shared_ptr<ClassState> TakeClassState();
// Puts back what TakeClassState took (after the other game's host is gone).
void RestoreClassState(const ClassState& state);

}  // namespace scene
