#pragma once

#include <cstdint>

// The per-frame counters of the device.
struct GfxDeviceStats
{
    GfxDeviceStats();
    virtual ~GfxDeviceStats() = default;

    // Records the screen's size and byte sizes (negative values keep the stored ones) and
    // recomputes the estimate width x height x (second + max(aa, 1) x (first + third)).
    virtual void SetScreenParams(int width, int height, int firstBytes, int secondBytes, int thirdBytes, int antiAlias);

    void ResetCounters();
    // One draw call of the primitives and vertices, and the host ticks it took.
    void AddDrawCall(int primitives, int vertices, int64_t ticks);
    // One batch of drawCalls merged draws.
    void AddBatch(int drawCalls, int triangles, int vertices, int64_t ticks);
    // Counters and accumulated time, not the screen estimate or the in-frame flag.
    void CopyCountersFrom(const GfxDeviceStats& other);

    struct Counters
    {
        int renderTargetChanges;
        int vertexBufferUploads;
        int vertexBufferUploadBytes;
        int indexBufferUploads;
        int indexBufferUploadBytes;
        int drawCalls;
        int triangles;
        int primitives;  // receives the same amounts as triangles
        int vertices;
        int batches;
        int batchedDrawCalls;
        int batchedTriangles;
        int batchedVertices;
        int64_t drawTime;
        int64_t batchTime;
        int further[3];
        int64_t further64;
        int64_t clearTime;
    };
    Counters counters;

    int screenWidth;
    int screenHeight;
    int screenFirstBytes;
    int screenSecondBytes;
    int screenThirdBytes;
    int screenAntiAlias;
    int screenEstimatedBytes;
    int screenReserved[2];

    double frameStartTime;
    double accumulatedFrameTime;
    bool insideFrame;
};
