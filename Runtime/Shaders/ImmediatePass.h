#pragma once

#include "Runtime/GfxDevice/VertexChannelBindings.h"

// The shader pass a script's Material.SetPass last made active for immediate drawing (the
// renderers' Render and the immediate mesh draws use it): the channel bindings the pass
// reads, null while no pass is set. Main thread only.
const VertexChannelBindings* GetImmediatePassChannels();
void SetImmediatePassChannels(const VertexChannelBindings* channels);
