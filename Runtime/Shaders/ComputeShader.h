#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Shaders/FastPropertyName.h"

template<class T>
using ComputeShaderVector = std::vector<T, stl_allocator<T, kMemShader>>;

// A texture, buffer or constant buffer a kernel binds, by name.
struct ComputeShaderResource
{
    FastPropertyName name;
    int bindPoint = 0;

    static const char* GetTypeString() { return "ComputeShaderResource"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderBuiltinSampler
{
    int sampler = 0;
    int bindPoint = 0;

    static const char* GetTypeString() { return "ComputeShaderBuiltinSampler"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// One entry point of the shader: the resources it binds and its device program.
struct ComputeShaderKernel
{
    FastPropertyName name;
    ComputeShaderVector<ComputeShaderResource> cbs;
    ComputeShaderVector<ComputeShaderResource> textures;
    ComputeShaderVector<ComputeShaderBuiltinSampler> builtinSamplers;
    ComputeShaderVector<ComputeShaderResource> inBuffers;
    ComputeShaderVector<ComputeShaderResource> outBuffers;
    ComputeShaderVector<uint8_t> code;

    static const char* GetTypeString() { return "ComputeShaderKernel"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A value of a constant buffer at its byte offset.
struct ComputeShaderParam
{
    FastPropertyName name;
    int type = 0;
    int offset = 0;
    int arraySize = 0;
    int rowCount = 0;
    int colCount = 0;

    static const char* GetTypeString() { return "ComputeShaderParam"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct ComputeShaderCB
{
    FastPropertyName name;
    int byteSize = 0;
    ComputeShaderVector<ComputeShaderParam> params;

    static const char* GetTypeString() { return "ComputeShaderCB"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Pre-compiled compute kernels with the layout of their constant buffers and resources. After
// loading, every kernel has a device program and the constant buffers share one zeroed block of
// bytes; scripts write parameters into the block by name, bind textures and buffers by name and
// dispatch a kernel. On a device without compute support a dispatch only logs an error.
class ComputeShader : public NamedObject
{
    TAMSO_OBJECT_CLASS(ComputeShader, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kMaxConstantBuffers = 16;
    static constexpr int kMaxResources = 16;
    // The largest constant buffer a device binds: 4096 four-float constants.
    static constexpr int kMaxConstantBufferSize = 65536;
    // Set in an output's bind point when a texture is bound there.
    static constexpr uint32_t kOutputTextureBit = 0x80000000u;

    ComputeShader(MemLabelId label, ObjectCreationMode mode);
    ~ComputeShader() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    // Replaces the layout, as loading does, and makes the runtime data again.
    void SetLayout(ComputeShaderVector<ComputeShaderKernel> kernels, ComputeShaderVector<ComputeShaderCB> constantBuffers);

    // The index of the first kernel of the name, -1 when none.
    int FindKernel(FastPropertyName name) const;
    // Writes the bytes at every parameter of the name, buffer by buffer; a parameter the bytes do
    // not fit in ends the call (nothing after it is written).
    void SetValueParam(FastPropertyName name, size_t byteCount, const void* bytes);
    // The kernel's first texture and first output of the name get the texture; nothing for an
    // index outside the kernels.
    void SetTexture(int kernel, FastPropertyName name, TextureID texture);
    // The kernel's first input and first output of the name get the buffer.
    void SetBuffer(int kernel, FastPropertyName name, int bufferID);
    // Logs "Platform does not support compute shaders" without device support; nothing for an
    // index outside the kernels.
    void Dispatch(int kernel, int groupsX, int groupsY, int groupsZ);

    int GetKernelCount() const { return m_KernelCount; }
    const ComputeShaderVector<uint8_t>& GetConstantData() const { return m_ConstantData; }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    uint32_t GetConstantBufferOffset(int buffer) const { return m_BufferOffsets[buffer]; }
    // The texture and buffer bound at a kernel's resource of that position.
    TextureID GetKernelTexture(int kernel, int index) const { return m_Runtime[kernel].textures[index]; }
    int GetKernelInputBuffer(int kernel, int index) const { return m_Runtime[kernel].inBuffers[index]; }
    int GetKernelOutputBuffer(int kernel, int index) const { return m_Runtime[kernel].outBuffers[index]; }
    TextureID GetKernelOutputTexture(int kernel, int index) const { return m_Runtime[kernel].outTextures[index]; }
    uint32_t GetKernelOutputBindPoint(int kernel, int index) const { return m_Runtime[kernel].outBindPoints[index]; }

private:
    // What a kernel binds at dispatch.
    struct KernelRuntime
    {
        ComputeProgramHandle program = 0;
        int cbBindPoints[kMaxConstantBuffers];
        int textureBindPoints[kMaxResources];
        TextureID textures[kMaxResources];
        uint32_t samplers[kMaxResources];
        int inBindPoints[kMaxResources];
        int inBuffers[kMaxResources];
        uint32_t outBindPoints[kMaxResources];
        int outBuffers[kMaxResources];
        TextureID outTextures[kMaxResources];
    };

    bool FitsLimits() const;
    void CreateRuntimeData();
    void DestroyRuntimeData();

    ComputeShaderVector<ComputeShaderKernel> m_Kernels;
    ComputeShaderVector<ComputeShaderCB> m_ConstantBuffers;

    ComputeShaderVector<KernelRuntime> m_Runtime;
    int m_KernelCount = 0;
    ComputeShaderVector<uint8_t> m_ConstantData;
    uint32_t m_DirtyMask = 0;
    int m_BufferCount = 0;
    uint32_t m_BufferOffsets[kMaxConstantBuffers] = {};
    uint32_t m_BufferSizes[kMaxConstantBuffers] = {};
    ComputeConstantBufferHandle m_BufferHandles[kMaxConstantBuffers] = {};
};

void RegisterComputeShaderClass();
