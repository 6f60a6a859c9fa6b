#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"

// A gradient baked for fast evaluation: the colour at each distinct key time, the times in
// ascending order, and for k >= 1 the fixed-point reciprocal 2^24 / (times[k] - times[k-1]) + 1.
struct OptimizedGradient
{
    ColorRGBA32 colors[16];
    uint32_t times[16];
    uint32_t reciprocals[16];  // entry 0 is not written
    int count;
};

// A time as a gradient stores it: 0..1 to 0..65535, rounded; below 0 and NaN give 0, above 1
// gives 65535.
uint16_t GradientTimeToFraction(float time);

// Maps a time in 0..1 to a colour: up to 8 colour keys and 8 alpha keys of 8-bit channels at
// 16-bit fractional times (0..65535), evaluated in integer fixed point. The colour keys use the
// r, g, b bytes of the key words, the alpha keys the a bytes; each set has its own times and
// count (2..8) and is sorted by time. A plain value: copied byte for byte.
class Gradient
{
public:
    enum { kMaxKeys = 8 };

    struct ColorKey
    {
        ColorRGBAf color;  // its alpha is not used
        float time;
    };
    struct AlphaKey
    {
        float alpha;
        float time;
    };

    // Two white opaque keys of each kind at times 0 and 1.
    Gradient();

    // Takes the first 8 keys, clamps channels and times to 0..1 and sorts by time, equal times
    // keeping their order. Fewer than 2 keys leave two keys at times 0 and 1 with key 0's value.
    void SetColorKeys(const ColorKey* keys, int count);
    void SetAlphaKeys(const AlphaKey* keys, int count);
    void SetKeys(const ColorKey* colorKeys, int colorCount, const AlphaKey* alphaKeys, int alphaCount);

    // The colour at time t (clamped to 0..1); before the first and after the last key time the
    // nearest key's value.
    ColorRGBA32 Evaluate(float t) const;
    void Bake(OptimizedGradient& out) const;

    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }
    const ColorRGBA32& GetKey(int i) const { return m_Keys[i]; }
    uint16_t GetColorTime(int i) const { return m_ColorTimes[i]; }
    uint16_t GetAlphaTime(int i) const { return m_AlphaTimes[i]; }

    static const char* GetTypeString() { return "GradientNEW"; }

    // The keys "key0".."key7", times "ctime0".."ctime7" and "atime0".."atime7", the two counts,
    // then alignment to 4 bytes. Reading repairs the key counts.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Counts below 2 become two keys spanning 0..1 with the first key's value; counts above 8
    // (a damaged file) are cut to 8 with an error.
    void RepairKeyCountsAfterRead();
    // Two keys at times 0 and 1, both with key 0's colour (or alpha).
    void SpanColorKeyZero();
    void SpanAlphaKeyZero();

    static constexpr uint32_t kChildMetaFlags = 0x1;

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

template<class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                          "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                          "atime4", "atime5", "atime6", "atime7"};
    transfer.SetVersion(1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], kChildMetaFlags);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], kChildMetaFlags);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], kChildMetaFlags);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kChildMetaFlags);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kChildMetaFlags);
    transfer.Align();
    if (transfer.IsReading())
        RepairKeyCountsAfterRead();
}
