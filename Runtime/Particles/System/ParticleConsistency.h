#pragma once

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
