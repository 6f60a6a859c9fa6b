#include "Runtime/Shaders/ImmediatePass.h"

namespace
{
constinit const VertexChannelBindings* s_ImmediatePassChannels = nullptr;
}

const VertexChannelBindings* GetImmediatePassChannels()
{
    return s_ImmediatePassChannels;
}

void SetImmediatePassChannels(const VertexChannelBindings* channels)
{
    s_ImmediatePassChannels = channels;
}
