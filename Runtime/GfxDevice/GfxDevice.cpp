/*
 * Holds the device-independent part of the graphics device and the process-wide pointer to the
 * current one. The base class resets shared state, counts frame statistics and hands out IDs,
 * while matrix, texture and state calls go on to the derived device's virtual methods. The release
 * functions below work with or without a current device, so owners may outlive it.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <atomic>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Set through SetGfxDevice, which neither takes ownership nor destroys the previous device.
GfxDevice* s_GfxDevice = nullptr;
GfxDevice* s_RealGfxDeviceOverride = nullptr;
std::atomic<int> s_TextureIDCounter{10};
std::atomic<int> s_ComputeBufferIDCounter{0};

const char kNoRecording[] = "GfxDevice does not support recording";
}

GfxDevice::GfxDevice()
    : m_BuiltinParamValues(GetBuiltinShaderParamValues()), m_FogParams{kFogUnknown, {-1.0f, -1.0f, -1.0f, -1.0f}, -1.0f, -1.0f, -1.0f}, m_InsideFrame(false),
      m_IsRecording(false), m_IsThreadable(false), m_ActiveRenderTexture(nullptr), m_BuiltinParamIndices{},
      m_Renderer(kGfxRendererNone), m_UsesOpenGLTextureCoords(false), m_UsesHalfTexelOffset(false),
      m_MaxBufferedFrames(-1), m_BackBufferDepthFormat(kDepthFormatNone)
{
    // m_BuiltinParamValues is a reference to the shared values, so this assignment resets that
    // shared object to its defaults and does not rebind the member.
    m_BuiltinParamValues = BuiltinShaderParamValues();
    OnCreate();
}

GfxDevice::~GfxDevice()
{
    TextureIdMap::Release();
}

void GfxDevice::OnCreate()
{
    m_Stats.ResetCounters();
    m_SavedStats.ResetCounters();
    m_ActiveRenderTexture = nullptr;
    m_InsideFrame = false;
    m_IsRecording = false;
    m_IsThreadable = false;
    m_BackBufferDepthFormat = kDepthFormatNone;
    // Every stage needs a valid pointer, because GetBuiltinParamIndices dereferences it without a
    // check.
    for (const BuiltinParamIndices*& indices : m_BuiltinParamIndices)
        indices = &m_DefaultBuiltinParamIndices;
    TextureIdMap::Initialize();
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, float)
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordSetMaterial(const float*, const float*, const float*, const float*, float)
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordSetColor(const float*)
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordEnableFog(const GfxFogParams&)
{
    ErrorString(kNoRecording);
}

void GfxDevice::SetWorldMatrixAndType(const float matrix[16], TransformType transformType)
{
    SetWorldMatrix(matrix);
    // Type 6 is binary 110: normalization mode 2, mirrored.
    SetNormalizationBackface(transformType & 3, ((transformType >> 2) & 1) != 0);
}

void GfxDevice::SetNormalizeScale(float scale)
{
    m_BuiltinParamValues.SetInstanceVectorParam(Vector4f(0.0f, 0.0f, 0.0f, scale));
}

bool GfxDevice::SupportsRenderTargetSize(int width, int height) const
{
    const int largest = GetGraphicsCaps().maxRenderTextureSize;
    return width <= largest && height <= largest;
}

void GfxDevice::SetSurfaceFlags(RenderSurfaceHandle surface, int newFlags, int keepMask)
{
    // With flags 0110, keepMask 0010 and newFlags 1000 in binary, the result is 1010. A keepMask
    // of 0 replaces all flags; a null handle is ignored.
    if (surface.IsValid())
        surface.object->flags = (surface.object->flags & keepMask) | newFlags;
}

TextureID GfxDevice::AllocateTextureID()
{
    // fetch_add returns the value before the addition, so 1 is added again: the first call reads
    // 10 and returns 11. The atomic step keeps two threads from getting the same ID.
    return TextureID(s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1);
}

int GfxDevice::AllocateComputeBufferID()
{
    return s_ComputeBufferIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t glName)
{
    TextureIdMap::Insert(texture, static_cast<uint32_t>(glName));
}

uint32_t GfxDevice::GetNativeTextureID(TextureID texture) const
{
    uint32_t glName = 0;
    return TextureIdMap::Find(texture, glName) ? glName : 0;
}

void GfxDevice::ResetFrameStats()
{
    m_Stats.ResetCounters();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.insideFrame = true;
    m_Stats.frameStartTime = GetTimeSinceStartup();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.insideFrame = false;
    // Adds to the total, so each call needs its own BeginFrameStats; a second end would count the
    // time since the old start again.
    m_Stats.accumulatedFrameTime += GetTimeSinceStartup() - m_Stats.frameStartTime;
}

void GfxDevice::SaveDrawStats()
{
    // There is one saved set, so a second save overwrites the first. Draws made between save and
    // restore vanish from the counters.
    m_SavedStats.CopyCountersFrom(m_Stats);
}

void GfxDevice::RestoreDrawStats()
{
    m_Stats.CopyCountersFrom(m_SavedStats);
}

GfxDevice& GetGfxDevice()
{
    // Dereferences without a check, so a device must be set; use IsGfxDeviceAvailable or
    // GetUncheckedGfxDevice where there may be none.
    return *s_GfxDevice;
}

GfxDevice* GetUncheckedGfxDevice()
{
    return s_GfxDevice;
}

GfxDevice& GetRealGfxDevice()
{
    return s_RealGfxDeviceOverride != nullptr ? *s_RealGfxDeviceOverride : *s_GfxDevice;
}

bool IsGfxDeviceAvailable()
{
    return s_GfxDevice != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    s_GfxDevice = device;
}

void ReleaseVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    if (s_GfxDevice != nullptr)
    {
        s_GfxDevice->DeleteVBO(vbo);
        return;
    }
    // Must come before the delete: it zeroes the GL names, so the destructor has no names of a
    // lost context to delete.
    vbo->ForgetGpuBuffers();
    TAMSO_DELETE(vbo, kMemGfxDevice);
}

void VBODeleter::operator()(VBO* vbo) const
{
    ReleaseVBO(vbo);
}

void DeviceShaderStateDeleter::operator()(DeviceShaderState* state) const
{
    ReleaseShaderState(state);
}

void ReleaseShaderState(DeviceShaderState*& state)
{
    if (state == nullptr)
        return;
    if (s_GfxDevice != nullptr)
        s_GfxDevice->DestroyShaderState(state);
    else
        TAMSO_DELETE(state, kMemGfxDevice);
    // Clears the caller's pointer, so releasing it again does nothing.
    state = nullptr;
}

void ApplyTexEnvRecord(int unit, int samplerUnit, const TextureRecord& record)
{
    GfxDevice& device = GetRealGfxDevice();
    device.SetTexture(2, unit, samplerUnit, TextureID(record.textureID), record.Dimension(), record.mipBias);
    // Units from 8 up get their texture but no transform.
    if (unit < kMaxSupportedTextureUnits)
        device.SetTextureTransform(unit, record.Dimension(), record.TexGen(), record.IdentityMatrix(), record.matrix);
}

Matrix4x4f CalculateDeviceProjectionMatrix(const Matrix4x4f& matrix, bool usesOpenGLConventions, bool invertY)
{
    if (usesOpenGLConventions)
        return matrix;
    Matrix4x4f result = matrix;
    for (int column = 0; column < 4; ++column)
    {
        // The matrix is stored column by column, so m[0] to m[3] are one column's entries in rows
        // 0 to 3.
        float* const m = result.GetPtr() + column * 4;
        if (invertY)
            m[1] = -m[1];
        // Maps depth from -w..w to 0..w: with w = 2, a z of -2 becomes 0 and a z of 2 stays 2. Row
        // 3 is left unchanged, so w itself is the same.
        m[2] = (m[2] + m[3]) * 0.5f;
    }
    return result;
}
