#pragma once

#include <atomic>

// The progress of a loading operation: counts processed items on the loading thread and, when it
// has a target, shows processed x fraction / total there (1 when there are no items). The target
// is read by other threads while the count goes on.
struct LoadProgress
{
    std::atomic<float>* target = nullptr;
    float fraction = 1.0f;
    float total = 0.0f;
    float processed = 0.0f;

    void ItemProcessed(float count);
};
