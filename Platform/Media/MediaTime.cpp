/*
 * Arithmetic on rational times. Comparison is exact, while sums across different timescales go
 * through double seconds and are rounded. MediaTimeMake refuses timescales of zero or less, which
 * keeps the divisions and comparisons here meaningful.
 */
#include "Platform/Media/MediaTime.h"

#include <cmath>

MediaTime MediaTimeZero()
{
    return MediaTime();
}

MediaTime MediaTimeInvalid()
{
    MediaTime time;
    time.flags = 0;
    return time;
}

MediaTime MediaTimeMake(int64_t value, int32_t timescale)
{
    if (timescale <= 0)
        return MediaTimeInvalid();
    MediaTime time;
    time.value = value;
    time.timescale = timescale;
    return time;
}

MediaTime MediaTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    if (!std::isfinite(seconds))
        return MediaTimeInvalid();
    return MediaTimeMake(static_cast<int64_t>(std::llround(seconds * timescale)), timescale);
}

double MediaTimeGetSeconds(const MediaTime& time)
{
    // NaN makes every ordered comparison with the result false.
    if (!time.IsValid())
        return NAN;
    return static_cast<double>(time.value) / static_cast<double>(time.timescale);
}

int MediaTimeCompare(const MediaTime& a, const MediaTime& b)
{
    // Two invalid times are equal, whatever their values.
    if (!a.IsValid() || !b.IsValid())
        return a.IsValid() == b.IsValid() ? 0 : (a.IsValid() ? 1 : -1);
    // Cross-multiplied in 128 bits, so that no pair of timescales loses precision.
    const __int128 left = static_cast<__int128>(a.value) * b.timescale;
    const __int128 right = static_cast<__int128>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

MediaTime MediaTimeAdd(const MediaTime& a, const MediaTime& b)
{
    if (!a.IsValid() || !b.IsValid())
        return MediaTimeInvalid();
    if (a.timescale == b.timescale)
        return MediaTimeMake(a.value + b.value, a.timescale);
    const int32_t timescale = a.timescale > b.timescale ? a.timescale : b.timescale;
    // The sum may be rounded: 1/30 + 1/25 is about 0.0733 s, or 2.2 steps of 1/30, and becomes
    // 2/30.
    return MediaTimeMakeWithSeconds(MediaTimeGetSeconds(a) + MediaTimeGetSeconds(b), timescale);
}
