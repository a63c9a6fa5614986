// RateWindow: one peer's one-second budget of messages and bytes on a server, and its one warning.
#pragma once

#include <cstddef>

namespace net {

// Counts over windows of one second of server time. A window starts at the first use a second or
// more after the last one started, or when the clock has gone back (a server restarted its clock).
// Over-budget traffic is refused, not queued, and the caller warns once per window.
class RateWindow {
public:
    // The first window starts at `now`.
    void Start(double now) {
        start_ = now;
        messages_ = 0;
        bytes_ = 0;
        warned_ = false;
    }
    // Starts the next window when this one is over; call before taking from it.
    void Roll(double now) {
        if (now - start_ >= 1.0 || now < start_) Start(now);
    }
    // Takes `bytes` from the byte budget; false (and nothing taken) when they do not fit.
    bool TakeBytes(std::size_t bytes, std::size_t maxPerSecond) {
        if (bytes_ + bytes > maxPerSecond) return false;
        bytes_ += bytes;
        return true;
    }
    // Takes one message from the message budget; false when it is spent.
    bool TakeMessage(int maxPerSecond) {
        if (messages_ >= maxPerSecond) return false;
        ++messages_;
        return true;
    }
    // True the first time only in each window: the caller writes its warning then.
    bool FirstWarning() {
        if (warned_) return false;
        warned_ = true;
        return true;
    }

private:
    double start_ = 0;
    int messages_ = 0;
    std::size_t bytes_ = 0;
    bool warned_ = false;
};

}  // namespace net
