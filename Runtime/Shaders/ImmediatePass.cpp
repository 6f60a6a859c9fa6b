/*
 * Keeps a single record of a pass, a shader's instance ID with its channel bindings, which a new
 * pass overwrites.
 */
#include "Runtime/Shaders/ImmediatePass.h"

#include <optional>

#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
constinit int s_ImmediatePassShaderID = 0;
constinit std::optional<VertexChannelBindings> s_ImmediatePassChannels;
}

const VertexChannelBindings* GetImmediatePassChannels()
{
    // Looking the ID up at each call makes a destroyed shader read as no pass.
    if (!s_ImmediatePassChannels.has_value() || Object::IDToPointer(s_ImmediatePassShaderID) == nullptr)
        return nullptr;
    return &*s_ImmediatePassChannels;
}

void SetImmediatePass(int shaderInstanceID, const VertexChannelBindings& channels)
{
    s_ImmediatePassShaderID = shaderInstanceID;
    s_ImmediatePassChannels = channels;
}

void ClearImmediatePass()
{
    s_ImmediatePassShaderID = 0;
    s_ImmediatePassChannels.reset();
}
