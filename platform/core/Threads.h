#pragma once
// Whether this build can start threads. A browser build without -pthread cannot: a
// std::thread aborts there, so the audio streamer and the ad network's worker do their work
// on the frame loop instead (the README's browser section says why the page has no threads).

namespace platform {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace platform
