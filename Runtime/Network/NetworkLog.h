#pragma once

#include <cstdarg>
#include <cstdint>
#include <utility>

#include "Platform/NetKit/LineThrottle.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Runtime/Network/NetworkTypes.h"

class Object;

// The network manager's log lines under its debug level: informational ones at 1 and above, trace
// ones at 2 and above, errors unless it is negative, and the few errors that must always be seen
// at any level. Each part of a manager logs through the manager's one log.
class NetworkLog
{
public:
    enum class LineKind
    {
        kInfo,
        kTrace,
        kError,
        kErrorAtAnyLevel
    };

    NetworkLogLevel GetLevel() const { return m_Level; }
    void SetLevel(NetworkLogLevel level) { m_Level = level; }
    bool IsTracing() const { return m_Level >= 2; }

    void Info(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // An error logged whatever the level (still throttled while remote input is handled).
    void ErrorAtAnyLevel(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    // A line of the kind under this log's level and throttle, naming the context object (none
    // when null).
    void Write(LineKind kind, const Object* context, const char* format, va_list args) const;

    // A line of the kind under the level, naming the context object (none when null); leftOut,
    // when not 0, the lines of its kind a throttle left out before it.
    static void WriteLine(NetworkLogLevel level, LineKind kind, const Object* context, const char* format,
                          va_list args, uint32_t leftOut = 0);

    // While one lives, the lines logged tell of what remotes sent, which they may send as often
    // as they like: each kind of line (its format) is logged at most once a second, and the next
    // one of its kind says how many were left out.
    class RemoteInputScope
    {
    public:
        explicit RemoteInputScope(const NetworkLog& log) : m_Log(log) { ++m_Log.m_RemoteInput; }
        ~RemoteInputScope() { --m_Log.m_RemoteInput; }
        RemoteInputScope(const RemoteInputScope&) = delete;
        RemoteInputScope& operator=(const RemoteInputScope&) = delete;

    private:
        const NetworkLog& m_Log;
    };
    // Whether a line of the format is logged now; leftOut: the lines of its kind left out since
    // the last one logged.
    bool Admit(const char* format, uint32_t& leftOut) const;

private:
    NetworkLogLevel m_Level = kNetworkLogOff;
    mutable int m_RemoteInput = 0;
    mutable NetKit::NetVector<std::pair<const char*, NetKit::LineThrottle>> m_Throttles;
};
