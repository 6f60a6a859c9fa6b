/*
 * Connects a mesh's channels to the fixed attribute locations before a draw. SetupVertexAttributes
 * first decides which channel feeds each location, lets texture-coordinate generation override the
 * texture locations, then applies the result to GL. The device keeps the set of enabled locations
 * between draws, so it must match what GL really has enabled. The vertex buffer must be bound
 * before the setup call.
 */
#include "Runtime/GfxDevice/GLES20/VertexAttributesGLES20.h"

#include <algorithm>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Input numbers are bit positions in targetMask and differ from attribute locations: the normal is
// input 3 but location 2. There are 3 + 8 = 11 locations.
enum
{
    kInputPosition = 1,
    kInputColor = 2,
    kInputNormal = 3,
    kInputTexCoord0 = 5,
    kInputTexCoordCount = 8,
    kMaxAttributes = kGLES2AttribTexCoord0 + kInputTexCoordCount
};

int TextureUnitCount()
{
    // The limit of 8 keeps location 3 + unit inside the 11-entry tables.
    return std::clamp(GetGraphicsCaps().maxTexImageUnits, 0, static_cast<int>(kMaxSupportedTextureUnits));
}

bool IsUsableLocation(int location)
{
    // With 8 attributes on the GPU, locations 0 to 7 are usable, which leaves room for texture
    // coordinates 0 to 4.
    return location < GetGraphicsCaps().maxVertexAttribs;
}
}

void SetupVertexAttributes(const ChannelAssigns& channels, const VertexChannelPointers& source,
                           uint32_t missingChannels)
{
    uint32_t wanted = channels.targetMask;
    const struct
    {
        int channel;
        int input;
    } kDroppedWhenMissing[] = {{kShaderChannelVertex, kInputPosition},       {kShaderChannelColor, kInputColor},
                               {kShaderChannelNormal, kInputNormal},         {kShaderChannelTexCoord0, kInputTexCoord0},
                               {kShaderChannelTexCoord1, kInputTexCoord0 + 1}, {kShaderChannelTangent, kInputTexCoord0 + 2}};
    for (const auto& dropped : kDroppedWhenMissing)
    {
        // A missing normal clears input bit 3, so location 2 keeps a feed of -1 and is switched
        // off below.
        if ((missingChannels & (1u << dropped.channel)) != 0)
            wanted &= ~(1u << dropped.input);
    }

    // Per location the feeding channel (-1: off) and whether it is normalized.
    int feed[kMaxAttributes];
    bool normalized[kMaxAttributes] = {};
    std::fill(feed, feed + kMaxAttributes, -1);
    const auto want = [&](int input, int location) {
        const int channel = channels.sourceOfTarget[input];
        if ((wanted & (1u << input)) == 0 || channel >= kShaderChannelCount)
            return;
        feed[location] = channel;
        // Colours are scaled to 0..1. Signed bytes are scaled too, except in positions: a byte of
        // 127 becomes 1.0 in a normal but stays 127.0 in a position.
        normalized[location] = input == kInputColor || (input != kInputPosition && source.types[channel] == GL_BYTE);
    };
    want(kInputPosition, kGLES2AttribPosition);
    want(kInputColor, kGLES2AttribColor);
    want(kInputNormal, kGLES2AttribNormal);
    for (int i = 0; i < kInputTexCoordCount; ++i)
        want(kInputTexCoord0 + i, kGLES2AttribTexCoord0 + i);

    GfxDeviceGLES20& device = GetRealGLES20Device();
    const bool positions = (channels.sourceMask & (1u << kShaderChannelVertex)) != 0;
    const bool normals = (channels.sourceMask & (1u << kShaderChannelNormal)) != 0;
    const int units = TextureUnitCount();
    for (int unit = 0; unit < units; ++unit)
    {
        const int location = kGLES2AttribTexCoord0 + unit;
        // Generation replaces whatever texture coordinate was to feed this unit; position wins
        // when a unit asks for both.
        if (positions && device.IsPositionRequiredForTexGen(unit))
            feed[location] = kShaderChannelVertex;
        else if (normals && device.IsNormalRequiredForTexGen(unit))
            feed[location] = kShaderChannelNormal;
        else
            continue;
        normalized[location] = false;
    }

    const GLES2Api& gl = GetGLES2Api();
    const uint32_t previous = device.GetEnabledVertexAttributes();
    uint32_t enabled = 0;
    // Stops at the first unusable location, since all higher ones are unusable too.
    for (int location = 0; location < kMaxAttributes && IsUsableLocation(location); ++location)
    {
        const uint32_t bit = 1u << location;
        const int channel = feed[location];
        if (channel < 0)
        {
            if ((previous & bit) != 0)
                gl.DisableVertexAttribArray(location);
            continue;
        }
        if ((previous & bit) == 0)
            gl.EnableVertexAttribArray(location);
        // Repeated even for attributes already enabled, because buffer, offset and stride can
        // change with each draw. If locations 0, 1 and 3 were on and 0 and 2 are fed, then 1 and 3
        // are disabled, 2 is enabled and 0 is just pointed again.
        gl.VertexAttribPointer(location, source.components[channel], source.types[channel],
                               normalized[location] ? GL_TRUE : GL_FALSE, source.strides[channel],
                               source.pointers[channel]);
        enabled |= bit;
    }
    device.SetEnabledVertexAttributes(enabled);
}

// Disables without consulting the recorded set, then clears it, so the next setup enables again
// each attribute it feeds.
void DisableAllVertexAttributes()
{
    const GLES2Api& gl = GetGLES2Api();
    const int locations[] = {kGLES2AttribPosition, kGLES2AttribNormal, kGLES2AttribColor};
    for (const int location : locations)
    {
        if (IsUsableLocation(location))
            gl.DisableVertexAttribArray(location);
    }
    const int units = TextureUnitCount();
    for (int unit = 0; unit < units && IsUsableLocation(kGLES2AttribTexCoord0 + unit); ++unit)
        gl.DisableVertexAttribArray(kGLES2AttribTexCoord0 + unit);
    GetRealGLES20Device().SetEnabledVertexAttributes(0);
}
