#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// What compute kernels and GPU skinning hand to the device. No device of this system runs
// compute programs or skins on the GPU: programs and constant buffers are always 0 and no
// skinning state is ever made.

// A device compute program or constant buffer; 0 is none.
typedef intptr_t ComputeProgramHandle;
typedef intptr_t ComputeConstantBufferHandle;

// A device's GPU skinning state for one renderer.
struct GpuSkinningInfo;

// The constant buffers of a dispatch: their handles, which of them changed, and where each
// one's bytes lie in the shared block.
struct ComputeConstantBufferUpdate
{
    int bufferCount = 0;
    const ComputeConstantBufferHandle* buffers = nullptr;
    uint32_t dirtyMask = 0;  // bit i: buffer i changed since it was last uploaded
    size_t blockSize = 0;
    const uint8_t* block = nullptr;
    const uint32_t* sizes = nullptr;
    const uint32_t* offsets = nullptr;
    const int* bindPoints = nullptr;  // per buffer; -1 when the kernel does not bind it
};

// The textures, samplers and buffers a kernel binds, each list with its bind points.
struct ComputeResourceBindings
{
    int textureCount = 0;
    const TextureID* textures = nullptr;
    const int* textureBindPoints = nullptr;
    int samplerCount = 0;
    const uint32_t* samplers = nullptr;  // sampler | bind point << 16
    int inputCount = 0;
    const int* inputBuffers = nullptr;  // compute buffer IDs
    const int* inputBindPoints = nullptr;
    int outputCount = 0;
    const int* outputBuffers = nullptr;
    const TextureID* outputTextures = nullptr;
    const int* outputBindPoints = nullptr;
};
