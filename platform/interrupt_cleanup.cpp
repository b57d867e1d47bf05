#include "platform/interrupt_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace Platform {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the flags");

enum SlotState : int { kFree, kClaimed, kArmed };

struct Slot {
  std::atomic<int> state{kFree};
  int folderFd = -1;
  char name[NAME_MAX + 1] = {};
};

Slot slots[4];

// The signal being handled, 0 before. The handler may run on any thread
// while another is creating a registered file: that thread either sees this
// set once its file exists and removes the file itself, or it armed the slot
// before the handler looked, and the handler removes it. Sequentially
// consistent order (the default) is what makes one of the two true.
std::atomic<int> interruptedBy{0};

[[noreturn]] void EndBy(int signal) {
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  // Another thread's raise is ending the process; nothing more may happen here.
  for (;;) ::pause();
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnInterrupt(int signal) {
  interruptedBy.store(signal);
  for (Slot& slot : slots) {
    if (slot.state.load() == kArmed) ::unlinkat(slot.folderFd, slot.name, 0);
  }
  // The signal stays blocked while the handler runs, so the raise takes
  // effect, with the default action, as soon as the handler returns.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

void RemoveTempFilesOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (const int signal : kSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

TempFileRegistration& TempFileRegistration::operator=(TempFileRegistration&& other) noexcept {
  if (this != &other) {
    Clear();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void TempFileRegistration::Set(int folderFd, std::string_view name) noexcept {
  if (slot_ < 0) {
    for (int i = 0; i < static_cast<int>(std::size(slots)) && slot_ < 0; ++i) {
      int expected = kFree;
      if (slots[i].state.compare_exchange_strong(expected, kClaimed)) slot_ = i;
    }
    if (slot_ < 0) return;
  }
  Slot& slot = slots[slot_];
  // Hidden from the handler while the name changes.
  slot.state.store(kClaimed);
  slot.folderFd = folderFd;
  const std::size_t length = std::min(name.size(), sizeof slot.name - 1);
  std::memcpy(slot.name, name.data(), length);
  slot.name[length] = '\0';
  slot.state.store(kArmed);
}

void TempFileRegistration::Created() noexcept {
  const int signal = interruptedBy.load();
  if (signal == 0 || slot_ < 0) return;
  ::unlinkat(slots[slot_].folderFd, slots[slot_].name, 0);
  EndBy(signal);
}

void TempFileRegistration::Clear() noexcept {
  if (slot_ < 0) return;
  slots[std::exchange(slot_, -1)].state.store(kFree);
}

}  // namespace Platform
