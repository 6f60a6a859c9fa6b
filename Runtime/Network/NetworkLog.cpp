#include "Runtime/Network/NetworkLog.h"

#include <cstdio>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"

void NetworkLog::WriteLine(NetworkLogLevel level, LineKind kind, const Object* context, const char* format,
                           va_list args)
{
    const int needed = kind == LineKind::kError ? 0 : (kind == LineKind::kInfo ? 1 : 2);
    if (level < needed)
        return;
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    EngineString text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    LogStringToConsole(text.c_str(), 0, __FILE__, __LINE__, kind == LineKind::kError ? kError : kLog,
                       context != nullptr ? context->GetInstanceID() : 0);
}

void NetworkLog::Info(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    WriteLine(m_Level, LineKind::kInfo, nullptr, format, args);
    va_end(args);
}

void NetworkLog::Trace(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    WriteLine(m_Level, LineKind::kTrace, nullptr, format, args);
    va_end(args);
}

void NetworkLog::Error(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    WriteLine(m_Level, LineKind::kError, nullptr, format, args);
    va_end(args);
}
