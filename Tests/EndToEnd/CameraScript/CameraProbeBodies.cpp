/*
 * Gives the camera test cases native helpers that build textures and a compute shader, change
 * device limits and colour space, and read back pixels, shader properties and buffer bindings.
 * Property names are turned into indices first, since the property sheets are searched by index.
 * The log functions share a single capture. The size limit and the colour space are global state,
 * so a case that changes them has to set them back.
 */
#include "CameraProbeBodies.h"

#include <cstring>

#include "LogCapture.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
FastPropertyName Name(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

ComputeShaderResource Resource(const char* name, int bindPoint)
{
    return ComputeShaderResource{Name(name), bindPoint};
}

ComputeShaderParam Param(const char* name, int offset)
{
    ComputeShaderParam param;
    // Only name and offset are given; the other fields keep their defaults.
    param.name = Name(name);
    param.offset = offset;
    return param;
}

LogCapture& Capture()
{
    // Created by the first call to any of the log functions. A case should clear the log before
    // the action whose lines it wants to count, or they may come too early to be caught.
    static LogCapture s_Capture;
    return s_Capture;
}
}

std::string CameraCasesLogText()
{
    return Capture().Text();
}

void ClearCameraCasesLog()
{
    Capture().Clear();
}

int CameraCasesLogCount(std::string_view text)
{
    return Capture().Count(std::string(text));
}

Texture* NewCameraCaseTexture(int width, int height)
{
    Texture2D* const texture = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    texture->AllocateImage(width, height, kTexFormatRGBA32, 0, 1);
    return texture;
}

int CameraCaseReadPixel(RenderTexture* texture, int x, int y)
{
    // The result 0 is also that of a fully transparent black pixel, so it doesn't prove that a
    // texture was there.
    if (texture == nullptr)
        return 0;
    // Pixels are read from the active target, so the texture is made active for the read and the
    // previous target is put back for the case to carry on with.
    RenderTexture* const previous = RenderTexture::GetActive();
    RenderTexture::SetActive(texture);
    uint8_t pixel[4] = {};
    GetGLES2Api().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    RenderTexture::SetActive(previous);
    // Red goes into the top byte and alpha into the lowest. Opaque red is 0xFF0000FF, which as a
    // signed int is -16776961, so expected values may be negative.
    return static_cast<int>((uint32_t(pixel[0]) << 24) | (uint32_t(pixel[1]) << 16) | (uint32_t(pixel[2]) << 8) | pixel[3]);
}

void LimitCameraCaseRenderTextureSize(int side)
{
    static int deviceSide = 0;
    GraphicsCaps& caps = GetGraphicsCaps();
    // The device's own limit is stored by the first call, before it is overwritten. After a call
    // with 1024, a call with 0 brings the stored limit back.
    if (deviceSide == 0)
        deviceSide = caps.maxRenderTextureSize;
    caps.maxRenderTextureSize = side != 0 ? side : deviceSide;
}

void UseCameraCaseLinearColorSpace(bool linear)
{
    // Flag and setting are switched together; passing false clears the device flag too, whatever
    // the device can do.
    GetGraphicsCaps().hasSRGBReadWrite = linear;
    GetPlayerSettings().m_ActiveColorSpace = linear ? 1 : 0;
}

Vector4f CameraCaseGlobalVector(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    const Vector4f* const value = ShaderScript::GetGlobalProperties()->FindVector(property.index);
    // A property that was never set reads as zeros and can't be told from one set to zero.
    return value != nullptr ? *value : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
}

Vector4f CameraCaseWindOn(WindZone* zone, const Vector3f& center, float time)
{
    if (zone == nullptr)
        return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    return ComputeWindForce(*zone, AABB(center, Vector3f(0.5f, 0.5f, 0.5f)), time);
}

ComputeShader* NewCameraCaseComputeShader()
{
    // Both buffers hold "speed" and "tint" at different offsets, so a case can see whether a value
    // set by name reaches each of them. In "Globals" tint starts at 12 of 16 bytes, which leaves
    // it 4 bytes, while in "Extra" it has 16 before speed begins.
    ComputeShaderVector<ComputeShaderCB> buffers(2);
    buffers[0].name = Name("Globals");
    buffers[0].byteSize = 16;
    buffers[0].params = {Param("speed", 0), Param("count", 4), Param("tint", 12)};
    buffers[1].name = Name("Extra");
    buffers[1].byteSize = 32;
    buffers[1].params = {Param("tint", 0), Param("speed", 16), Param("weights", 20)};
    ComputeShaderVector<ComputeShaderKernel> kernels(2);
    // The first kernel uses "Extra" alone, at bind point 0, and has a texture and buffers. The
    // second uses both constant buffers, with "Extra" at bind point 1, and has neither.
    kernels[0].name = Name("CSMain");
    kernels[0].cbs = {Resource("Extra", 0)};
    kernels[0].textures = {Resource("Result", 0)};
    kernels[0].inBuffers = {Resource("Input", 1)};
    kernels[0].outBuffers = {Resource("Output", 2)};
    kernels[1].name = Name("CSClear");
    kernels[1].cbs = {Resource("Globals", 0), Resource("Extra", 1)};

    ComputeShader* const shader = TAMSO_NEW(ComputeShader, kMemShader)(kMemShader, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // The layout goes in last, once the object has its ID and has been reset and awakened. The two
    // lists are moved from and mustn't be used after this.
    shader->SetLayout(std::move(kernels), std::move(buffers));
    return shader;
}

std::vector<int> CameraCaseComputeConstants(ComputeShader* shader)
{
    const ComputeShaderVector<uint8_t>& bytes = shader->GetConstantData();
    // Only whole words are returned. A float shows up as its bit pattern: 1.0 reads as 1065353216.
    std::vector<int> words(bytes.size() / sizeof(int));
    std::memcpy(words.data(), bytes.data(), words.size() * sizeof(int));
    return words;
}

int CameraCaseComputeDirtyMask(ComputeShader* shader)
{
    return static_cast<int>(shader->GetDirtyMask());
}

int CameraCaseComputeTexture(ComputeShader* shader, int kernel)
{
    // Of the kernels built above, only the first has a texture to ask for.
    return shader->GetKernelTexture(kernel, 0).m_ID;
}

int CameraCaseComputeBuffer(ComputeShader* shader, int kernel)
{
    return shader->GetKernelInputBuffer(kernel, 0);
}

int CameraCaseTextureID(Texture* texture)
{
    return texture->GetTextureID().m_ID;
}

int CameraCaseComputeBufferID(ScriptingObjectPtr buffer)
{
    const ComputeBuffer* native = nullptr;
    // The managed object's first field holds the native pointer, which is copied out as bytes. A
    // buffer with no native object behind it gives 0.
    std::memcpy(&native, GetScriptingObjectFirstField(buffer), sizeof(native));
    return native != nullptr ? native->GetBufferID() : 0;
}

namespace
{
int PropertyID(std::string_view name)
{
    FastPropertyName property;
    // A string view need not end in a zero, which a C string must, so the name is copied into a
    // string first.
    property.Init(std::string(name).c_str());
    return property.index;
}
}

int CameraCaseLiveComputeBuffers()
{
    // Counted by walking the list; comparing the count before and after a case shows whether it
    // left a buffer alive.
    const List<ComputeBuffer>& buffers = ComputeBuffer::GetAllBuffers();
    int count = 0;
    for (const ListNode<ComputeBuffer>* node = buffers.Begin(); node != buffers.End(); node = node->GetNext())
        ++count;
    return count;
}

int CameraCaseGlobalBuffer(std::string_view name)
{
    return ShaderScript::GetGlobalProperties()->GetBuffer(PropertyID(name));
}

int CameraCaseMaterialBuffer(Tamso::Material* material, std::string_view name)
{
    // Looks in the material's own sheet, where CameraCaseGlobalBuffer looks in the global one, so
    // the same name can give different buffers.
    return material->GetProperties()->GetBuffer(PropertyID(name));
}
