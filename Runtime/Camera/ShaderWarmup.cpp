/*
 * Draws one tiny triangle with the shader variants of every loaded shader, so that the device
 * meets them before real rendering does. A zeroed vertex chunk is filled once and drawn again for
 * each variant, while two sets of visited pointers keep shared passes and programs from being
 * repeated. The device matrices and the active keywords are global state that the run overwrites,
 * so both are saved and put back.
 */
#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Threads/TimeSinceStartup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
enum
{
    kVertexProgramSlot = 1,
    kFragmentProgramSlot = 2,
    // One bit per shader channel, all set: with 8 channels this would be 255. The chunk then
    // carries data for whatever channels a pass binds.
    kAllChannels = (1u << kShaderChannelCount) - 1,
    kWarmupVertexCount = 3
};

// Each pass and each program is warmed once per call.
class WarmedSet
{
public:
    // False when the entry was there already.
    bool Insert(const void* entry)
    {
        // A linear search over raw addresses; the entries are only compared, never dereferenced.
        if (std::find(m_Entries.begin(), m_Entries.end(), entry) != m_Entries.end())
            return false;
        m_Entries.push_back(entry);
        return true;
    }

private:
    dynamic_array<const void*> m_Entries{kMemTempAlloc};
};

struct WarmupRun
{
    DynamicVBO& vbo;
    WarmedSet passes;
    WarmedSet programs;
    int combinations = 0;

    void Draw(ShaderScript::Pass& pass, const ShaderScript::PropertySheet* sheet)
    {
        if (const VertexChannelBindings* const channels = pass.ApplyPass(0, sheet))
            vbo.DrawChunk(*channels);
        // Counts attempts, so a pass that yields no channel bindings and draws nothing is
        // included.
        ++combinations;
    }

    void WarmPass(ShaderScript::Pass& pass, const ShaderScript::PropertySheet* sheet)
    {
        if (pass.GetKind() != ShaderScript::kPassNormal || !passes.Insert(&pass))
            return;
        ShaderScript::Program* const vertex = pass.GetState().GetProgram(kVertexProgramSlot);
        ShaderScript::Program* const fragment = pass.GetState().GetProgram(kFragmentProgramSlot);
        // A pass without programs has no variants to walk, so one draw covers it.
        if (vertex == nullptr && fragment == nullptr)
        {
            Draw(pass, sheet);
            return;
        }
        // Only the program with more variants is walked. With 12 vertex and 8 fragment variants
        // the vertex program is taken; on a tie the fragment program is.
        const bool takeVertex = fragment == nullptr ||
                                (vertex != nullptr && vertex->GetSubProgramCount() > fragment->GetSubProgramCount());
        ShaderScript::Program& program = takeVertex ? *vertex : *fragment;
        if (!programs.Insert(&program))
            return;
        for (int variant = 0; variant < program.GetSubProgramCount(); ++variant)
        {
            // Overwrites the global keyword set, which WarmupAllShaders restores after each
            // shader.
            GetActiveShaderKeywords() = program.GetSubProgramKeywords(variant);
            Draw(pass, sheet);
        }
    }
};
}

void WarmupAllShaders()
{
    const double start = GetTimeSinceStartup();
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    // This exit comes before any device state is changed, so nothing has to be restored.
    if (!vbo.GetChunk(kAllChannels, kWarmupVertexCount, 0, kDrawTriangleStrip, &vertices, nullptr))
        return;
    // The memory must be written before ReleaseChunk. With all bytes zero the three vertices are
    // identical, so the triangle has no area.
    std::memset(vertices, 0, kWarmupVertexCount * static_cast<size_t>(GetChannelMaskStride(kAllChannels)));
    vbo.ReleaseChunk(kWarmupVertexCount, 0);

    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedProjection = device.GetProjectionMatrix();
    Matrix4x4f ortho;
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());

    dynamic_array<int> shaders(kMemTempAlloc);
    Object::FindAllDerivedObjects(ClassID(Shader), &shaders, 0);
    WarmupRun run{vbo, {}, {}, 0};
    int shaderCount = 0;
    for (const int instanceID : shaders)
    {
        Shader* const shader = static_cast<Shader*>(PPtrToObject(instanceID));
        ShaderScript::RuntimeShader* const runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr)
            continue;
        // The shared reference keeps the sheet alive while the passes below use its raw pointer.
        const SharedRef<ShaderScript::PropertySheet> sheet = shader->CreatePropertySheet();
        const ShaderKeywordSet savedKeywords = GetActiveShaderKeywords();
        for (int subShader = 0; subShader < runtime->GetSubShaderCount(); ++subShader)
        {
            const ShaderScript::SubShader& current = runtime->GetSubShader(subShader);
            for (int pass = 0; pass < current.GetPassCount(); ++pass)
                run.WarmPass(*current.GetPass(pass), sheet.get());
        }
        GetActiveShaderKeywords() = savedKeywords;
        ++shaderCount;
    }
    PrintConsole("Shader warmup: %i shaders %i combinations %.3fs\n", shaderCount, run.combinations,
                 GetTimeSinceStartup() - start);

    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}
