#pragma once
// SDL's log and ALSA's error messages go to the engine's log at debug level instead of the
// player's terminal: without a sound device ALSA alone prints a screenful before the game's own
// one-line warning. TICLES_LOG=debug shows them again.

namespace platform::LibraryLogs {
// Idempotent; call before SDL starts a subsystem.
void Route();
}  // namespace platform::LibraryLogs
