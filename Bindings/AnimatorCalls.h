#pragma once

#include <cstdint>
#include <string_view>

// The ID the animator gives a name: the CRC-32 of its UTF-8 bytes as a signed number; 0 for an
// empty (or null) name.
int32_t AnimatorStringToHash(std::string_view name);
