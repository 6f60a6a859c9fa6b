/*
 * Holds a shader's subshaders in order of preference and chooses which one each rendering path
 * uses. ResolveFallback appends copies of another shader's subshaders, PostLoad drops the
 * unsupported ones, and SelectSubShaders works out the active subshader, the one per path, the
 * queue and the projector flag. The choices are stored as positions in m_SubShaders, so after the
 * list changes SelectSubShaders must run before they are used again.
 */
#include "Runtime/Shaders/RuntimeShader.h"

#include <algorithm>

#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RenderQueue.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderScript
{
namespace
{
const int kDefaultQueue = 2000;

ShaderTagID QueueTag()
{
    return GetShaderTagID("QUEUE");
}

ShaderTagID IgnoreProjectorTag()
{
    return GetShaderTagID("IGNOREPROJECTOR");
}

ShaderTagID TrueTag()
{
    return GetShaderTagID("true");
}
}

RuntimeShader::RuntimeShader()
    : m_PathSubShaders{-1, -1, -1, -1}, m_ActiveSubShader(0), m_Queue(kDefaultQueue),
      m_MaximumLOD(-1), m_IgnoreProjector(false), m_StateProperties(kMemDynamicArray)
{
}

RuntimeShader::~RuntimeShader() = default;

void RuntimeShader::AddSubShader(OwnedPtr<SubShader, kMemShader> subShader)
{
    m_SubShaders.push_back(std::move(subShader));
}

// Later subshaders move down one place while the stored positions stay as they were. The index
// must be valid.
void RuntimeShader::RemoveSubShader(int index)
{
    m_SubShaders.erase(m_SubShaders.begin() + index);
}

void RuntimeShader::SelectSubShaders()
{
    for (const OwnedPtr<SubShader, kMemShader>& subShader : m_SubShaders)
        subShader->UpdatePathFlags();
    // -1 means the shader has no limit of its own and follows the global one.
    const int limit = m_MaximumLOD != -1 ? m_MaximumLOD : GetGlobalMaximumShaderLOD();
    m_ActiveSubShader = -1;
    for (int slot = 0; slot < kPathFlagCount; ++slot)
    {
        const int flag = 1 << slot;
        m_PathSubShaders[slot] = -1;
        for (int index = 0; index < GetSubShaderCount(); ++index)
        {
            const SubShader& subShader = *m_SubShaders[index];
            if (subShader.GetLOD() > limit)
                continue;
            // The first subshader within the limit becomes active whatever paths it prefers. The
            // first slot settles this; later slots find it set.
            if (m_ActiveSubShader == -1)
                m_ActiveSubShader = index;
            if ((subShader.GetPathFlags() & flag) != 0)
            {
                m_PathSubShaders[slot] = index;
                break;
            }
        }
        // A richer path is used only when no simpler path prefers an earlier subshader.
        if ((flag == kPathFlagForward || flag == kPathFlagPrePass) && m_PathSubShaders[slot] != -1)
        {
            // If a lower slot chose subshader 0 and this one chose 1, this slot goes back to -1;
            // equal choices both stand. Lower slots that are themselves -1 don't count.
            for (int simpler = 0; simpler < slot; ++simpler)
            {
                if (m_PathSubShaders[simpler] != -1 && m_PathSubShaders[simpler] < m_PathSubShaders[slot])
                {
                    m_PathSubShaders[slot] = -1;
                    break;
                }
            }
        }
    }
    // With nothing within the limit the first subshader is used despite its LOD. For an empty list
    // 0 is no valid position, hence the return before the tags are read.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;

    // Reset first, so that a subshader without these tags doesn't inherit values from the previous
    // selection.
    m_Queue = kDefaultQueue;
    m_IgnoreProjector = false;
    if (m_SubShaders.empty())
        return;
    const ShaderTagMap& tags = m_SubShaders[m_ActiveSubShader]->GetTags();
    const auto queue = tags.find(QueueTag());
    if (queue != tags.end() && !ParseRenderQueue(GetShaderTagName(queue->second), m_Queue))
    {
        ErrorString(FormatString("Undefined Queue: '%s'", GetShaderTagName(queue->second)).c_str());
        m_Queue = kDefaultQueue;
    }
    const auto ignoreProjector = tags.find(IgnoreProjectorTag());
    m_IgnoreProjector = ignoreProjector != tags.end() && ignoreProjector->second == TrueTag();
}

// Appended subshaders come after the shader's own, so the search in SelectSubShaders reaches them
// last. If this runs before PostLoad, they go through its support check too.
void RuntimeShader::ResolveFallback(ShaderDependencyList& dependencies, bool baked)
{
    if (m_FallbackName.empty())
        return;
    const RuntimeShader* const fallback = FindShaderForConversion(m_FallbackName.c_str(), dependencies, baked);
    if (fallback == nullptr)
    {
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", m_Name.c_str(), m_FallbackName.c_str());
        return;
    }
    // A lookup that answers with this very shader adds nothing (its list would grow as it is read).
    if (fallback == this)
        return;
    // Copies keep later removals and channel computation here from touching the fallback shader's
    // own subshaders.
    for (const OwnedPtr<SubShader, kMemShader>& subShader : fallback->m_SubShaders)
        m_SubShaders.push_back(TAMSO_NEW_OWNED(SubShader, kMemShader)(*subShader));
}

void RuntimeShader::PostLoad(ShaderDependencyList& dependencies, bool baked)
{
    for (const Dependency& dependency : m_Dependencies)
    {
        // A missing dependency is only reported; loading goes on.
        if (FindShaderForConversion(dependency.second.c_str(), dependencies, baked) == nullptr)
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", m_Name.c_str(),
                         dependency.first.c_str(), dependency.second.c_str());
    }
    // Runs backwards because an erase shifts just the entries behind it, which have already been
    // checked.
    for (int index = GetSubShaderCount() - 1; index >= 0; --index)
    {
        if (!m_SubShaders[index]->IsSupported(m_DefaultProperties.get()))
            RemoveSubShader(index);
    }
    for (const OwnedPtr<SubShader, kMemShader>& subShader : m_SubShaders)
    {
        subShader->ComputeChannels(m_DefaultProperties.get());
        // Channels are computed even without default properties, but collecting state properties
        // needs a sheet to read.
        if (m_DefaultProperties == nullptr)
            continue;
        for (int pass = 0; pass < subShader->GetPassCount(); ++pass)
            subShader->GetPass(pass)->GetState().CollectStateProperties(*m_DefaultProperties, m_StateProperties);
    }
}

void RuntimeShader::ReleaseGpuResources()
{
    for (const OwnedPtr<SubShader, kMemShader>& subShader : m_SubShaders)
    {
        for (int pass = 0; pass < subShader->GetPassCount(); ++pass)
            subShader->GetPass(pass)->ReleaseGpuResources();
    }
}

void RuntimeShader::CreateStateBlocks(int stateHash, const PropertySheet* sheet)
{
    for (const OwnedPtr<SubShader, kMemShader>& subShader : m_SubShaders)
    {
        for (int pass = 0; pass < subShader->GetPassCount(); ++pass)
            subShader->GetPass(pass)->GetState().CreateStateBlocks(stateHash, sheet);
    }
}

void RuntimeShader::SetMaximumLOD(int lod)
{
    // The same value does no work, so after a change of the global limit SelectSubShaders has to
    // be called directly.
    if (lod == m_MaximumLOD)
        return;
    m_MaximumLOD = lod;
    SelectSubShaders();
}

// A subshader's own queue wins; -1 means it has none and the shader's queue applies.
int RuntimeShader::GetSubShaderQueue(int index) const
{
    const int own = m_SubShaders[index]->GetQueue();
    return own != -1 ? own : m_Queue;
}

// Returns the tag's value as a tag ID, or -1 when the tag is absent.
int RuntimeShader::GetTag(ShaderTagID key, bool activeOnly) const
{
    if (m_SubShaders.empty())
        return -1;
    if (activeOnly)
    {
        const ShaderTagMap& tags = m_SubShaders[m_ActiveSubShader]->GetTags();
        const auto found = tags.find(key);
        return found != tags.end() ? found->second : -1;
    }
    // Takes the first subshader that has the tag, including those above the LOD limit.
    for (const OwnedPtr<SubShader, kMemShader>& subShader : m_SubShaders)
    {
        const auto found = subShader->GetTags().find(key);
        if (found != subShader->GetTags().end())
            return found->second;
    }
    return -1;
}

void RuntimeShader::SetDefaultProperties(SharedRef<PropertySheet> sheet)
{
    m_DefaultProperties = std::move(sheet);
}

// Hands out a new sheet on each call, so changes to it leave the declared defaults alone.
SharedRef<PropertySheet> RuntimeShader::CreatePropertySheet() const
{
    if (m_DefaultProperties == nullptr)
        return TAMSO_NEW_SHARED(PropertySheet, kMemShader)(kMemShader);
    return TAMSO_NEW_SHARED(PropertySheet, kMemShader)(*m_DefaultProperties);
}

// The first matching entry wins. The pointer leads into m_Dependencies and is good only while that
// entry stays in place.
const EngineString* RuntimeShader::FindDependency(const char* dependency) const
{
    for (const Dependency& entry : m_Dependencies)
    {
        if (entry.first == dependency)
            return &entry.second;
    }
    return nullptr;
}
}
