#pragma once

#include <cstdint>

namespace velmoro
{
// The identifier of a name (of a parameter, state, curve or plug): the standard CRC-32 of its
// characters without the terminator.
uint32_t NameID(const char* name);
}
