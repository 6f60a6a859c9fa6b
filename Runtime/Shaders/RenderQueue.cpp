/*
 * Turns a queue name with an optional offset into a number by matching an upper-cased copy against
 * a small table and reading what follows as a decimal.
 */
#include "Runtime/Shaders/RenderQueue.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Runtime/Utilities/EngineString.h"

namespace
{
struct NamedQueue
{
    const char* name;
    int queue;
};

const NamedQueue kNamedQueues[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
};
}

bool ParseRenderQueue(const char* name, int& queue)
{
    TempString upper(name);
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    for (const NamedQueue& named : kNamedQueues)
    {
        const size_t length = std::strlen(named.name);
        // Only the start has to match, so "GEOMETRY+1" gets past here with "+1" left to read.
        if (upper.compare(0, length, named.name) != 0)
            continue;
        if (upper.size() == length)
        {
            queue = named.queue;
            return true;
        }
        const char* const rest = upper.c_str() + length;
        char* end = nullptr;
        const long offset = std::strtol(rest, &end, 10);
        // No number after the name, as in "GEOMETRYX", is no match, and queue is still untouched.
        if (end == rest)
            continue;
        // Offsets beyond the int range are held to it, and so is the sum.
        const int64_t clamped = std::clamp<long>(offset, INT_MIN, INT_MAX);
        // "Overlay+2147483647" would sum to 2147487647 and is held to 2147483647.
        queue = static_cast<int>(std::clamp<int64_t>(named.queue + clamped, INT_MIN, INT_MAX));
        return true;
    }
    return false;
}
