#include "Runtime/Shaders/ComputeShader.h"

#include <cstring>
#include <utility>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

template<class TransferFunction>
void ComputeShaderResource::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(bindPoint, "bindPoint");
}

template<class TransferFunction>
void ComputeShaderBuiltinSampler::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sampler, "sampler");
    transfer.Transfer(bindPoint, "bindPoint");
}

template<class TransferFunction>
void ComputeShaderKernel::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(cbs, "cbs");
    transfer.Transfer(textures, "textures");
    transfer.Transfer(builtinSamplers, "builtinSamplers");
    transfer.Transfer(inBuffers, "inBuffers");
    transfer.Transfer(outBuffers, "outBuffers");
    transfer.Transfer(code, "code");
    transfer.Align();
}

template<class TransferFunction>
void ComputeShaderParam::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(type, "type");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(arraySize, "arraySize");
    transfer.Transfer(rowCount, "rowCount");
    transfer.Transfer(colCount, "colCount");
}

template<class TransferFunction>
void ComputeShaderCB::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(byteSize, "byteSize");
    transfer.Transfer(params, "params");
}

ComputeShader::ComputeShader(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

ComputeShader::~ComputeShader()
{
    DestroyRuntimeData();
}

template<class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Kernels, "kernels");
    transfer.Transfer(m_ConstantBuffers, "constantBuffers");
}

IMPLEMENT_OBJECT_SERIALIZE(ComputeShader)

void ComputeShader::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    CreateRuntimeData();
}

void ComputeShader::SetLayout(ComputeShaderVector<ComputeShaderKernel> kernels, ComputeShaderVector<ComputeShaderCB> constantBuffers)
{
    m_Kernels = std::move(kernels);
    m_ConstantBuffers = std::move(constantBuffers);
    CreateRuntimeData();
}

bool ComputeShader::FitsLimits() const
{
    if (m_ConstantBuffers.size() > static_cast<size_t>(kMaxConstantBuffers))
        return false;
    for (const ComputeShaderCB& buffer : m_ConstantBuffers)
        if (buffer.byteSize < 0 || buffer.byteSize > kMaxConstantBufferSize)
            return false;
    const size_t most = static_cast<size_t>(kMaxResources);
    for (const ComputeShaderKernel& kernel : m_Kernels)
    {
        if (kernel.cbs.size() > most || kernel.textures.size() > most || kernel.builtinSamplers.size() > most ||
            kernel.inBuffers.size() > most || kernel.outBuffers.size() > most)
            return false;
        for (const ComputeShaderResource& cb : kernel.cbs)
            if (cb.bindPoint < 0 || cb.bindPoint >= kMaxConstantBuffers)
                return false;
    }
    return true;
}

void ComputeShader::CreateRuntimeData()
{
    DestroyRuntimeData();
    if (!FitsLimits())
    {
        ErrorStringWithID(FormatString("Compute shader '%s' has more than %d constant buffers, a constant buffer larger than %d bytes, "
                                       "more than %d resources of one kind in a kernel, or a constant buffer bound outside 0..%d",
                                       GetName(), kMaxConstantBuffers, kMaxConstantBufferSize, kMaxResources, kMaxConstantBuffers - 1)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    GfxDevice* const device = IsGfxDeviceAvailable() ? &GetGfxDevice() : nullptr;

    m_Runtime.resize(m_Kernels.size());
    for (size_t k = 0; k < m_Kernels.size(); ++k)
    {
        const ComputeShaderKernel& kernel = m_Kernels[k];
        KernelRuntime& runtime = m_Runtime[k];
        runtime = KernelRuntime{};
        if (device != nullptr)
            runtime.program = device->CreateComputeProgram(kernel.code.data(), kernel.code.size());
        for (int& bindPoint : runtime.cbBindPoints)
            bindPoint = -1;
        for (const ComputeShaderResource& cb : kernel.cbs)
            for (size_t b = 0; b < m_ConstantBuffers.size(); ++b)
                if (m_ConstantBuffers[b].name == cb.name)
                {
                    runtime.cbBindPoints[b] = cb.bindPoint;
                    break;
                }
        for (size_t i = 0; i < kernel.textures.size(); ++i)
            runtime.textureBindPoints[i] = kernel.textures[i].bindPoint;
        for (size_t i = 0; i < kernel.builtinSamplers.size(); ++i)
            runtime.samplers[i] = static_cast<uint32_t>(kernel.builtinSamplers[i].sampler) |
                                  static_cast<uint32_t>(kernel.builtinSamplers[i].bindPoint) << 16;
        for (size_t i = 0; i < kernel.inBuffers.size(); ++i)
            runtime.inBindPoints[i] = kernel.inBuffers[i].bindPoint;
        for (size_t i = 0; i < kernel.outBuffers.size(); ++i)
            runtime.outBindPoints[i] = static_cast<uint32_t>(kernel.outBuffers[i].bindPoint);
    }
    m_KernelCount = static_cast<int>(m_Kernels.size());

    uint32_t total = 0;
    m_BufferCount = static_cast<int>(m_ConstantBuffers.size());
    for (int b = 0; b < m_BufferCount; ++b)
    {
        m_BufferOffsets[b] = total;
        m_BufferSizes[b] = static_cast<uint32_t>(m_ConstantBuffers[b].byteSize);
        total += m_BufferSizes[b];
    }
    m_ConstantData.assign(total, 0);
    m_DirtyMask = 0;
    if (device != nullptr && m_BufferCount != 0)
        device->CreateComputeConstantBuffers(m_BufferCount, m_BufferSizes, m_BufferHandles);
}

void ComputeShader::DestroyRuntimeData()
{
    if (IsGfxDeviceAvailable())
    {
        GfxDevice& device = GetGfxDevice();
        for (KernelRuntime& runtime : m_Runtime)
            device.DestroyComputeProgram(runtime.program);
        if (m_BufferCount != 0)
            device.DestroyComputeConstantBuffers(m_BufferCount, m_BufferHandles);
    }
    m_Runtime.clear();
    m_KernelCount = 0;
    m_ConstantData.clear();
    m_DirtyMask = 0;
    m_BufferCount = 0;
    for (int b = 0; b < kMaxConstantBuffers; ++b)
    {
        m_BufferOffsets[b] = 0;
        m_BufferSizes[b] = 0;
        m_BufferHandles[b] = 0;
    }
}

int ComputeShader::FindKernel(FastPropertyName name) const
{
    for (int k = 0; k < m_KernelCount; ++k)
        if (m_Kernels[k].name == name)
            return k;
    return -1;
}

void ComputeShader::SetValueParam(FastPropertyName name, size_t byteCount, const void* bytes)
{
    for (int b = 0; b < m_BufferCount; ++b)
    {
        const size_t size = m_BufferSizes[b];
        for (const ComputeShaderParam& param : m_ConstantBuffers[b].params)
        {
            if (param.name != name)
                continue;
            if (param.offset < 0 || static_cast<size_t>(param.offset) >= size || byteCount > size - param.offset)
                return;
            m_DirtyMask |= 1u << b;
            std::memcpy(m_ConstantData.data() + m_BufferOffsets[b] + param.offset, bytes, byteCount);
        }
    }
}

void ComputeShader::SetTexture(int kernel, FastPropertyName name, TextureID texture)
{
    if (kernel < 0 || kernel >= m_KernelCount)
        return;
    const ComputeShaderKernel& layout = m_Kernels[kernel];
    KernelRuntime& runtime = m_Runtime[kernel];
    for (size_t i = 0; i < layout.textures.size(); ++i)
        if (layout.textures[i].name == name)
        {
            runtime.textures[i] = texture;
            break;
        }
    for (size_t i = 0; i < layout.outBuffers.size(); ++i)
        if (layout.outBuffers[i].name == name)
        {
            runtime.outTextures[i] = texture;
            runtime.outBindPoints[i] |= kOutputTextureBit;
            break;
        }
}

void ComputeShader::SetBuffer(int kernel, FastPropertyName name, int bufferID)
{
    if (kernel < 0 || kernel >= m_KernelCount)
        return;
    const ComputeShaderKernel& layout = m_Kernels[kernel];
    KernelRuntime& runtime = m_Runtime[kernel];
    for (size_t i = 0; i < layout.inBuffers.size(); ++i)
        if (layout.inBuffers[i].name == name)
        {
            runtime.inBuffers[i] = bufferID;
            break;
        }
    for (size_t i = 0; i < layout.outBuffers.size(); ++i)
        if (layout.outBuffers[i].name == name)
        {
            runtime.outBuffers[i] = bufferID;
            runtime.outBindPoints[i] &= ~kOutputTextureBit;
            break;
        }
}

void ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ)
{
    if (!GetGraphicsCaps().hasComputeShaders || !IsGfxDeviceAvailable())
    {
        ErrorString("Platform does not support compute shaders");
        return;
    }
    if (kernel < 0 || kernel >= m_KernelCount)
        return;
    const ComputeShaderKernel& layout = m_Kernels[kernel];
    const KernelRuntime& runtime = m_Runtime[kernel];
    GfxDevice& device = GetGfxDevice();

    ComputeConstantBufferUpdate constants;
    constants.bufferCount = m_BufferCount;
    constants.buffers = m_BufferHandles;
    constants.dirtyMask = m_DirtyMask;
    constants.blockSize = m_ConstantData.size();
    constants.block = m_ConstantData.data();
    constants.sizes = m_BufferSizes;
    constants.offsets = m_BufferOffsets;
    constants.bindPoints = runtime.cbBindPoints;
    device.UpdateComputeConstantBuffers(constants);

    ComputeResourceBindings resources;
    resources.textureCount = static_cast<int>(layout.textures.size());
    resources.textures = runtime.textures;
    resources.textureBindPoints = runtime.textureBindPoints;
    resources.samplerCount = static_cast<int>(layout.builtinSamplers.size());
    resources.samplers = runtime.samplers;
    resources.inputCount = static_cast<int>(layout.inBuffers.size());
    resources.inputBuffers = runtime.inBuffers;
    resources.inputBindPoints = runtime.inBindPoints;
    resources.outputCount = static_cast<int>(layout.outBuffers.size());
    resources.outputBuffers = runtime.outBuffers;
    resources.outputTextures = runtime.outTextures;
    resources.outputBindPoints = reinterpret_cast<const int*>(runtime.outBindPoints);
    device.UpdateComputeResources(resources);

    device.DispatchComputeProgram(runtime.program, groupsX, groupsY, groupsZ);
    for (int b = 0; b < m_BufferCount; ++b)
        if (runtime.cbBindPoints[b] != -1)
            m_DirtyMask &= ~(1u << b);
}

void RegisterComputeShaderClass()
{
    RegisterClassImplementation<ComputeShader>();
}
