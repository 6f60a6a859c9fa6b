#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"

enum FogMode : int;

// What the device's GPU programs need from the shader system, which is built above the device
// and installs its services here at start-up.

// Shader property indices: built-in names carry their table index with these tag bits.
enum : uint32_t
{
    kShaderPropertyVectorTag = 0x40000000u,
    kShaderPropertyMatrixTag = 0x80000000u,
    kShaderPropertyTexEnvTag = 0xC0000000u,
    kShaderPropertyTagMask = 0xC0000000u
};

inline bool IsBuiltinShaderProperty(int index)
{
    return index != -1 && (static_cast<uint32_t>(index) & kShaderPropertyTagMask) != 0;
}
inline int BuiltinShaderPropertyTableIndex(int index)
{
    return static_cast<int>(static_cast<uint32_t>(index) & ~kShaderPropertyTagMask);
}

// The tagged index of a name in the device's built-in vector, matrix or texture tables, or -1.
int FindBuiltinShaderPropertyIndex(const char* name);

// The shader property registry: name -> property index. While none is registered built-in names
// get their tagged table index and any other name is logged and gets -1.
class IShaderPropertyNames
{
public:
    virtual int GetPropertyIndex(const char* name) = 0;

protected:
    ~IShaderPropertyNames() = default;
};
template<> Seam<IShaderPropertyNames> Seams::Slot<IShaderPropertyNames>;
int GetShaderPropertyIndex(const char* name);

// The fog variants of GLSL programs. While none is registered nothing is patched (every fog
// variant falls back to the plain program).
class IGlslFogPatch
{
public:
    // Inserts the fog uniforms and computation for fog mode 1..3 into both texts; false when
    // either text has nothing to patch.
    virtual bool PatchFog(EngineString& vertex, EngineString& fragment, FogMode fogMode, bool roomForVaryings) = 0;

protected:
    ~IGlslFogPatch() = default;
};
template<> Seam<IGlslFogPatch> Seams::Slot<IGlslFogPatch>;
bool PatchGlslFog(EngineString& vertex, EngineString& fragment, FogMode fogMode, bool roomForVaryings);
