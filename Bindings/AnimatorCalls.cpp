/*
 * Hashes a name to its CRC-32, returned as a signed number.
 */
#include "Bindings/AnimatorCalls.h"

#include "Runtime/Utilities/CRC32.h"

int32_t AnimatorStringToHash(std::string_view name)
{
    return static_cast<int32_t>(CRC32End(CRC32Update(CRC32Begin(), name.data(), name.size())));
}
