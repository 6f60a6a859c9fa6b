/*
 * Resolves shader properties by trying sources in order: the device's built-in values when the
 * name carries the matching tag, the given sheet, the global sheet, then a fixed default. Textures
 * add a step, the default texture name stored in the sheet's own entry, and the texgen lookup asks
 * the sheets before the built-ins. The optional source output reports which step answered.
 * Pointers and references handed back point into the sheets, the device's values or constants
 * here, so they are not the caller's to free and last only as long as their holder.
 * PropertySheetReader offers the same lookups for one sheet.
 */
#include "Runtime/Shaders/PropertyResolution.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"

namespace ShaderScript
{
namespace
{
const int kMatrixFloats = 16;
const Vector4f kZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
const float kIdentity[kMatrixFloats] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

uint32_t TagOf(int name)
{
    return static_cast<uint32_t>(name) & kShaderPropertyTagMask;
}

// The device's built-in values, when the name is a built-in of the kind and a device exists.
const BuiltinShaderParamValues* BuiltinValues(int name, uint32_t tag)
{
    // The name -1 has every bit set and so would carry all tag bits; it is refused before the tags
    // are compared. The device is fetched only after its presence is known, so without one a
    // built-in name falls through to the sheets.
    if (name == -1 || TagOf(name) != tag || !IsGfxDeviceAvailable())
        return nullptr;
    return &GetGfxDevice().GetBuiltinParamValues();
}

void SetSource(PropertySource* source, PropertySource value)
{
    if (source != nullptr)
        *source = value;
}

bool Matches(int boundDimension, int requested)
{
    return requested == kTexDimAny || boundDimension == requested;
}

bool HasTextureOf(const TexEnv* texEnv, int dimension)
{
    // A texture ID of 0 counts as no texture, so an entry that exists but is empty does not end
    // the search.
    return texEnv != nullptr && texEnv->GetAssignedTextureID().m_ID != 0 &&
           Matches(texEnv->GetBoundDimension(), dimension);
}

const BuiltinTexEnv* BuiltinTextureOf(int name, int dimension)
{
    const BuiltinShaderParamValues* values = BuiltinValues(name, kShaderPropertyTexEnvTag);
    if (values == nullptr)
        return nullptr;
    const BuiltinTexEnv& texEnv = values->GetTexEnvParam(BuiltinShaderPropertyTableIndex(name));
    return texEnv.textureID.m_ID != 0 && Matches(texEnv.dimension, dimension) ? &texEnv : nullptr;
}

TexEnv* GlobalTexEnv(int name)
{
    const PropertySheet* global = GetGlobalProperties();
    return global != nullptr ? global->GetTexEnv(name) : nullptr;
}

// The callback returns a pointer, and only null means "not here": a stored 0.0 is still a hit and
// hides the global value. The given sheet is asked first, and the callback does not run again once
// it has answered.
template<class Find>
auto FindInSheets(const PropertySheet* sheet, PropertySource* source, Find find) -> decltype(find(*sheet))
{
    if (sheet != nullptr)
    {
        if (const auto found = find(*sheet))
        {
            SetSource(source, kPropertyFromSheet);
            return found;
        }
    }
    if (const PropertySheet* global = GetGlobalProperties())
    {
        if (const auto found = find(*global))
        {
            SetSource(source, kPropertyFromGlobalSheet);
            return found;
        }
    }
    SetSource(source, kPropertyDefault);
    return nullptr;
}

bool IsIdentity(const Matrix4x4f& matrix)
{
    // The comparison is bitwise, so a matrix holding -0.0 where the identity has 0.0 is not taken
    // for the identity.
    return std::memcmp(matrix.GetPtr(), kIdentity, sizeof(kIdentity)) == 0;
}
}

float ResolveFloatProperty(const PropertySheet* sheet, int name, PropertySource* source)
{
    if (name == -1)
    {
        SetSource(source, kPropertyNoName);
        return 0.0f;
    }
    if (const BuiltinShaderParamValues* values = BuiltinValues(name, kShaderPropertyVectorTag))
    {
        SetSource(source, kPropertyFromBuiltin);
        // Built-ins have no separate float kind here; a float read of a built-in vector takes its
        // x.
        return values->GetVectorParam(BuiltinShaderPropertyTableIndex(name)).x;
    }
    const float* found = FindInSheets(sheet, source, [name](const PropertySheet& s) { return s.FindFloat(name); });
    return found != nullptr ? *found : 0.0f;
}

// The result is a reference, so the fallback has to be the namespace constant and not a local
// zero.
const Vector4f& ResolveVectorProperty(const PropertySheet* sheet, int name, PropertySource* source)
{
    if (name == -1)
    {
        SetSource(source, kPropertyNoName);
        return kZeroVector;
    }
    if (const BuiltinShaderParamValues* values = BuiltinValues(name, kShaderPropertyVectorTag))
    {
        SetSource(source, kPropertyFromBuiltin);
        return values->GetVectorParam(BuiltinShaderPropertyTableIndex(name));
    }
    const Vector4f* found = FindInSheets(sheet, source, [name](const PropertySheet& s) { return s.FindVector(name); });
    return found != nullptr ? *found : kZeroVector;
}

const float* ResolveArrayProperty(const PropertySheet* sheet, int name, int requestedCount, int& outCount,
                                  PropertySource* source)
{
    // This count serves the built-in and identity results, which hold just 16 floats: a request
    // for 20 gives 16, and one for -3 gives 0.
    const int matrixCount = std::clamp(requestedCount, 0, kMatrixFloats);
    outCount = matrixCount;
    if (name == -1)
    {
        SetSource(source, kPropertyNoName);
        return kIdentity;
    }
    if (const BuiltinShaderParamValues* values = BuiltinValues(name, kShaderPropertyMatrixTag))
    {
        SetSource(source, kPropertyFromBuiltin);
        return values->GetMatrixParam(BuiltinShaderPropertyTableIndex(name)).GetPtr();
    }
    int storedCount = 0;
    const float* found = FindInSheets(sheet, source, [&](const PropertySheet& s) -> const float* {
        const float* values = s.GetArray(name, storedCount);
        // An array shorter than the request is passed over, unless more than 16 floats are wanted.
        // With 8 stored, a request for 12 moves on to the next sheet, while a request for 32
        // accepts them and reports 8.
        return values != nullptr && (storedCount >= requestedCount || requestedCount > kMatrixFloats) ? values : nullptr;
    });
    if (found == nullptr)
        return kIdentity;
    // The stored count belongs to the sheet that answered, since a later lookup overwrites an
    // earlier one. With 16 stored and 4 requested the caller is told 4.
    outCount = std::min(storedCount, std::max(requestedCount, 0));
    return found;
}

int ResolveBufferProperty(const PropertySheet* sheet, int name, PropertySource* source)
{
    int handle = 0;
    // The sheet itself is returned as the mark of success, because the handle is an integer and
    // cannot say "not found" to the search. A name in neither sheet leaves the handle at 0.
    FindInSheets(sheet, source, [&](const PropertySheet& s) -> const PropertySheet* {
        const auto& buffers = s.GetBuffers();
        const auto found = buffers.find(name);
        if (found == buffers.end())
            return nullptr;
        handle = found->second;
        return &s;
    });
    return handle;
}

// On return texEnv is set on every path except the two built-in ones, where builtin is non-null
// instead; callers rely on this to choose which to read.
ResolvedTexture ResolveTextureProperty(const PropertySheet* sheet, int name, int dimension)
{
    ResolvedTexture result;
    if (name == -1)
    {
        result.texEnv = &GetDefaultTexEnv(dimension);
        result.source = kPropertyNoName;
        return result;
    }
    if ((result.builtin = BuiltinTextureOf(name, dimension)) != nullptr)
    {
        result.source = kPropertyFromBuiltin;
        return result;
    }
    const TexEnv* own = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
    if (HasTextureOf(own, dimension))
    {
        result.texEnv = own;
        result.source = kPropertyFromSheet;
        return result;
    }
    // The sheet has an entry, but no texture of the requested dimension in it. Its default name is
    // tried next, before the global entry of the property's own name.
    if (own != nullptr && own->GetDefaultTextureName() != -1)
    {
        const int defaultName = own->GetDefaultTextureName();
        // An untagged default name refers to the global sheet, a tagged one can only be a built-in
        // texture. If neither yields a fitting texture, the search goes on below.
        if (TagOf(defaultName) == 0)
        {
            const TexEnv* global = GlobalTexEnv(defaultName);
            if (HasTextureOf(global, dimension))
            {
                result.texEnv = global;
                result.source = kPropertyFromGlobalSheet;
                return result;
            }
        }
        else if ((result.builtin = BuiltinTextureOf(defaultName, dimension)) != nullptr)
        {
            result.source = kPropertyFromBuiltin;
            return result;
        }
    }
    // Unlike the sheet's own entry, the global one is taken as it stands, without a test of its
    // texture or dimension.
    if (const TexEnv* global = GlobalTexEnv(name))
    {
        result.texEnv = global;
        result.source = kPropertyFromGlobalSheet;
        return result;
    }
    result.texEnv = &GetDefaultTexEnv(dimension);
    result.source = kPropertyDefault;
    return result;
}

// The mere presence of an entry decides here, even one without a texture, and sheets come before
// built-ins, the reverse of ResolveTextureProperty. Both outputs are -1 when nothing is found.
void ResolveTextureTexGen(const PropertySheet* sheet, int name, int& texGenMode, int& dimension)
{
    const TexEnv* texEnv = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr;
    if (texEnv == nullptr)
        texEnv = GlobalTexEnv(name);
    if (texEnv != nullptr)
    {
        texGenMode = texEnv->GetTexGenMode();
        dimension = texEnv->GetBoundDimension();
        return;
    }
    if (const BuiltinShaderParamValues* values = BuiltinValues(name, kShaderPropertyTexEnvTag))
    {
        const BuiltinTexEnv& builtin = values->GetTexEnvParam(BuiltinShaderPropertyTableIndex(name));
        texGenMode = builtin.texGen;
        dimension = builtin.dimension;
        return;
    }
    texGenMode = -1;
    dimension = -1;
}

TextureID ResolveDefaultTextureName(int name)
{
    if (name == -1)
        return TextureID();
    if (const BuiltinShaderParamValues* values = BuiltinValues(name, kShaderPropertyTexEnvTag))
        return values->GetTexEnvParam(BuiltinShaderPropertyTableIndex(name)).textureID;
    // A tagged name that got no built-in value above ends here with an empty ID; the global sheet
    // is searched for untagged names only.
    if (TagOf(name) != 0)
        return TextureID();
    const TexEnv* global = GlobalTexEnv(name);
    return global != nullptr ? global->GetEffectiveTextureID() : TextureID();
}

// Null tells the caller that the property is absent, where ResolveFloatProperty would give 0. For
// a built-in the pointer is to the vector's first component.
const float* PropertySheetReader::FindFloat(int propertyIndex) const
{
    if (const BuiltinShaderParamValues* values = BuiltinValues(propertyIndex, kShaderPropertyVectorTag))
        return values->GetVectorParam(BuiltinShaderPropertyTableIndex(propertyIndex)).GetPtr();
    return FindInSheets(m_Sheet, nullptr, [propertyIndex](const PropertySheet& s) { return s.FindFloat(propertyIndex); });
}

const float* PropertySheetReader::FindVector(int propertyIndex) const
{
    if (const BuiltinShaderParamValues* values = BuiltinValues(propertyIndex, kShaderPropertyVectorTag))
        return values->GetVectorParam(BuiltinShaderPropertyTableIndex(propertyIndex)).GetPtr();
    const Vector4f* found =
        FindInSheets(m_Sheet, nullptr, [propertyIndex](const PropertySheet& s) { return s.FindVector(propertyIndex); });
    return found != nullptr ? found->GetPtr() : nullptr;
}

void PropertySheetReader::PrepareTextureRecord(int propertyName, int dimension, TextureRecord& record) const
{
    const ResolvedTexture found = ResolveTextureProperty(m_Sheet, propertyName, dimension);
    if (found.texEnv != nullptr)
    {
        found.texEnv->PrepareData(propertyName, -1, m_Sheet, record);
        return;
    }
    // A built-in has no TexEnv to fill the record, so it is written by hand; clearing it first
    // leaves zeros in the fields not set below.
    std::memset(&record, 0, sizeof(record));
    const BuiltinTexEnv& builtin = *found.builtin;
    record.textureID = builtin.textureID.m_ID;
    record.propertyIndex = propertyName;
    record.mipBias = builtin.mipBias;
    std::memcpy(record.matrix, builtin.matrix.GetPtr(), sizeof(record.matrix));
    // Bits 0 to 3 hold the dimension, bits 4 to 7 the texgen mode and bit 8 marks an identity
    // matrix. Dimension 2 with texgen 3 and an identity matrix gives 0x2 + 0x30 + 0x100 = 0x132.
    record.flags = (static_cast<uint32_t>(builtin.dimension) & 0xF) | ((static_cast<uint32_t>(builtin.texGen) & 0xF) << 4) |
                   (IsIdentity(builtin.matrix) ? 0x100u : 0u);
}

int PropertySheetReader::FindFloatArray(int propertyIndex, float* out, int maxCount) const
{
    int count = 0;
    const float* values = ResolveArrayProperty(m_Sheet, propertyIndex, maxCount, count);
    count = std::min(count, std::max(maxCount, 0));
    // The output needs room for maxCount floats. A missing property is not reported as 0 floats:
    // the identity's leading values are copied, so maxCount 4 yields 1, 0, 0, 0 and a count of 4.
    std::copy(values, values + count, out);
    return count;
}

int PropertySheetReader::FindBuffer(int propertyIndex) const
{
    return ResolveBufferProperty(m_Sheet, propertyIndex);
}
}
