#pragma once

#include <cstdint>

#include "Platform/NetKit/NetKitTypes.h"

namespace NetKit
{
// At most one log line a second of one kind, for what remotes can make happen as often as they
// like: the lines in between are left out and counted, and the next line can say how many.
class LineThrottle
{
public:
    static constexpr NetTime kIntervalMilliseconds = 1000;

    // Whether a line may be written at the time; false counts it as left out.
    bool Allow(NetTime now)
    {
        if (m_Written && now - m_Last < kIntervalMilliseconds)
        {
            ++m_LeftOut;
            return false;
        }
        m_Written = true;
        m_Last = now;
        return true;
    }
    // The lines left out since the last one written; the count starts again.
    uint32_t TakeLeftOut()
    {
        const uint32_t leftOut = m_LeftOut;
        m_LeftOut = 0;
        return leftOut;
    }

private:
    NetTime m_Last = 0;
    uint32_t m_LeftOut = 0;
    bool m_Written = false;
};
}
