/*
 * Builds the allocator statistics as text and prints them when an allocation fails. The text grows
 * in a temporary string that itself allocates, so the failure report refuses to re-enter on its
 * own thread and falls back to a fixed message when its memory runs out too. The statistics can
 * also be appended alone to a caller's string.
 */
#include <cstdarg>
#include <cstdio>
#include <new>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr size_t kReportCapacity = 30720;

void AppendFormat(TempString& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(TempString& text, const char* format, ...)
{
    // Formats twice: the first pass only counts, on a copy because vsnprintf uses up the argument
    // list. Formatting 42 with %d counts 2, so a text of 10 grows to 12 and the terminator lands
    // on the string's own.
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0)
    {
        const size_t start = text.size();
        text.resize(start + static_cast<size_t>(length));
        std::vsnprintf(&text[start], static_cast<size_t>(length) + 1, format, args);
    }
    va_end(args);
}

thread_local bool t_Reporting = false;
}

void MemoryManager::AppendMemoryOverview(TempString& text) const
{
    text += "Memory overview\n\n";
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        const BaseAllocator& allocator = *m_Allocators[i];
        AppendFormat(text, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator.GetName(),
                     allocator.GetAllocatedMemorySize(), allocator.GetPeakAllocatedMemorySize(), allocator.GetReservedSizeTotal());
    }
}

void MemoryManager::OutOfMemory(size_t size, size_t alignment, MemLabelId label, const char* file, int line) const
{
    // The report allocates; a failure while reporting on the same thread is not reported again.
    if (t_Reporting)
        return;
    t_Reporting = true;
    try
    {
        TempString text;
        // One early reservation spares the appends below from reallocating while the report fits
        // in it.
        text.reserve(kReportCapacity);
        text += "Could not allocate memory: System out of memory!\n";
        AppendFormat(text, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size, static_cast<int>(alignment),
                     GetMemoryLabelName(label));
        AppendFormat(text, "Allocation happend at: Line:%d in %s\n", line, file != nullptr ? file : "");
        AppendMemoryOverview(text);
        PrintConsole("%s", text.c_str());
        LogStringToConsole(text.c_str(), 0, "", 0, kMemoryFailure);
    }
    catch (const std::bad_alloc&)
    {
        PrintConsole("Could not allocate memory: System out of memory!\n");
    }
    // Reached after success and after bad_alloc alike, so a later failure on this thread is
    // reported again.
    t_Reporting = false;
}
