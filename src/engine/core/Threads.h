#pragma once
// Whether this build can start threads. The browser build runs without shared memory,
// so that the page needs no cross-origin isolation; work that would go to a thread
// runs on the main thread there.
namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace eng
