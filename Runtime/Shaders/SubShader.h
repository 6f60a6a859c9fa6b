#pragma once

#include "Runtime/Shaders/RenderingPath.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ShaderScript
{
// What a subshader's passes can draw, as bits of its path flags: the vertex-lit path without and
// with lightmaps, the forward and the pre-pass path.
enum SubShaderPathFlags
{
    kPathFlagVertexLit = 1,
    kPathFlagVertexLitLightmaps = 2,
    kPathFlagForward = 4,
    kPathFlagPrePass = 8
};
constexpr int kPathFlagCount = 4;
// One flag per path and lightmapping; the flag of the vertex-lit path depends on lightmapping,
// the others do not. 0 for kRenderPathUsePlayerSettings.
constexpr int PathFlagOf(RenderingPath path, bool lightmapped)
{
    switch (path)
    {
        case kRenderPathVertex: return lightmapped ? kPathFlagVertexLitLightmaps : kPathFlagVertexLit;
        case kRenderPathForward: return kPathFlagForward;
        case kRenderPathPrePass: return kPathFlagPrePass;
        case kRenderPathUsePlayerSettings: break;
    }
    return 0;
}

// One way of drawing a shader: its passes (each holding a reference) and what its tags say.
class SubShader
{
public:
    SubShader();
    // Shares every pass; the used-property list starts empty; the path flags and queue are
    // recomputed by UpdatePathFlags.
    SubShader(const SubShader& other);
    ~SubShader();
    SubShader& operator=(const SubShader&) = delete;

    // Appends with a new reference.
    void AddPass(Pass* pass);
    // Appends every pass of the source whose name equals the name.
    void AddPassesWithName(const SubShader& source, const char* name);
    // Inserts at the front with a new reference; the pass counts as valid.
    void InsertPassAtFront(Pass* pass);

    // Drops the passes the device cannot run where that is allowed; false when the subshader
    // cannot be used. Shadow caster and collector passes that cannot run are kept after the valid
    // passes, which stay first in their order.
    bool IsSupported(const PropertySheet* sheet);
    // The rendering paths and shadow passes from the passes' light modes, and the tags.
    void UpdatePathFlags();
    // The first valid pass whose LIGHTMODE tag is the mode's name; -1 when none.
    int FindPassWithLightMode(LightMode mode) const;
    // The channel mask: the source channels every pass binds or its programs read.
    void ComputeChannels(const PropertySheet* sheet);
    int GetChannelMask() const { return m_ChannelMask; }

    int GetPassCount() const { return static_cast<int>(m_Passes.size()); }
    Pass* GetPass(int index) const { return m_Passes[index]; }
    int GetValidPassCount() const { return m_ValidPassCount; }
    ShaderTagMap& GetTags() { return m_Tags; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    int GetLOD() const { return m_LOD; }
    void SetLOD(int lod) { m_LOD = lod; }
    int GetPathFlags() const { return m_PathFlags; }
    bool HasForwardAddPass() const { return m_HasForwardAdd; }
    bool ForwardAddUsesShadowKeywords() const { return m_ForwardAddUsesShadowKeywords; }
    bool OnlyShadowPassesRemain() const { return m_OnlyShadowPassesRemain; }
    bool CastsShadows() const { return m_CastsShadows; }
    int GetShadowCasterPassIndex() const { return m_ShadowCasterPass; }
    int GetShadowCollectorPassIndex() const { return m_ShadowCollectorPass; }
    // The subshader's own queue; -1 when it has none.
    int GetQueue() const { return m_Queue; }
    dynamic_array<int>& GetUsedProperties() { return m_UsedProperties; }

private:
    dynamic_array<Pass*> m_Passes;
    int m_ValidPassCount;
    ShaderTagMap m_Tags;
    int m_ChannelMask;
    dynamic_array<int> m_UsedProperties;
    int m_LOD;
    int m_PathFlags;
    bool m_HasForwardAdd;
    bool m_ForwardAddUsesShadowKeywords;
    bool m_OnlyShadowPassesRemain;
    bool m_CastsShadows;
    int m_ShadowCasterPass;
    int m_ShadowCollectorPass;
    int m_Queue;
};
}
