/*
 * Keeps shader values by property index, one map per kind, with all array floats packed into one
 * storage addressed by offset. A texture entry links an environment to two vectors held in
 * m_Vectors or in the device's built-in values, and the environment writes its scale and offset
 * through a raw pointer to the first. This depends on map nodes staying put, so a vector serving
 * as a companion must not be erased while its texture entry exists. The texture setters fetch or
 * create the entry, change the environment, then bring the vectors into step.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderScript
{
namespace
{
// Scale 1, 1 in x and y, offset 0, 0 in z and w: coordinates pass through unchanged.
const Vector4f kIdentityScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
// Stands in TexelSizeOf's layout while no texture is bound.
const Vector4f kNoTexelSize(1.0f, 1.0f, 1.0f, 1.0f);

// The copy is tied to the given sheet, whichever sheet the source environment belonged to.
OwnedPtr<TexEnv, kMemShader> NewTexEnv(const TexEnv& texEnv, PropertySheet* sheet)
{
    OwnedPtr<TexEnv, kMemShader> created = TAMSO_NEW_OWNED(TexEnv, kMemShader)(texEnv);
    created->SetOwningSheet(sheet);
    return created;
}

// Texel size in x and y, pixel size in z and w: a 256 by 128 texture has 256 and 128 there.
Vector4f TexelSizeOf(const Texture& texture)
{
    return Vector4f(texture.GetTexelSizeX(), texture.GetTexelSizeY(), static_cast<float>(texture.GetPixelWidth()),
                    static_cast<float>(texture.GetPixelHeight()));
}
}

PropertySheet::PropertySheet(MemLabelId label) : ThreadSharedObject(label), m_FloatStorage(label)
{
}

// Textures can't be copied member by member: each entry owns its environment and points into the
// source's vectors. The owner isn't taken over, so the copy notifies nobody until SetOwner is
// called.
PropertySheet::PropertySheet(const PropertySheet& source)
    : ThreadSharedObject(source.GetMemoryLabel()), m_Floats(source.m_Floats), m_Vectors(source.m_Vectors),
      m_Arrays(source.m_Arrays), m_FloatStorage(source.m_FloatStorage), m_ColorNames(source.m_ColorNames),
      m_Buffers(source.m_Buffers)
{
    for (const auto& [name, property] : source.m_Textures)
    {
        TextureProperty& copy = m_Textures[name];
        copy.texEnv = NewTexEnv(*property.texEnv, this);
        // Looked up again by name so that the pointer leads to this sheet's vector. m_Vectors is
        // already filled at this point, so a companion kept in the sheet is normally found, not
        // created.
        copy.scaleOffset = GetCompanionVector(name, "_ST", kIdentityScaleOffset);
        copy.texelSize = GetCompanionVector(name, "_TexelSize", kNoTexelSize);
        *copy.scaleOffset = *property.scaleOffset;
        *copy.texelSize = *property.texelSize;
        // Later scale and offset changes must land in this sheet's vector, not the source's.
        copy.texEnv->SetScaleOffsetTarget(copy.scaleOffset);
    }
}

PropertySheet::~PropertySheet() = default;

bool PropertySheet::SetVector(int name, const Vector4f& value)
{
    // Assigning keeps the existing node, so a companion vector set under its own name changes
    // where its texture entry points.
    const auto [position, inserted] = m_Vectors.insert_or_assign(name, value);
    return inserted;
}

void PropertySheet::SetVectorComponent(int name, int index, float value)
{
    // Checked before the lookup, so a bad index doesn't leave a new zero vector behind.
    if (index < 0 || index > 3)
        return;
    // An existing vector keeps its other components; setting component 2 of an absent one to 5
    // gives (0, 0, 5, 0).
    const auto [position, inserted] = m_Vectors.try_emplace(name, 0.0f, 0.0f, 0.0f, 0.0f);
    position->second.GetPtr()[index] = value;
}

void PropertySheet::SetArray(int name, int count, const float* values)
{
    if (count < 0)
        return;
    const auto found = m_Arrays.find(name);
    // The stored count doubles as the room: an array of 16 rewritten with 4 floats has room for 4
    // from then on, and writing 16 again moves it to the end.
    if (found != m_Arrays.end() && found->second.count >= count)
    {
        std::copy(values, values + count, m_FloatStorage.begin() + found->second.offset);
        found->second.count = count;
        return;
    }
    // The values may lie in the storage itself, which moves as it grows.
    dynamic_array<float> copy(kMemTempAlloc);
    if (values >= m_FloatStorage.data() && values < m_FloatStorage.data() + m_FloatStorage.size())
    {
        copy.assign(values, values + count);
        values = copy.data();
    }
    // With 20 floats stored, a new array of 16 gets offset 20 and the storage grows to 36.
    const size_t offset = m_FloatStorage.size();
    m_FloatStorage.resize_uninitialized(offset + static_cast<size_t>(count));
    std::copy(values, values + count, m_FloatStorage.begin() + offset);
    m_Arrays[name] = ArrayRange{static_cast<int>(offset), count};
}

// The pointer leads into the shared storage, so it holds only until SetArray makes that grow, even
// for another name.
const float* PropertySheet::GetArray(int name, int& count) const
{
    const auto found = m_Arrays.find(name);
    if (found == m_Arrays.end())
    {
        count = 0;
        return nullptr;
    }
    count = found->second.count;
    return m_FloatStorage.data() + found->second.offset;
}

// Joins texture name and suffix, as in "_MainTex" and "_ST" to "_MainTex_ST", and finds that
// vector. The initial value applies only to a vector newly inserted here; a built-in or existing
// one keeps its contents.
Vector4f* PropertySheet::GetCompanionVector(int textureName, const char* suffix, const Vector4f& initial)
{
    FastPropertyName companion;
    companion.Init(FormatString("%s%s", FastPropertyName{textureName}.GetName(), suffix).c_str());
    // Without a device even a built-in name gets its vector in the sheet.
    if ((static_cast<uint32_t>(companion.index) & kShaderPropertyTagMask) == kShaderPropertyVectorTag &&
        IsGfxDeviceAvailable())
    {
        return &GetGfxDevice().GetBuiltinParamValues().GetWritableVectorParam(
            BuiltinShaderPropertyTableIndex(companion.index));
    }
    return &m_Vectors.try_emplace(companion.index, initial).first->second;
}

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(int name)
{
    const auto found = m_Textures.find(name);
    if (found != m_Textures.end())
        return found->second;
    TextureProperty property;
    property.texEnv = NewTexEnv(TexEnv(), this);
    property.scaleOffset = GetCompanionVector(name, "_ST", kIdentityScaleOffset);
    property.texelSize = GetCompanionVector(name, "_TexelSize", kNoTexelSize);
    // The target stays right after the entry is moved into the map, because it addresses the
    // vector and not the entry.
    property.texEnv->SetScaleOffsetTarget(property.scaleOffset);
    return m_Textures.emplace(name, std::move(property)).first->second;
}

void PropertySheet::AddTexEnv(int name, const TexEnv& texEnv)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    *property.texEnv = texEnv;
    // The assignment above may have brought along another target, so it is set again before the
    // environment's scale and offset are written out.
    property.texEnv->SetScaleOffsetTarget(property.scaleOffset);
    property.texEnv->UpdateScaleOffsetTarget();
}

// Reads the bound dimension from the environment, so it has to run after binding. It only reports;
// the binding stays.
void PropertySheet::CheckDimension(int name, const TexEnv& texEnv) const
{
    const int declared = texEnv.GetPropertyDimension();
    if (declared == kTexDimAny || declared == texEnv.GetBoundDimension())
        return;
    ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                             GetTextureDimensionName(texEnv.GetBoundDimension()), GetTextureDimensionName(declared),
                             FastPropertyName{name}.GetName())
                    .c_str());
}

void PropertySheet::BindTexture(TextureProperty& property, const Texture* texture)
{
    if (texture != nullptr)
    {
        property.texEnv->SetTextureInfo(texture->GetTextureID(), texture->GetDimension(), texture, property.scaleOffset);
        *property.texelSize = TexelSizeOf(*texture);
    }
    else
    {
        // The entry and its environment remain when a texture is unbound; only the texture
        // information and texel size are reset.
        property.texEnv->SetTextureInfo(TextureID(), kTexDimNone, nullptr, property.scaleOffset);
        *property.texelSize = kNoTexelSize;
    }
}

void PropertySheet::SetTexture(int name, const Texture* texture)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    BindTexture(property, texture);
    if (texture != nullptr)
        CheckDimension(name, *property.texEnv);
}

void PropertySheet::SetTextureWithPlacement(int name, const Texture* texture, float scaleX, float scaleY, float offsetX,
                                            float offsetY)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    BindTexture(property, texture);
    property.texEnv->SetOffset(offsetX, offsetY);
    property.texEnv->SetScale(scaleX, scaleY);
    // One update after both changes brings the companion vector into line with offset and scale.
    property.texEnv->UpdateScaleOffsetTarget();
    if (texture != nullptr)
        CheckDimension(name, *property.texEnv);
}

void PropertySheet::SetTextureID(int name, TextureID id, float uvScaleX, float uvScaleY, float texelX, float texelY,
                                 float width, float height)
{
    // Unbinding ignores the UV scale and size arguments, and still creates the entry if the name
    // is new.
    if (id.m_ID == 0)
    {
        SetTexture(name, nullptr);
        return;
    }
    TextureProperty& property = GetOrCreateTextureProperty(name);
    // There is no Texture object to ask, so the texel size comes from the caller, and the declared
    // dimension isn't checked.
    property.texEnv->SetTextureInfo(id, kTexDim2D, nullptr, property.scaleOffset);
    property.texEnv->SetUVScale(uvScaleX, uvScaleY);
    *property.texelSize = Vector4f(texelX, texelY, width, height);
}

void PropertySheet::SetTextureOffset(int name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetOffset(x, y);
    property.texEnv->UpdateScaleOffsetTarget();
}

void PropertySheet::SetTextureScale(int name, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetScale(x, y);
    property.texEnv->UpdateScaleOffsetTarget();
}

void PropertySheet::SetTextureScaleOffsetComponent(int name, int index, float value)
{
    TextureProperty& property = GetOrCreateTextureProperty(name);
    property.texEnv->SetScaleOffsetComponent(index, value);
    property.texEnv->UpdateScaleOffsetTarget();
}

// Null for an unknown name. The environment can be modified even through a const sheet.
TexEnv* PropertySheet::GetTexEnv(int name) const
{
    const auto found = m_Textures.find(name);
    return found != m_Textures.end() ? found->second.texEnv.get() : nullptr;
}

const PropertySheet::TextureProperty* PropertySheet::GetTextureProperty(int name) const
{
    const auto found = m_Textures.find(name);
    return found != m_Textures.end() ? &found->second : nullptr;
}

// Companion vectors kept in the sheet count as properties of their own; a name merely marked as a
// colour does not.
bool PropertySheet::HasProperty(int name) const
{
    return m_Floats.count(name) != 0 || m_Vectors.count(name) != 0 || m_Arrays.count(name) != 0 ||
           m_Textures.count(name) != 0 || m_Buffers.count(name) != 0;
}

bool PropertySheet::SetBuffer(int name, int handle)
{
    const auto [position, inserted] = m_Buffers.insert_or_assign(name, handle);
    return inserted;
}

// A stored handle of 0 can't be told from a missing buffer.
int PropertySheet::GetBuffer(int name) const
{
    const auto found = m_Buffers.find(name);
    return found != m_Buffers.end() ? found->second : 0;
}

// Names found only in end are skipped, and arrays, textures and buffers are left alone. t isn't
// clamped, so values outside 0 to 1 extrapolate.
void PropertySheet::LerpProperties(const PropertySheet& start, const PropertySheet& end, float t)
{
    for (const auto& [name, a] : start.m_Floats)
    {
        const float* found = end.FindFloat(name);
        const float b = found != nullptr ? *found : 0.0f;
        // With a = 2, no value in end and t = 0.25 this gives 0.75 * 2 + 0 = 1.5.
        m_Floats[name] = (1.0f - t) * a + t * b;
    }
    for (const auto& [name, a] : start.m_Vectors)
    {
        const Vector4f* found = end.FindVector(name);
        const Vector4f b = found != nullptr ? *found : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        Vector4f value;
        for (int i = 0; i < 4; ++i)
            value.GetPtr()[i] = (1.0f - t) * a.GetPtr()[i] + t * b.GetPtr()[i];
        SetVector(name, value);
    }
}

int PropertySheet::GetMemoryUsage() const
{
    return 172 + static_cast<int>(m_FloatStorage.size()) + 20 * static_cast<int>(m_Vectors.size()) +
           12 * static_cast<int>(m_Arrays.size()) + 16 * static_cast<int>(m_Textures.size()) +
           8 * static_cast<int>(m_Floats.size() + m_ColorNames.size() + m_Buffers.size());
}

// Points at the live value, so later writes to the name show through it.
const float* PropertySheet::FindFloat(int name) const
{
    const auto found = m_Floats.find(name);
    return found != m_Floats.end() ? &found->second : nullptr;
}

const Vector4f* PropertySheet::FindVector(int name) const
{
    const auto found = m_Vectors.find(name);
    return found != m_Vectors.end() ? &found->second : nullptr;
}
}
