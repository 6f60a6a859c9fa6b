#pragma once

#include <cstdint>

enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6
};

enum
{
    kVertexInputCount = 29
};

// "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" in any ASCII case -> 0..5; else -1.
int GetShaderChannelFromName(const char* name);

// Which mesh vertex channel feeds which program input.
struct VertexChannelBindings
{
    VertexChannelBindings();

    void Bind(int sourceChannel, int input);
    void Unbind(int input);
    void RecalculateDirectlyWired();

    uint32_t targetMask;
    uint32_t sourceMask;
    uint8_t sourceOfTarget[kVertexInputCount];  // 255: unbound
    bool directlyWired;                         // every bound input takes its standard channel
};
