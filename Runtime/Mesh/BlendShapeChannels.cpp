/*
 * Finds blend-shape channels by scanning from the front, so an empty channel list gives -1.
 */
#include "Runtime/Mesh/BlendShapeChannels.h"

#include <cstring>

const char* GetChannelName(const BlendShapeData& data, int index)
{
    return data.channels[index].name.c_str();
}

int GetChannelIndex(const BlendShapeData& data, const char* name)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
    {
        if (std::strcmp(data.channels[i].name.c_str(), name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int GetChannelIndexByNameHash(const BlendShapeData& data, uint32_t nameHash)
{
    for (size_t i = 0; i < data.channels.size(); ++i)
    {
        // Compares only the stored hash, so a different name with the same hash also matches.
        if (data.channels[i].nameHash == nameHash)
            return static_cast<int>(i);
    }
    return -1;
}
