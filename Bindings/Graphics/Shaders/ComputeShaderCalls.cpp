/*
 * Feeds kernel lookups, constants, textures and buffers from script calls to a compute shader.
 * Names pass through PropertyName first, so the shader is addressed by property name, not by text.
 * Values go down as a byte count plus a pointer, while textures and buffers go down as IDs taken
 * from their native objects.
 */
#include "Bindings/Graphics/Shaders/ComputeShaderCalls.h"

#include "Bindings/Graphics/Shaders/ComputeBufferCalls.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Textures/Texture.h"

namespace
{
FastPropertyName PropertyName(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property;
}
}

int FindComputeKernel(ComputeShader& shader, const ScriptingStringArg& name)
{
    return shader.FindKernel(PropertyName(name));
}

void SetComputeFloat(ComputeShader& shader, const ScriptingStringArg& name, float value)
{
    shader.SetValueParam(PropertyName(name), sizeof(value), &value);
}

void SetComputeInt(ComputeShader& shader, const ScriptingStringArg& name, int value)
{
    shader.SetValueParam(PropertyName(name), sizeof(value), &value);
}

void SetComputeVector(ComputeShader& shader, const ScriptingStringArg& name, const Vector4f& value)
{
    // Copied into an array so that the four components are contiguous in x, y, z, w order: 4
    // floats, 16 bytes.
    const float components[4] = {value.x, value.y, value.z, value.w};
    shader.SetValueParam(PropertyName(name), sizeof(components), components);
}

void SetComputeFloats(ComputeShader& shader, const ScriptingStringArg& name, const ScriptingArrayArg<float>& values)
{
    // The size is in bytes, not elements: three floats give 12.
    shader.SetValueParam(PropertyName(name), values.size() * sizeof(float), values.data());
}

void SetComputeInts(ComputeShader& shader, const ScriptingStringArg& name, const ScriptingArrayArg<int>& values)
{
    shader.SetValueParam(PropertyName(name), values.size() * sizeof(int), values.data());
}

void SetComputeTexture(ComputeShader& shader, int kernel, const ScriptingStringArg& name, const ScriptingObjectArg<Texture>& texture)
{
    // Resolved before the shader is touched, so a missing texture raises with the kernel's
    // bindings unchanged.
    const TextureID textureID = texture.GetOrThrow().GetTextureID();
    shader.SetTexture(kernel, PropertyName(name), textureID);
}

void SetComputeBuffer(ComputeShader& shader, int kernel, const ScriptingStringArg& name, ScriptingObjectPtr buffer)
{
    const int bufferID = ComputeBufferOfManaged(buffer).GetBufferID();
    shader.SetBuffer(kernel, PropertyName(name), bufferID);
}
