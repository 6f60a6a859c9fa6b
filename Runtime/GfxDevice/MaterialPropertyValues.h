#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// One per-object property as renderers hand it to the device (16 bytes): 1 row of 1-4 columns
// for floats and vectors, 4 x 4 for a matrix; a non-zero texture dimension marks a texture
// whose TextureID is stored bit for bit in its one value word.
struct MaterialPropertyEntry
{
    int nameID;
    uint8_t rows;
    uint8_t cols;
    uint8_t textureDimension;
    int arraySize;
    int offset;  // first value word
};
static_assert(sizeof(MaterialPropertyEntry) == 16);

// The vector properties a fixed-function pass took its lighting material's colours from, -1 for
// literals.
struct FixedFunctionMaterialProperties
{
    int ambient = -1;
    int diffuse = -1;
    int specular = -1;
    int emission = -1;
};

// The device's copy of a renderer's property block: the entries, then the value words they
// index. It is applied with the next draw and emptied there.
class MaterialPropertyValues
{
public:
    MaterialPropertyValues() : m_Entries(kMemDynamicArray), m_Values(kMemDynamicArray) {}

    // Copies the block; an entry whose values lie outside the value words is dropped with an error.
    void Assign(const MaterialPropertyEntry* entries, size_t entryCount, const float* values, size_t valueCount);
    void Clear();

    const dynamic_array<MaterialPropertyEntry>& GetEntries() const { return m_Entries; }
    // The entry's first value word.
    const float* GetValues(const MaterialPropertyEntry& entry) const { return m_Values.data() + entry.offset; }
    // The four words of the property's colour (one row of four, no texture), null without one.
    const float* FindColor(int nameID) const;

private:
    dynamic_array<MaterialPropertyEntry> m_Entries;
    dynamic_array<float> m_Values;
};
