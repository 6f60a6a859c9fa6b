/*
 * Adds to a load's item count, never past the total, and publishes the scaled fraction.
 */
#include "Runtime/Serialize/Files/LoadProgress.h"

#include <algorithm>

void LoadProgress::ItemProcessed(float count)
{
    processed = std::min(processed + count, total);
    if (target != nullptr)
        target->store(total == 0.0f ? 1.0f : processed * fraction / total, std::memory_order_relaxed);
}
