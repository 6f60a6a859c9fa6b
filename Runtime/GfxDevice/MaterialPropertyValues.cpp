#include "Runtime/GfxDevice/MaterialPropertyValues.h"

#include "Runtime/Utilities/Log.h"

namespace
{
size_t ValueWordCount(const MaterialPropertyEntry& entry)
{
    if (entry.textureDimension != 0)
        return 1;
    return size_t(entry.rows) * size_t(entry.cols) * size_t(entry.arraySize > 0 ? entry.arraySize : 1);
}
}

void MaterialPropertyValues::Assign(const MaterialPropertyEntry* entries, size_t entryCount, const float* values,
                                    size_t valueCount)
{
    m_Entries.clear();
    m_Values.assign(values, values + valueCount);
    for (size_t i = 0; i < entryCount; ++i)
    {
        const MaterialPropertyEntry& entry = entries[i];
        if (entry.offset < 0 || size_t(entry.offset) + ValueWordCount(entry) > valueCount)
        {
            ErrorString("Material property lies outside the values of its block");
            continue;
        }
        m_Entries.push_back(entry);
    }
}

const float* MaterialPropertyValues::FindColor(int nameID) const
{
    if (nameID < 0)
        return nullptr;
    for (const MaterialPropertyEntry& entry : m_Entries)
    {
        if (entry.nameID == nameID && entry.rows == 1 && entry.cols == 4 && entry.textureDimension == 0)
            return GetValues(entry);
    }
    return nullptr;
}

void MaterialPropertyValues::Clear()
{
    m_Entries.clear();
    m_Values.clear();
}
