/*
 * Keeps named values as entries over one shared float array, where each entry records its shape
 * and the offset of its run. The Add calls append without looking for the name, while the Set
 * calls look for the first entry of that name, overwrite its run in place when the shape fits, and
 * append through the same path when there is none. Offsets rather than pointers tie the two arrays
 * together, so entries stay right when the values move. Colours are converted on the way in and
 * back on the way out, according to the colour space active at each call.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const char kShapeMismatch[] = "The material property is different from already stored property.";

bool IsLinear()
{
    return GetActiveColorSpace() == kLinearColorSpace;
}
}

MaterialPropertyBlock& MaterialPropertyBlock::operator=(const MaterialPropertyBlock& other)
{
    // The reference count is left alone: holders of this block keep their references whatever is
    // assigned to it.
    m_Properties = other.m_Properties;
    m_Values = other.m_Values;
    return *this;
}

void MaterialPropertyBlock::AddProperty(int name, const float* values, int rows, int columns, int arraySize)
{
    // Taken before the array grows, so it is the index of the first new float. After a float and a
    // vector the size is 5, so a matrix gets offset 5 and the size becomes 21.
    const int offset = static_cast<int>(m_Values.size());
    Property property{};
    property.nameID = name;
    property.rows = static_cast<uint8_t>(rows);
    property.cols = static_cast<uint8_t>(columns);
    property.textureDimension = 0;
    property.arraySize = arraySize;
    property.offset = offset;
    m_Properties.push_back(property);

    const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns) * static_cast<size_t>(arraySize);
    // Growing may move the array, so values must not point into this block's own m_Values, as a
    // pointer from FindProperty does. The new floats are uninitialized until the copy below fills
    // them.
    m_Values.reserve(offset + count);
    m_Values.resize_uninitialized(offset + count);
    std::memcpy(m_Values.data() + offset, values, count * sizeof(float));
}

void MaterialPropertyBlock::AddFloat(int name, float value)
{
    AddProperty(name, &value, 1, 1, 1);
}

void MaterialPropertyBlock::AddVector(int name, const float vector[4])
{
    AddProperty(name, vector, 1, 4, 1);
}

void MaterialPropertyBlock::AddColor(int name, const ColorRGBAf& color)
{
    float values[4] = {color.r, color.g, color.b, color.a};
    if (IsLinear())
    {
        for (int i = 0; i < 3; ++i)
            values[i] = GammaToLinearSpace(values[i]);
    }
    AddProperty(name, values, 1, 4, 1);
}

void MaterialPropertyBlock::AddMatrix(int name, const float matrix[16])
{
    AddProperty(name, matrix, 4, 4, 1);
}

void MaterialPropertyBlock::AddTexture(int name, int dimension, TextureID texture)
{
    float value = 0.0f;
    // The ID's bits are carried in the float slot unchanged, not converted to a number, so both
    // types must have the same size.
    static_assert(sizeof(value) == sizeof(texture.m_ID));
    std::memcpy(&value, &texture.m_ID, sizeof(value));
    AddProperty(name, &value, 1, 1, 1);
    // AddProperty has just appended the entry with dimension 0. The nonzero dimension written here
    // is what FindTexture recognizes a texture entry by.
    m_Properties.back().textureDimension = static_cast<uint8_t>(dimension);
}

// Matches on the name alone, so the callers check the shape themselves. The pointer holds only
// until another entry is added.
MaterialPropertyBlock::Property* MaterialPropertyBlock::FindEntry(int name)
{
    for (Property& property : m_Properties)
    {
        if (property.nameID == name)
            return &property;
    }
    return nullptr;
}

void MaterialPropertyBlock::SetTexture(int name, int dimension, TextureID texture)
{
    Property* const property = FindEntry(name);
    if (property == nullptr)
    {
        AddTexture(name, dimension, texture);
        return;
    }
    // A plain float entry has this shape too, and becomes a texture entry once its dimension is
    // written below.
    if (property->rows != 1 || property->cols != 1 || property->arraySize != 1)
    {
        ErrorString(kShapeMismatch);
        return;
    }
    std::memcpy(&m_Values[property->offset], &texture.m_ID, sizeof(float));
    property->textureDimension = static_cast<uint8_t>(dimension);
}

void MaterialPropertyBlock::SetVector(int name, const float vector[4])
{
    Property* const property = FindEntry(name);
    if (property == nullptr)
    {
        AddVector(name, vector);
        return;
    }
    if (property->rows != 1 || property->cols != 4 || property->arraySize != 1)
    {
        ErrorString(kShapeMismatch);
        return;
    }
    std::memcpy(&m_Values[property->offset], vector, 4 * sizeof(float));
}

void MaterialPropertyBlock::SetVectorComponent(int name, float value, int columns, int index)
{
    // Out-of-range arguments are dropped without a log; the check also keeps index inside the four
    // local floats below.
    if (columns < 1 || columns > 4 || index < 0 || index >= columns)
        return;
    Property* const property = FindEntry(name);
    if (property == nullptr)
    {
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        values[index] = value;
        AddProperty(name, values, 1, columns, 1);
        return;
    }
    if (property->rows != 1 || property->cols != columns || property->arraySize != 1)
    {
        ErrorString(kShapeMismatch);
        return;
    }
    m_Values[property->offset + index] = value;
}

void MaterialPropertyBlock::SetFloat(int name, float value)
{
    SetVectorComponent(name, value, 1, 0);
}

void MaterialPropertyBlock::SetColorComponent(int name, float value, int columns, int index)
{
    // The test covers the whole condition before the choice: index 3 passes through unconverted,
    // as does everything outside linear space.
    SetVectorComponent(name, index < 3 && IsLinear() ? GammaToLinearSpace(value) : value, columns, index);
}

const float* MaterialPropertyBlock::FindProperty(int name, int rows, int columns) const
{
    for (const Property& property : m_Properties)
    {
        if (property.nameID == name && property.rows == rows && property.cols == columns)
            return m_Values.data() + property.offset;
    }
    return nullptr;
}

// When the vector is absent, color keeps the caller's value.
bool MaterialPropertyBlock::GetColor(int name, ColorRGBAf& color) const
{
    const float* const values = FindVector(name);
    if (values == nullptr)
        return false;
    color = ColorRGBAf(values[0], values[1], values[2], values[3]);
    if (IsLinear())
        color = ColorRGBAf(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a);
    return true;
}

TextureID MaterialPropertyBlock::FindTexture(int name) const
{
    TextureID texture;
    for (const Property& property : m_Properties)
    {
        if (property.nameID == name && property.textureDimension != 0)
        {
            std::memcpy(&texture.m_ID, &m_Values[property.offset], sizeof(texture.m_ID));
            return texture;
        }
    }
    return texture;
}

void MaterialPropertyBlock::Clear()
{
    m_Properties.resize_uninitialized(0);
    m_Values.resize_uninitialized(0);
}

void MaterialPropertyBlock::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this call gave up the last
    // reference. The count starts at 1 for the creator, and the block must not be touched after
    // its own release.
    if (m_RefCount.fetch_sub(1) == 1)
        TAMSO_DELETE(this, kMemDynamicArray);
}
