#pragma once

#include <cstdint>
#include <type_traits>

// The clamps of the particle settings' consistency checks. NaN gives the lower limit.
inline float ClampSetting(float value, float lo, float hi)
{
    return value > lo ? (value < hi ? value : hi) : lo;
}

inline float AtLeastSetting(float value, float lo)
{
    return value > lo ? value : lo;
}

inline int ClampSetting(int value, int lo, int hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

// What a stored code outside its enum's range 0..last becomes: the nearer end of the range, or
// the first value.
enum class OutsideSettingCode
{
    kNearestEnd,
    kFirst
};

// The enum value of a stored 32-bit setting code: the code itself within 0..last, else the value
// the outside rule gives, with a warning naming the module's field.
int32_t StoredSettingCode(int32_t code, int32_t last, OutsideSettingCode outside, const char* module, const char* field);

// A setting of enum values 0..last, stored as its 32-bit code: written as the code, a read code
// taken through StoredSettingCode.
template<class TransferFunction, class Enum>
void TransferSettingCode(TransferFunction& transfer, Enum& value, Enum last, OutsideSettingCode outside, const char* module,
                         const char* field)
{
    static_assert(std::is_same_v<std::underlying_type_t<Enum>, int32_t>);
    int32_t code = static_cast<int32_t>(value);
    transfer.Transfer(code, field);
    if (transfer.IsReading())
        value = static_cast<Enum>(StoredSettingCode(code, static_cast<int32_t>(last), outside, module, field));
}
