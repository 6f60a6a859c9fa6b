#pragma once

#include <cstdint>

#include "Runtime/Mesh/BlendShapeData.h"

// Blend-shape channel lookups.

// The channel's name (the index is not checked).
const char* GetChannelName(const BlendShapeData& data, int index);
// The first channel whose name equals the text byte for byte; -1 when none.
int GetChannelIndex(const BlendShapeData& data, const char* name);
// The first channel whose name hash is the value; -1 when none.
int GetChannelIndexByNameHash(const BlendShapeData& data, uint32_t nameHash);
