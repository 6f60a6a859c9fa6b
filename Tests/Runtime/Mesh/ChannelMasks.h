/*
 * Names the vertex channels as single mask bits to be joined with |, so that a request for
 * positions and normals reads kPosition | kNormal.
 */
#pragma once

#include <cstdint>

#include "Runtime/Mesh/VertexData.h"

// The channel masks the mesh tests build layouts from.
inline constexpr uint32_t kPosition = ChannelBit(kShaderChannelVertex);
inline constexpr uint32_t kNormal = ChannelBit(kShaderChannelNormal);
inline constexpr uint32_t kColor = ChannelBit(kShaderChannelColor);
inline constexpr uint32_t kUv = ChannelBit(kShaderChannelTexCoord0);
inline constexpr uint32_t kUv2 = ChannelBit(kShaderChannelTexCoord1);
inline constexpr uint32_t kTangent = ChannelBit(kShaderChannelTangent);
