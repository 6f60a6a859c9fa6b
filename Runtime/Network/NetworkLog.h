#pragma once

class Object;

// The network manager's log lines under its debug level: informational ones at 1 and above, trace
// ones at 2 and above, errors unless it is negative. Each part of a manager logs through the
// manager's one log.
class NetworkLog
{
public:
    int GetLevel() const { return m_Level; }
    void SetLevel(int level) { m_Level = level; }
    bool IsTracing() const { return m_Level >= 2; }

    void Info(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Trace(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));

private:
    int m_Level = 0;
};

// The same lines under the debug level of the manager in its slot (0 when none), naming the
// context object.
void NetLog(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetLogFull(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
void NetError(const Object* context, const char* format, ...) __attribute__((format(printf, 2, 3)));
