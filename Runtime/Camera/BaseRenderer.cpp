/*
 * Maps the one-byte lightmap index to an int in which -1 means none, so an index set as 255 also
 * reads back as -1.
 */
#include "Runtime/Camera/BaseRenderer.h"

#include "Runtime/Utilities/Log.h"

int BaseRenderer::GetLightmapIndexInt() const
{
    return m_LightmapIndex == kNoLightmapIndex ? -1 : m_LightmapIndex;
}

void BaseRenderer::SetLightmapIndexInt(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    if (index < 0 || index > 255)
    {
        ErrorString("Lightmap index must be less than 256");
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}
