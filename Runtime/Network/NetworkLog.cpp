#include "Runtime/Network/NetworkLog.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"

namespace
{
enum NetLogKind
{
    kNetLogInfo,
    kNetLogTrace,
    kNetLogError
};

void NetLogV(int debugLevel, NetLogKind kind, const Object* context, const char* format, va_list args)
{
    const int needed = kind == kNetLogError ? 0 : (kind == kNetLogInfo ? 1 : 2);
    if (debugLevel < needed)
        return;
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    EngineString text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    LogStringToConsole(text.c_str(), 0, __FILE__, __LINE__, kind == kNetLogError ? kError : kLog,
                       context != nullptr ? context->GetInstanceID() : 0);
}

int SlotDebugLevel()
{
    const NetworkManager* const manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}
}

void NetworkLog::Info(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    NetLogV(m_Level, kNetLogInfo, nullptr, format, args);
    va_end(args);
}

void NetworkLog::Trace(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    NetLogV(m_Level, kNetLogTrace, nullptr, format, args);
    va_end(args);
}

void NetworkLog::Error(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    NetLogV(m_Level, kNetLogError, nullptr, format, args);
    va_end(args);
}

void NetLog(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetLogV(SlotDebugLevel(), kNetLogInfo, context, format, args);
    va_end(args);
}

void NetLogFull(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetLogV(SlotDebugLevel(), kNetLogTrace, context, format, args);
    va_end(args);
}

void NetError(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetLogV(SlotDebugLevel(), kNetLogError, context, format, args);
    va_end(args);
}
