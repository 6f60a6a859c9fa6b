#pragma once

#include <map>
#include <set>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Threads/ThreadSharedObject.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

class Texture;

namespace ShaderScript
{
// What owns a sheet (a material) and has to know when a texture changes the sheet's values.
class PropertySheetOwner
{
public:
    virtual void SetPropertiesChanged() = 0;

protected:
    ~PropertySheetOwner() = default;
};

// The values shader passes read by property name: floats, vectors (colours too), float arrays
// (a matrix is an array of 16), textures with their environments, and compute buffers. Shaders
// keep a sheet of declared defaults, materials own copies, and one global sheet holds the values
// set globally. Names are shader property indices (FastPropertyName). Written on the main thread;
// the reference count lets a threadable device hold the sheet.
class PropertySheet : public ThreadSharedObject
{
public:
    // Where an array's floats lie in the sheet's float storage.
    struct ArrayRange
    {
        int offset;
        int count;
    };
    // A texture property: its environment and its two companion vectors, "<name>_ST" and
    // "<name>_TexelSize" (in this sheet or the device's built-in vectors).
    struct TextureProperty
    {
        OwnedPtr<TexEnv, kMemShader> texEnv;
        Vector4f* scaleOffset;
        Vector4f* texelSize;
    };

    template<class Key, class Value>
    using Map = std::map<Key, Value, std::less<Key>, stl_allocator<std::pair<const Key, Value>, kMemShader>>;
    typedef Map<int, float> Floats;
    typedef Map<int, Vector4f> Vectors;  // nodes never move: pointers to values stay valid
    typedef Map<int, ArrayRange> Arrays;
    typedef Map<int, TextureProperty> Textures;
    typedef Map<int, int> Buffers;
    typedef std::set<int, std::less<int>, stl_allocator<int, kMemShader>> Names;

    explicit PropertySheet(MemLabelId label = kMemShader);
    // Copies every value; each texture gets a copy of its environment with both companion
    // vectors holding the source's values.
    PropertySheet(const PropertySheet& source);
    ~PropertySheet() override;
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(int name, float value) { m_Floats[name] = value; }
    // True when the vector was inserted.
    bool SetVector(int name, const Vector4f& value);
    bool SetVectorComponents(int name, float x, float y, float z, float w) { return SetVector(name, Vector4f(x, y, z, w)); }
    // One component (0..3); a new vector has the others 0.
    void SetVectorComponent(int name, int index, float value);
    // Writes count floats: in place while the array's room suffices, else at the end of the storage
    // (the old room is not reused).
    void SetArray(int name, int count, const float* values);
    // The array's floats and count, or null.
    const float* GetArray(int name, int& count) const;

    // Binds the texture (null: none) and refreshes the companion vectors. A texture whose dimension
    // differs from the declared one (other than "any") is bound all the same, with an error.
    void SetTexture(int name, const Texture* texture);
    void SetTextureWithPlacement(int name, const Texture* texture, float scaleX, float scaleY, float offsetX, float offsetY);
    // A device texture by ID as a 2D texture, with its UV scale and texel size; ID 0 unbinds.
    void SetTextureID(int name, TextureID id, float uvScaleX, float uvScaleY, float texelX, float texelY, float width,
                      float height);
    void SetTextureOffset(int name, float x, float y);
    void SetTextureScale(int name, float x, float y);
    void SetTextureScaleOffsetComponent(int name, int index, float value);
    // Adds a declared texture property with its environment (replacing one of that name).
    void AddTexEnv(int name, const TexEnv& texEnv);

    TexEnv* GetTexEnv(int name) const;
    const TextureProperty* GetTextureProperty(int name) const;

    void AddColorPropertyName(int name) { m_ColorNames.insert(name); }
    bool IsColorProperty(int name) const { return m_ColorNames.count(name) != 0; }
    bool HasProperty(int name) const;

    // True when the buffer was inserted.
    bool SetBuffer(int name, int handle);
    // The buffer handle, 0 when there is none.
    int GetBuffer(int name) const;

    // Every float and vector of start, interpolated towards end's value (0 when end lacks it).
    void LerpProperties(const PropertySheet& start, const PropertySheet& end, float t);

    // The owner is told when a bound texture changes its UV scale or mip bias; null for none.
    void SetOwner(PropertySheetOwner* owner) { m_Owner = owner; }
    PropertySheetOwner* GetOwner() const { return m_Owner; }

    // An estimate for memory statistics.
    int GetMemoryUsage() const;

    const float* FindFloat(int name) const;
    const Vector4f* FindVector(int name) const;

    const Floats& GetFloats() const { return m_Floats; }
    const Vectors& GetVectors() const { return m_Vectors; }
    const Arrays& GetArrays() const { return m_Arrays; }
    const Textures& GetTextures() const { return m_Textures; }
    const Names& GetColorNames() const { return m_ColorNames; }
    const Buffers& GetBuffers() const { return m_Buffers; }
    const dynamic_array<float>& GetFloatStorage() const { return m_FloatStorage; }

private:
    // The texture entry of the name, created with a default environment when absent, with both
    // companion vectors in place.
    TextureProperty& GetOrCreateTextureProperty(int name);
    // The companion vector of the name: a built-in vector of the device, or one of this sheet
    // (created with the value when absent).
    Vector4f* GetCompanionVector(int textureName, const char* suffix, const Vector4f& initial);
    void CheckDimension(int name, const TexEnv& texEnv) const;
    void BindTexture(TextureProperty& property, const Texture* texture);

    Floats m_Floats;
    Vectors m_Vectors;
    Arrays m_Arrays;
    dynamic_array<float> m_FloatStorage;
    Textures m_Textures;
    Names m_ColorNames;
    Buffers m_Buffers;
    PropertySheetOwner* m_Owner = nullptr;
};
}
