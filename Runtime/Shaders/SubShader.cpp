/*
 * Manages the reference-counted pass list of a subshader and derives from it what the renderer
 * needs to choose and draw it. IsSupported filters and reorders the passes for the device;
 * UpdatePathFlags then reads light modes and tags into path flags, shadow pass indices and the
 * queue. Run them in that order, because the stored indices refer to positions in the filtered
 * list. The first m_ValidPassCount entries are the passes that lookups by light mode consider.
 */
#include "Runtime/Shaders/SubShader.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/RenderQueue.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderScript
{
namespace
{
// Interned anew on each call: a number kept in a static would go stale once ClearShaderTags
// restarts the numbering.
ShaderTagID QueueTag()
{
    return GetShaderTagID("QUEUE");
}

ShaderTagID ForceNoShadowCastingTag()
{
    return GetShaderTagID("ForceNoShadowCasting");
}

ShaderTagID TrueTag()
{
    return GetShaderTagID("true");
}

bool IsShadowPass(const Pass& pass)
{
    return pass.HasLightModeTag("SHADOWCASTER") || pass.HasLightModeTag("SHADOWCOLLECTOR");
}
}

SubShader::SubShader()
    : m_Passes(kMemShader), m_ValidPassCount(0), m_ChannelMask(0), m_UsedProperties(kMemDynamicArray), m_LOD(0), m_PathFlags(0),
      m_HasForwardAdd(false), m_ForwardAddUsesShadowKeywords(false), m_OnlyShadowPassesRemain(false),
      m_CastsShadows(true), m_ShadowCasterPass(-1), m_ShadowCollectorPass(-1), m_Queue(-1)
{
}

SubShader::SubShader(const SubShader& other)
    : m_Passes(other.m_Passes), m_ValidPassCount(other.m_ValidPassCount), m_Tags(other.m_Tags),
      m_ChannelMask(other.m_ChannelMask), m_UsedProperties(kMemDynamicArray), m_LOD(other.m_LOD), m_PathFlags(0), m_HasForwardAdd(false),
      m_ForwardAddUsesShadowKeywords(false), m_OnlyShadowPassesRemain(false), m_CastsShadows(other.m_CastsShadows),
      m_ShadowCasterPass(other.m_ShadowCasterPass), m_ShadowCollectorPass(other.m_ShadowCollectorPass), m_Queue(-1)
{
    // The copied list holds the same pass pointers, and the destructor releases one reference per
    // entry, so each entry needs its own.
    for (Pass* pass : m_Passes)
        pass->Retain();
}

SubShader::~SubShader()
{
    for (Pass* pass : m_Passes)
        pass->Release();
}

// Counts the pass as valid without asking the device; IsSupported sets the count anew when the
// subshader is usable.
void SubShader::AddPass(Pass* pass)
{
    pass->Retain();
    m_Passes.push_back(pass);
    ++m_ValidPassCount;
}

// The source must be another subshader, since appending to the list being iterated could move its
// storage.
void SubShader::AddPassesWithName(const SubShader& source, const char* name)
{
    for (Pass* pass : source.m_Passes)
    {
        if (pass->GetName() == name)
            AddPass(pass);
    }
}

void SubShader::InsertPassAtFront(Pass* pass)
{
    pass->Retain();
    m_Passes.insert(m_Passes.begin(), pass);
    ++m_ValidPassCount;
}

// Sorts the passes into a new list. For a runnable pass A, a failing shadow caster S and a
// runnable pass B, the list A, S, B becomes A, B, S with a valid count of 2. A failing pass of
// another kind is dropped on a device without fixed function; on one with it, the failure makes
// the whole subshader unusable, except for a VertexLMRGBM pass.
bool SubShader::IsSupported(const PropertySheet* sheet)
{
    const bool fixedFunction = GetGraphicsCaps().hasFixedFunction;
    dynamic_array<Pass*> supported(kMemShader);
    dynamic_array<Pass*> keptShadowPasses(kMemShader);
    bool removedAny = false;
    bool usable = true;
    for (Pass* pass : m_Passes)
    {
        // Once the subshader is unusable, the remaining passes are carried over untested, so that
        // the list still owns their references.
        if (!usable)
        {
            supported.push_back(pass);
            continue;
        }
        if (pass->IsSupported(sheet))
            supported.push_back(pass);
        else if (IsShadowPass(*pass))
            keptShadowPasses.push_back(pass);
        else if (!fixedFunction)
        {
            // Gives back the list's reference, as the destructor releases only passes still in the
            // list.
            pass->Release();
            removedAny = true;
        }
        else if (pass->HasLightModeTag("VertexLMRGBM"))
            pass->Release();
        else
        {
            supported.push_back(pass);
            usable = false;
        }
    }
    m_ValidPassCount = usable ? static_cast<int>(supported.size()) : m_ValidPassCount;
    m_Passes = supported;
    for (Pass* pass : keptShadowPasses)
        m_Passes.push_back(pass);
    if (!usable)
        return false;
    // After a removal the subshader is usable only if every pass left is a shadow pass. Losing one
    // ordinary pass while another remains gives false, since drawing would then be incomplete.
    if (!removedAny)
        return true;
    if (m_Passes.empty())
        return false;
    for (const Pass* pass : m_Passes)
    {
        if (!IsShadowPass(*pass))
            return false;
    }
    m_OnlyShadowPassesRemain = true;
    return true;
}

void SubShader::UpdatePathFlags()
{
    m_PathFlags = 0;
    m_ForwardAddUsesShadowKeywords = false;
    bool hasAlwaysPass = false;
    for (const Pass* pass : m_Passes)
    {
        switch (pass->GetLightMode())
        {
            case kLightModeVertex: m_PathFlags |= kPathFlagVertexLit; break;
            case kLightModeVertexLM:
            case kLightModeVertexLMRGBM: m_PathFlags |= kPathFlagVertexLitLightmaps; break;
            case kLightModeForwardBase: m_PathFlags |= kPathFlagForward; break;
            case kLightModePrePassBase:
            case kLightModePrePassFinal: m_PathFlags |= kPathFlagPrePass; break;
            // Adds no path flag: a forward-add pass alone does not make the subshader usable for
            // the forward path.
            case kLightModeForwardAdd:
                m_HasForwardAdd = true;
                m_ForwardAddUsesShadowKeywords = m_ForwardAddUsesShadowKeywords || pass->GetState().UsesShadowKeywords();
                break;
            case kLightModeAlways: hasAlwaysPass = true; break;
            default: break;
        }
    }
    // An Always pass counts only when no other pass chose a path. Alone it gives 1 | 4 = 5; beside
    // a pre-pass base pass the flags stay 8.
    if (m_PathFlags == 0 && hasAlwaysPass)
        m_PathFlags = kPathFlagVertexLit | kPathFlagForward;
    m_ShadowCasterPass = FindPassWithLightMode(kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(kLightModeShadowCollector);
    const auto noShadows = m_Tags.find(ForceNoShadowCastingTag());
    // Values compare as interned numbers, so "True" and "TRUE" match as well.
    if (noShadows != m_Tags.end() && noShadows->second == TrueTag())
        m_CastsShadows = false;
    m_Queue = -1;
    const auto queue = m_Tags.find(QueueTag());
    // The tag number is turned back into its first spelling because the queue parser works on
    // text. A subshader without the tag keeps -1 and logs nothing.
    if (queue != m_Tags.end() && !ParseRenderQueue(GetShaderTagName(queue->second), m_Queue))
        ErrorString(FormatString("Undefined Queue: '%s'", GetShaderTagName(queue->second)).c_str());
}

int SubShader::FindPassWithLightMode(LightMode mode) const
{
    const char* const name = GetLightModeName(mode);
    // Shadow passes that cannot run lie beyond the valid count, so they are not found and their
    // stored index becomes -1.
    for (int index = 0; index < m_ValidPassCount && index < GetPassCount(); ++index)
    {
        if (m_Passes[index]->HasLightModeTag(name))
            return index;
    }
    return -1;
}

// Unites the masks of all passes, including shadow passes kept behind the valid ones: masks 1 and
// 6 give 7.
void SubShader::ComputeChannels(const PropertySheet* sheet)
{
    m_ChannelMask = 0;
    for (Pass* pass : m_Passes)
        m_ChannelMask |= pass->GetChannels(sheet);
}
}
