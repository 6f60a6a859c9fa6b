/*
 * Collects the parameters one GPU program reads and packs their current values into a flat buffer.
 * The add operations first offer vectors and matrices to the built-in per-draw slots; whatever is
 * not taken there joins a list and raises the byte total that a caller needs to size the buffer.
 * MakeReady puts the value parameters in name order, and PrepareValues then writes values,
 * textures and buffers one after another with no padding or tags. A reader therefore has to walk
 * the same lists in the same order.
 */
#include "Runtime/GfxDevice/GpuProgramParameters.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ShaderSystemHooks.h"

namespace
{
// Bytes are added only when the name is new to the set, so a property read by several parameters
// counts once, with the size of its first use. Built-in and negative indices are left out.
void NoteUsedName(PropertyNameSet* usedNames, int nameID, int bytes)
{
    if (usedNames == nullptr || IsBuiltinShaderProperty(nameID) || nameID < 0)
        return;
    if (usedNames->Insert(nameID))
        usedNames->totalSize += bytes;
}

// The count is in 4-byte words, so floats and ints share this path. The returned pointer is where
// the next write starts.
uint8_t* WriteWords(uint8_t* out, const void* words, size_t count)
{
    std::memcpy(out, words, count * 4);
    return out + count * 4;
}
}

bool PropertyNameSet::Insert(int propertyIndex)
{
    int* position = std::lower_bound(m_Names.begin(), m_Names.end(), propertyIndex);
    if (position != m_Names.end() && *position == propertyIndex)
        return false;
    // The position is kept as an offset because push_back may reallocate and leave the old pointer
    // dangling. Inserting 5 into {3, 7, 9} gives offset 1, then {3, 7, 9, 5}, and the rotation
    // turns that into {3, 5, 7, 9}.
    const size_t at = static_cast<size_t>(position - m_Names.begin());
    m_Names.push_back(propertyIndex);
    std::rotate(m_Names.begin() + at, m_Names.end() - 1, m_Names.end());
    return true;
}

bool PropertyNameSet::Contains(int propertyIndex) const
{
    // Depends on the ascending order that Insert keeps.
    return std::binary_search(m_Names.begin(), m_Names.end(), propertyIndex);
}

GpuProgramParameters::GpuProgramParameters()
    : m_ValueParams(kMemDynamicArray), m_NameMap(kMemDynamicArray), m_TextureParams(kMemDynamicArray),
      m_BufferParams(kMemDynamicArray), m_ValuesSize(0), m_Status(kStatusNew)
{
}

void GpuProgramParameters::AddValueParam(const ValueParameter& parameter, int bytes, PropertyNameSet* usedNames)
{
    m_ValueParams.push_back(parameter);
    m_ValuesSize += bytes;
    m_Status = kStatusChanged;
    NoteUsedName(usedNames, parameter.nameID, bytes);
}

void GpuProgramParameters::AddVectorParam(int index, int type, int dimension, const char* name,
                                          PropertyNameSet* usedNames)
{
    // The name tables have to exist before the built-in lookup below. A name that lookup accepts
    // adds no list entry, no bytes and no used name.
    InitBuiltinParamNameTables();
    if (SetBuiltinPerDrawVectorIndex(m_BuiltinParams, name, index, dimension))
        return;
    // One row and an array size of 1 are what make PrepareValues take its 16-byte vector path.
    const ValueParameter parameter{GetShaderPropertyIndex(name), index, 1, type, 1, static_cast<uint8_t>(dimension)};
    AddValueParam(parameter, kVectorValueBytes, usedNames);
}

void GpuProgramParameters::AddMatrixParam(int index, const char* name, int rows, int cols, PropertyNameSet* usedNames)
{
    InitBuiltinParamNameTables();
    if (SetBuiltinPerDrawMatrixIndex(m_BuiltinParams, name, index, rows, cols))
        return;
    const ValueParameter parameter{GetShaderPropertyIndex(name), index, 1, kShaderParamFloat,
                                   static_cast<uint8_t>(rows), static_cast<uint8_t>(cols)};
    AddValueParam(parameter, kMatrixValueBytes, usedNames);
}

void GpuProgramParameters::AddTextureParam(int unit, int samplerIndex, const char* name, int dimension,
                                           PropertyNameSet* usedNames)
{
    const int nameID = GetShaderPropertyIndex(name);
    m_TextureParams.push_back(TextureParameter{nameID, unit, samplerIndex, dimension});
    m_ValuesSize += kTextureValueBytes;
    m_Status = kStatusChanged;
    NoteUsedName(usedNames, nameID, kTextureValueBytes);
}

void GpuProgramParameters::AddBufferParam(int index, const char* name, PropertyNameSet* usedNames)
{
    const int nameID = GetShaderPropertyIndex(name);
    m_BufferParams.push_back(BufferParameter{nameID, index});
    m_ValuesSize += kBufferValueBytes;
    NoteUsedName(usedNames, nameID, kBufferValueBytes);
}

int GpuProgramParameters::MakeReady()
{
    // Sorting and indexing run only after an addition; a list that is new or already ready just
    // gets its status set. The map is rebuilt after the sort because its positions refer to the
    // sorted array.
    if (m_Status == kStatusChanged)
    {
        m_NameMap.clear();
        std::sort(m_ValueParams.begin(), m_ValueParams.end(),
                  [](const ValueParameter& a, const ValueParameter& b) { return a.nameID < b.nameID; });
        for (size_t i = 0; i < m_ValueParams.size(); ++i)
            m_NameMap.push_back(NameMapEntry{m_ValueParams[i].nameID, 0xFFFF, static_cast<uint16_t>(i)});
        std::sort(m_NameMap.begin(), m_NameMap.end(),
                  [](const NameMapEntry& a, const NameMapEntry& b) { return a.nameID < b.nameID; });
    }
    m_Status = kStatusReady;
    return m_Status;
}

const GpuProgramParameters::ValueParameterArray& GpuProgramParameters::GetValueParams()
{
    if (m_Status == kStatusChanged)
        MakeReady();
    return m_ValueParams;
}

// Searches the map built by MakeReady, so a parameter added since then is not found yet. The
// pointer goes into the array and should not be kept across additions or a new sort.
const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindValueParam(int nameID) const
{
    for (const NameMapEntry& entry : m_NameMap)
    {
        if (entry.nameID == nameID)
            return &m_ValueParams[entry.position];
    }
    return nullptr;
}

// Both name and dimension must match, so one name can be listed with several dimensions.
const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParam(int nameID, int dimension) const
{
    for (const TextureParameter& parameter : m_TextureParams)
    {
        if (parameter.nameID == nameID && parameter.dimension == dimension)
            return &parameter;
    }
    return nullptr;
}

uint8_t* GpuProgramParameters::PrepareValues(const GpuProgramPropertySource& properties, uint8_t* buffer)
{
    // The sort decides the order of the output, so it has to come before the first write.
    if (m_Status == kStatusChanged)
        MakeReady();

    uint8_t* out = buffer;
    for (const ValueParameter& parameter : m_ValueParams)
    {
        if (parameter.rows == 1 && parameter.arraySize <= 1)
        {
            // Scalars and vectors take four floats whatever their column count. A scalar 0.5 is
            // written as 0.5, 0, 0, 0, and a missing property as zeros.
            float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (parameter.cols == 1)
            {
                const float* value = properties.FindFloat(parameter.nameID);
                vector[0] = value != nullptr ? *value : 0.0f;
            }
            else if (const float* value = properties.FindVector(parameter.nameID))
            {
                std::memcpy(vector, value, sizeof(vector));
            }
            out = WriteWords(out, vector, 4);
            continue;
        }
        // A matrix asks for at least 16 floats; its room in the buffer holds no more.
        float values[kMaxArrayFloats];
        // The clamp keeps the count within the local array; a negative one would become a huge
        // size in the copy below. A full matrix takes 4 + 16 * 4 = 68 bytes, while a shorter
        // result moves the end forward by less than was reserved.
        const int written = std::clamp(properties.FindFloatArray(parameter.nameID, values, kMaxArrayFloats), 0,
                                       static_cast<int>(kMaxArrayFloats));
        out = WriteWords(out, &written, 1);
        out = WriteWords(out, values, static_cast<size_t>(written));
    }
    for (const TextureParameter& parameter : m_TextureParams)
    {
        TextureRecord record;
        properties.PrepareTextureRecord(parameter.nameID, parameter.dimension, record);
        // The size total reserves kTextureValueBytes for each texture, so the record must not grow
        // beyond that.
        std::memcpy(out, &record, sizeof(record));
        out += sizeof(record);
    }
    for (const BufferParameter& parameter : m_BufferParams)
    {
        const int handle = properties.FindBuffer(parameter.nameID);
        out = WriteWords(out, &handle, 1);
    }
    return out;
}
