/*
 * Stores colour and alpha keys in shared 32-bit words and blends between them with integer
 * arithmetic. The setters convert keys to bytes and 16-bit times and sort them; Evaluate then
 * looks up colour and alpha separately, since each set has its own times. Bake samples Evaluate at
 * each distinct key time to fill a lookup structure. Evaluation needs at least two keys in each
 * set, which the constructor, the setters and the repair after reading establish.
 */
#include "Runtime/Math/Gradient.h"

#include <algorithm>
#include <string>

#include "Runtime/Utilities/Log.h"

namespace
{
// Clamped to 0..1; NaN gives 0.
float Clamp01(float value)
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// Gnome sort over n entries: stable, and swaps only neighbours, so keys can carry part of a
// shared word along with their times.
template<class Time, class Swap>
void GnomeSort(Time* times, int n, Swap swapWithNext)
{
    // Steps back after a swap to recheck the pair on the left, and forward otherwise. Times 3, 1,
    // 2 become 1, 3, 2, then 1, 2, 3. The strict comparison leaves equal times in place.
    int i = 0;
    while (i + 1 < n)
    {
        if (times[i] > times[i + 1])
        {
            std::swap(times[i], times[i + 1]);
            swapWithNext(i);
            i = i > 0 ? i - 1 : i + 1;
        }
        else
        {
            ++i;
        }
    }
}

// Interpolates between two keys: each byte of from plus ((to - from) * f) / 256, rounded down.
uint8_t LerpByte(uint8_t from, uint8_t to, int f)
{
    // f = 256 gives exactly to. The shift rounds negative products down as well, so at f = 128
    // both 0 to 255 and 255 to 0 give 127.
    return static_cast<uint8_t>(from + (((to - from) * f) >> 8));
}

// Finds the segment of t16 among n sorted times: the left key's index, and the fraction 0..256
// of the way to the next key. Unsorted times (a damaged file) still give a fraction in 0..256.
void FindSegment(const uint16_t* times, int n, unsigned t16, int& left, int& fraction)
{
    // Needs n >= 2, as both left and left + 1 are used as key indices. Clamping t to the end times
    // makes the outer keys hold beyond their range.
    const unsigned t = std::min<unsigned>(std::max<unsigned>(t16, times[0]), times[n - 1]);
    int i = 1;
    // A time equal to a key ends the segment on its left with fraction 256. Of two keys at the
    // same time, the first therefore answers at that time and the second just after it, which
    // makes a hard step.
    while (i < n - 1 && t > times[i])
        ++i;
    const unsigned t0 = times[i - 1];
    const unsigned span = times[i] > t0 ? times[i] - t0 : 1u;
    const unsigned offset = t > t0 ? t - t0 : 0u;
    left = i - 1;
    // offset is at most 65535, so the product still fits in 32 bits. For times 0 and 65535, t16 =
    // 32768 gives 32768 / 256 = 128, half way.
    fraction = static_cast<int>(std::min((offset * 65536u / span) / 256u, 256u));
}
}

uint16_t GradientTimeToFraction(float time)
{
    return static_cast<uint16_t>(static_cast<unsigned>(Clamp01(time) * 65535.0f + 0.5f));
}

Gradient::Gradient()
{
    // Transfer writes all eight entries whatever the counts are, so the unused ones get definite
    // values too.
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = m_AlphaTimes[1] = 65535;
    m_NumColorKeys = m_NumAlphaKeys = 2;
}

void Gradient::SetColorKeys(const ColorKey* keys, int count)
{
    // A negative count becomes 0, and keys is then not read. Key 0 keeps its previous colour in
    // that case, and SpanColorKeyZero spreads it over the whole range.
    const int n = std::clamp(count, 0, static_cast<int>(kMaxKeys));
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].r = ColorChannelToByte(keys[i].color.r);
        m_Keys[i].g = ColorChannelToByte(keys[i].color.g);
        m_Keys[i].b = ColorChannelToByte(keys[i].color.b);
        m_ColorTimes[i] = GradientTimeToFraction(keys[i].time);
    }
    m_NumColorKeys = static_cast<uint8_t>(n);
    if (n >= 2)
    {
        // Only r, g and b move with the colour times; the a byte in the same word belongs to the
        // alpha key of that index.
        GnomeSort(m_ColorTimes, n, [this](int i) {
            std::swap(m_Keys[i].r, m_Keys[i + 1].r);
            std::swap(m_Keys[i].g, m_Keys[i + 1].g);
            std::swap(m_Keys[i].b, m_Keys[i + 1].b);
        });
        return;
    }
    SpanColorKeyZero();
}

void Gradient::SetAlphaKeys(const AlphaKey* keys, int count)
{
    const int n = std::clamp(count, 0, static_cast<int>(kMaxKeys));
    for (int i = 0; i < n; ++i)
    {
        m_Keys[i].a = ColorChannelToByte(keys[i].alpha);
        m_AlphaTimes[i] = GradientTimeToFraction(keys[i].time);
    }
    m_NumAlphaKeys = static_cast<uint8_t>(n);
    if (n >= 2)
    {
        GnomeSort(m_AlphaTimes, n, [this](int i) { std::swap(m_Keys[i].a, m_Keys[i + 1].a); });
        return;
    }
    SpanAlphaKeyZero();
}

void Gradient::SetKeys(const ColorKey* colorKeys, int colorCount, const AlphaKey* alphaKeys, int alphaCount)
{
    SetColorKeys(colorKeys, colorCount);
    SetAlphaKeys(alphaKeys, alphaCount);
}

ColorRGBA32 Gradient::Evaluate(float t) const
{
    const unsigned t16 = GradientTimeToFraction(t);
    int left;
    int f;

    FindSegment(m_ColorTimes, m_NumColorKeys, t16, left, f);
    const ColorRGBA32& from = m_Keys[left];
    const ColorRGBA32& to = m_Keys[left + 1];
    ColorRGBA32 result(LerpByte(from.r, to.r, f), LerpByte(from.g, to.g, f), LerpByte(from.b, to.b, f),
                       LerpByte(from.a, to.a, f));

    // The second lookup replaces the alpha blended above, which came from colour key positions and
    // has no meaning of its own.
    FindSegment(m_AlphaTimes, m_NumAlphaKeys, t16, left, f);
    result.a = LerpByte(m_Keys[left].a, m_Keys[left + 1].a, f);
    return result;
}

void Gradient::Bake(OptimizedGradient& out) const
{
    int count = 0;
    for (int i = 0; i < m_NumColorKeys; ++i)
        out.times[count++] = m_ColorTimes[i];
    for (int i = 0; i < m_NumAlphaKeys; ++i)
        out.times[count++] = m_AlphaTimes[i];

    // Removes repeated times by moving the last entry into the gap. j stays put after a move
    // because the moved entry is still unchecked. Times 0, 65535, 0, 32768, 65535 shrink to 0,
    // 65535, 32768; this breaks the order, so sorting comes afterwards.
    for (int i = 0; i < count; ++i)
    {
        int j = i + 1;
        while (j < count)
        {
            if (out.times[j] == out.times[i])
                out.times[j] = out.times[--count];
            else
                ++j;
        }
    }
    GnomeSort(out.times, count, [](int) {});

    for (int k = 0; k < count; ++k)
        out.colors[k] = Evaluate(static_cast<float>(out.times[k]) / 65535.0f);
    out.count = count;
    for (int k = 1; k < count; ++k)
    {
        const uint32_t span = out.times[k] - out.times[k - 1];
        // Adding 1 to the truncated quotient keeps span * reciprocal above 2^24, so the end of a
        // segment isn't undershot. A span of 32768 gives 513.
        out.reciprocals[k] = (1u << 24) / (span != 0 ? span : 1u) + 1u;
    }
}

void Gradient::RepairKeyCountsAfterRead()
{
    if (m_NumColorKeys > kMaxKeys || m_NumAlphaKeys > kMaxKeys)
    {
        // Reported before the cut so that the message shows the counts as read.
        ErrorString("Gradient with " + std::to_string(m_NumColorKeys) + " colour keys and " +
                    std::to_string(m_NumAlphaKeys) + " alpha keys read; at most 8 of each are kept");
        m_NumColorKeys = std::min<uint8_t>(m_NumColorKeys, kMaxKeys);
        m_NumAlphaKeys = std::min<uint8_t>(m_NumAlphaKeys, kMaxKeys);
    }
    if (m_NumColorKeys < 2)
        SpanColorKeyZero();
    if (m_NumAlphaKeys < 2)
        SpanAlphaKeyZero();
}

void Gradient::SpanColorKeyZero()
{
    m_NumColorKeys = 2;
    m_Keys[1].r = m_Keys[0].r;
    m_Keys[1].g = m_Keys[0].g;
    m_Keys[1].b = m_Keys[0].b;
    // Key 0's own time is discarded: a single key at 0.7 becomes the same colour at 0 and 1,
    // constant throughout.
    m_ColorTimes[0] = 0;
    m_ColorTimes[1] = 65535;
}

void Gradient::SpanAlphaKeyZero()
{
    m_NumAlphaKeys = 2;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaTimes[0] = 0;
    m_AlphaTimes[1] = 65535;
}
