#pragma once

// The progress of a loading operation: counts processed items and, when it has a target, shows
// processed x fraction / total there (1 when there are no items).
struct LoadProgress
{
    float* target = nullptr;
    float fraction = 1.0f;
    float total = 0.0f;
    float processed = 0.0f;

    void ItemProcessed(float count);
};
