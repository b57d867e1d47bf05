// Waiting for a conversion without paying a sleep and a wake-up per line.
//
// A line's conversion takes tens of microseconds on a pool thread. Blocking
// in the future at once puts the main thread to sleep, and waking it again
// costs more than the conversion itself (measured: about 200 us per line in
// all instead of 70). So the wait first watches the future for a short
// budget, which covers an ordinary line, and only then blocks, for the long
// lines. It burns one core only while a conversion runs on another; the
// result, or the body's exception, is the future's as ever.
#pragma once

#include <chrono>
#include <future>

namespace Harvel::Core {

inline constexpr std::chrono::microseconds kWatchBudget{500};

template <class T>
T AwaitPromptly(std::future<T>& future) {
  const auto deadline = std::chrono::steady_clock::now() + kWatchBudget;
  while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
         std::chrono::steady_clock::now() < deadline) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  return future.get();
}

}  // namespace Harvel::Core
