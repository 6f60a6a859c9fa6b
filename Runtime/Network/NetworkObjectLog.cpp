/*
 * Gives the three logging calls one shared path: each opens its variable arguments as a va_list,
 * picks its line kind and passes both to WriteObjectLine, which asks for the manager anew for
 * every line.
 */
#include "Runtime/Network/NetworkObjectLog.h"

#include <cstdarg>

#include "Runtime/Network/NetworkManager.h"

namespace
{
// Under the level and the throttle of the manager in its slot, or under level 0 when there is none.
void WriteObjectLine(NetworkLog::LineKind kind, const Object* context, const char* format, va_list args)
{
    if (const NetworkManager* const manager = GetNetworkManagerPtr())
        manager->GetContext().log.Write(kind, context, format, args);
    else
        NetworkLog::WriteLine(kNetworkLogOff, kind, context, format, args);
}
}

void NetLog(const Object* context, const char* format, ...)
{
    va_list args;
    // The list must stay open until WriteObjectLine returns, since the arguments are read there,
    // and va_end has to follow in this same function.
    va_start(args, format);
    WriteObjectLine(NetworkLog::LineKind::kInfo, context, format, args);
    va_end(args);
}

void NetLogFull(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteObjectLine(NetworkLog::LineKind::kTrace, context, format, args);
    va_end(args);
}

void NetError(const Object* context, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteObjectLine(NetworkLog::LineKind::kError, context, format, args);
    va_end(args);
}
