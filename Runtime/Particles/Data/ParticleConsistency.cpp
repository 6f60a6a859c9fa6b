/*
 * Brings a stored setting code into its enum's range and logs a warning whenever it had to change
 * one.
 */
#include "Runtime/Particles/Data/ParticleConsistency.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

int32_t StoredSettingCode(int32_t code, int32_t last, OutsideSettingCode outside, const char* module, const char* field)
{
    if (code >= 0 && code <= last)
        return code;
    // With last 4, a stored 9 becomes 4 under kNearestEnd and 0 under kFirst; -2 becomes 0 under
    // both.
    const int32_t used = outside == OutsideSettingCode::kNearestEnd && code > last ? last : 0;
    WarningString(FormatString("%s.%s stores %d, outside 0..%d; %d is used instead.", module, field, code, last, used).c_str());
    return used;
}
