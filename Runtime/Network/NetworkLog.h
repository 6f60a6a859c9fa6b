#pragma once

#include <cstdarg>

#include "Runtime/Network/NetworkTypes.h"

class Object;

// The network manager's log lines under its debug level: informational ones at 1 and above, trace
// ones at 2 and above, errors unless it is negative. Each part of a manager logs through the
// manager's one log.
class NetworkLog
{
public:
    enum class LineKind
    {
        kInfo,
        kTrace,
        kError
    };

    NetworkLogLevel GetLevel() const { return m_Level; }
    void SetLevel(NetworkLogLevel level) { m_Level = level; }
    bool IsTracing() const { return m_Level >= 2; }

    void Info(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // A line of the kind under the level, naming the context object (none when null).
    static void WriteLine(NetworkLogLevel level, LineKind kind, const Object* context, const char* format,
                          va_list args);

private:
    NetworkLogLevel m_Level = kNetworkLogOff;
};
