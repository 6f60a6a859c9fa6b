#pragma once

#include <atomic>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/MaterialPropertyValues.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/dynamic_array.h"

// Per-object property overrides a renderer applies on top of its materials: entries in the
// order they were added (names may repeat; lookups take the first), each owning a run of one
// contiguous float array.
class MaterialPropertyBlock
{
public:
    typedef MaterialPropertyEntry Property;

    MaterialPropertyBlock() : m_Properties(kMemDynamicArray), m_Values(kMemDynamicArray) {}
    // The entries and values; the copy has a reference count of its own.
    MaterialPropertyBlock(const MaterialPropertyBlock& other) : m_Properties(other.m_Properties), m_Values(other.m_Values) {}
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other);

    void AddProperty(int name, const float* values, int rows, int columns, int arraySize);
    void AddFloat(int name, float value);
    void AddVector(int name, const float vector[4]);
    // In linear colour space red, green and blue are stored converted to linear.
    void AddColor(int name, const ColorRGBAf& color);
    void AddMatrix(int name, const float matrix[16]);
    void AddTexture(int name, int dimension, TextureID texture);

    // The setters keep an existing entry's place; an entry of another shape logs "The material
    // property is different from already stored property." and nothing changes.
    void SetTexture(int name, int dimension, TextureID texture);
    void SetVector(int name, const float vector[4]);
    void SetFloat(int name, float value);
    // A new entry is 1 x columns with 0 in every other component.
    void SetVectorComponent(int name, float value, int columns, int index);
    // Components 0 to 2 are converted to linear space in linear colour space; alpha never is.
    void SetColorComponent(int name, float value, int columns, int index);

    // The first value of the first entry with the name and shape (array size not compared).
    const float* FindProperty(int name, int rows, int columns) const;
    const float* FindFloat(int name) const { return FindProperty(name, 1, 1); }
    const float* FindVector(int name) const { return FindProperty(name, 1, 4); }
    const float* FindMatrix(int name) const { return FindProperty(name, 4, 4); }
    // Converted back to gamma space in linear colour space; false when absent.
    bool GetColor(int name, ColorRGBAf& color) const;
    // The texture of the first texture entry with the name; 0 when none.
    TextureID FindTexture(int name) const;

    // Both arrays empty; capacity kept.
    void Clear();
    bool IsEmpty() const { return m_Properties.empty(); }
    const dynamic_array<Property>& GetProperties() const { return m_Properties; }
    const dynamic_array<float>& GetValues() const { return m_Values; }

    // The scripting object's reference: freed with the last release.
    void Retain() { m_RefCount.fetch_add(1); }
    void Release();

private:
    // The first entry of the name; null when none.
    Property* FindEntry(int name);

    dynamic_array<Property> m_Properties;
    dynamic_array<float> m_Values;
    std::atomic<int> m_RefCount{1};
};
