#pragma once

#include <cstddef>
#include <cstdint>

namespace NetKit
{
// What a peer lets its remotes hold of it. The defaults suit a server on an open network, where
// any peer may send anything.
struct PeerBounds
{
    // A remote that has connected and not joined this long after is dropped, so that half-open
    // connections hold no incoming slot for longer; 100 to 60000. While every incoming slot is
    // held, the oldest connection that has not joined gives way to a new one.
    uint32_t joinTimeoutMilliseconds = 2000;
    // The received bytes that wait for the caller at most; beyond them, unreliable messages are
    // dropped (with one error line each time the queue fills) until the caller takes what waits.
    // Link events always wait. At least kMinReceiveQueueBytes.
    size_t receiveQueueBytes = 16 << 20;
    // The bytes of reliable messages from one link that may wait for the caller; a link that
    // sends more is closed, with one error line naming it, and what it sent is dropped. At least
    // kMinReceiveQueueBytes.
    size_t reliableQueueBytesPerLink = 4 * (size_t(16) << 20);
    // Wrong passwords are answered (23) at most this many times a second in all, each answer
    // held back until its turn; a connector with the right password joins at once. A wrong
    // password whose answer would wait longer than kMostHeldAnswersSeconds ends its attempt as a
    // plain failure (15) at once. 1 to 1000.
    uint32_t wrongPasswordAnswersPerSecond = 10;

    static constexpr size_t kMinReceiveQueueBytes = 4096;
    static constexpr uint32_t kMostHeldAnswersSeconds = 2;
    bool IsValid() const;
};
}
