/*
 * Hashes a name's bytes up to its terminator; null is not accepted.
 */
#include "Runtime/Animation/Eval/Values/NameID.h"

#include <cstring>

#include "Runtime/Utilities/CRC32.h"

namespace velmoro
{
uint32_t NameID(const char* name)
{
    return CRC32End(CRC32Update(CRC32Begin(), name, std::strlen(name)));
}
}
