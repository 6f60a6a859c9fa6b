#pragma once

#include <cstdint>

enum MediaTimeFlags : uint32_t
{
    kMediaTimeValid = 1
};

// A time as a (value, timescale) pair: value / timescale seconds. Times compare by their exact
// rational value; an invalid time sorts before every valid one.
struct MediaTime
{
    int64_t value = 0;
    int32_t timescale = 1;
    uint32_t flags = kMediaTimeValid;

    bool IsValid() const { return (flags & kMediaTimeValid) != 0; }
};

MediaTime MediaTimeZero();
MediaTime MediaTimeInvalid();
MediaTime MediaTimeMake(int64_t value, int32_t timescale);
// Seconds rounded to the nearest step of the timescale.
MediaTime MediaTimeMakeWithSeconds(double seconds, int32_t timescale);
double MediaTimeGetSeconds(const MediaTime& time);
// -1, 0 or 1.
int MediaTimeCompare(const MediaTime& a, const MediaTime& b);

inline bool operator==(const MediaTime& a, const MediaTime& b) { return MediaTimeCompare(a, b) == 0; }
inline bool operator<(const MediaTime& a, const MediaTime& b) { return MediaTimeCompare(a, b) < 0; }
inline bool operator<=(const MediaTime& a, const MediaTime& b) { return MediaTimeCompare(a, b) <= 0; }

// The sum, on the first time's timescale when both share it, else on the larger one.
MediaTime MediaTimeAdd(const MediaTime& a, const MediaTime& b);
