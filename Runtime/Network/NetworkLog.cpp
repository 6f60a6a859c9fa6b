/*
 * Turns printf-style calls into console lines, dropping those the debug level hides and thinning
 * those that remote input could repeat at will. The four public variadic methods only start and
 * end their argument list and pass it to Write, which checks the level, asks Admit about the
 * throttle and hands the line to WriteLine. The static WriteLine checks the level itself but knows
 * no throttle, so a direct caller has to pass the left-out count.
 */
#include "Runtime/Network/NetworkLog.h"

#include <cstdio>
#include <limits>

#include "Platform/NetKit/NetClock.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The lowest debug level at which a line of the kind is logged.
int NeededLevel(NetworkLog::LineKind kind)
{
    switch (kind)
    {
    case NetworkLog::LineKind::kInfo:
        return 1;
    case NetworkLog::LineKind::kTrace:
        return 2;
    case NetworkLog::LineKind::kError:
        return 0;
    case NetworkLog::LineKind::kErrorAtAnyLevel:
        break;
    }
    // The lowest int lets the line pass at any level, negative ones included.
    return std::numeric_limits<int>::min();
}
}

void NetworkLog::WriteLine(NetworkLogLevel level, LineKind kind, const Object* context, const char* format,
                           va_list args, uint32_t leftOut)
{
    if (level < NeededLevel(kind))
        return;
    va_list copy;
    // Measuring consumes a va_list, so it works on a copy and args stays usable for the real
    // formatting below.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    EngineString text(static_cast<size_t>(length), '\0');
    // The size includes the terminator: a text of 4 characters needs 5 bytes, the last landing on
    // the string's own terminator.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    if (leftOut != 0)
        text += FormatString(" (and %u more like it since the last such line)", leftOut);
    const bool error = kind == LineKind::kError || kind == LineKind::kErrorAtAnyLevel;
    LogStringToConsole(text.c_str(), 0, __FILE__, __LINE__, error ? kError : kLog,
                       context != nullptr ? context->GetInstanceID() : 0);
}

void NetworkLog::Write(LineKind kind, const Object* context, const char* format, va_list args) const
{
    uint32_t leftOut = 0;
    // The level is tested first, so a hidden line neither creates a throttle nor uses up its turn.
    if (m_Level < NeededLevel(kind) || !Admit(format, leftOut))
        return;
    WriteLine(m_Level, kind, context, format, args, leftOut);
}

bool NetworkLog::Admit(const char* format, uint32_t& leftOut) const
{
    leftOut = 0;
    if (m_RemoteInput == 0)
        return true;
    NetKit::LineThrottle* throttle = nullptr;
    for (std::pair<const char*, NetKit::LineThrottle>& kind : m_Throttles)
        if (kind.first == format)
            throttle = &kind.second;
    if (throttle == nullptr)
    {
        m_Throttles.emplace_back(format, NetKit::LineThrottle());
        throttle = &m_Throttles.back().second;
    }
    if (!throttle->Allow(NetKit::GetNetTime()))
        return false;
    leftOut = throttle->TakeLeftOut();
    return true;
}

void NetworkLog::Info(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    Write(LineKind::kInfo, nullptr, format, args);
    va_end(args);
}

void NetworkLog::Trace(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    Write(LineKind::kTrace, nullptr, format, args);
    va_end(args);
}

void NetworkLog::Error(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    Write(LineKind::kError, nullptr, format, args);
    va_end(args);
}

void NetworkLog::ErrorAtAnyLevel(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    Write(LineKind::kErrorAtAnyLevel, nullptr, format, args);
    va_end(args);
}
