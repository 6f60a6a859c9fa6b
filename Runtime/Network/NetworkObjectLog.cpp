#include "Runtime/Network/NetworkObjectLog.h"

#include <cstdarg>

#include "Runtime/Network/NetworkManager.h"

namespace
{
NetworkLogLevel SlotDebugLevel()
{
    const NetworkManager* const manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetContext().log.GetLevel() : kNetworkLogOff;
}
}

void NetLog(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetworkLog::WriteLine(SlotDebugLevel(), NetworkLog::LineKind::kInfo, context, format, args);
    va_end(args);
}

void NetLogFull(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetworkLog::WriteLine(SlotDebugLevel(), NetworkLog::LineKind::kTrace, context, format, args);
    va_end(args);
}

void NetError(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    NetworkLog::WriteLine(SlotDebugLevel(), NetworkLog::LineKind::kError, context, format, args);
    va_end(args);
}
