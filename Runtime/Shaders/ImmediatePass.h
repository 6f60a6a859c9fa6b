#pragma once

#include "Runtime/GfxDevice/VertexChannelBindings.h"

// The shader pass a material's SetPass last set up, which immediate drawing (the renderers'
// Render and the immediate mesh draws) draws with. The record holds the pass shader's instance
// ID and a copy of the pass's channel bindings, so destroying the material or the shader later
// leaves nothing dangling. Main thread only.

// The recorded channels, or null while no pass is recorded or its shader no longer exists.
const VertexChannelBindings* GetImmediatePassChannels();
void SetImmediatePass(int shaderInstanceID, const VertexChannelBindings& channels);
void ClearImmediatePass();
