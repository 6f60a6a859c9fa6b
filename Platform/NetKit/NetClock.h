#pragma once

#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"

namespace NetKit
{
// The kit clock now, in milliseconds.
NetTime GetNetTime();

// Names the clock: equal on every process of one boot of one machine, 0 when the system does
// not tell. Peers that share it need no clock offset.
uint64_t GetClockIdentity();
}
