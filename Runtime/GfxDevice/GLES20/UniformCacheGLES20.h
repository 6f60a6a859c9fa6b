#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedBlock.h"

class GpuProgramParameters;

// The last value uploaded to each uniform location of one GL program, 16 bytes per location,
// so that a vector whose bytes have not changed is not uploaded again. Matrices have no slot.
// The slots are freed with the cache.
class UniformCacheGLES20
{
public:
    UniformCacheGLES20() = default;
    UniformCacheGLES20(const UniformCacheGLES20&) = delete;
    UniformCacheGLES20& operator=(const UniformCacheGLES20&) = delete;

    // One slot per location up to the largest of the parameters' vector locations, their
    // built-in vector slot and the two fog locations (-1: none).
    void Create(GpuProgramParameters& parameters, int fogParamsLocation, int fogColorLocation);
    void Destroy();

    // Uploads the first n components when they differ from the slot (as bits) or the slot
    // holds nothing yet. With isInt the floats are uploaded truncated to int.
    void SetUniform1(int location, bool isInt, const float* values) { SetUniform(1, location, isInt, values); }
    void SetUniform2(int location, bool isInt, const float* values) { SetUniform(2, location, isInt, values); }
    void SetUniform3(int location, bool isInt, const float* values) { SetUniform(3, location, isInt, values); }
    void SetUniform4(int location, bool isInt, const float* values) { SetUniform(4, location, isInt, values); }
    // The setter of the component count 1..4; other counts upload nothing.
    void SetUniform(int components, int location, bool isInt, const float* values);

    int GetCount() const { return m_Count; }

private:
    OwnedBlock<float> m_Slots;  // m_Count blocks of 4 floats, every byte 0xFF at first
    OwnedBlock<bool> m_Valid;   // slot holds an uploaded value
    int m_Count = 0;
};
