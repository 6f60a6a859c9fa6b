/*
 * Compiles the variants of a parsed program and gathers them into one runtime program. Variants
 * are grouped by keyword mask, and each group hands over its usable variants or, when it has none,
 * its failed ones. The runtime program is created last, because its constructor takes the number
 * of variants that will be added.
 */
#include "Runtime/Shaders/Parser/ConvertParsedProgram.h"

#include <map>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"

namespace ShaderScript
{
namespace
{
const int kRendererAcceptingEveryProgram = 4;

void CopyChannelBindings(const ParserChannelBindings& parsed, VertexChannelBindings& channels)
{
    for (int target = 0; target < kVertexCompCount; ++target)
    {
        if (parsed.source[target] != -1)
            channels.Bind(parsed.source[target], target);
    }
    channels.RecalculateDirectlyWired();
}

struct KeywordGroups
{
    ShaderKeywordSet keywords;
    OwnedVector<SubProgram, kMemShader> usable;
    OwnedVector<SubProgram, kMemShader> failed;
};
}

OwnedPtr<SubProgram, kMemShader> ConvertParsedSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors,
                                                         PropertyUsage& usage)
{
    CreateGpuProgramOutput output;
    GpuProgramPtr program = GetGfxDevice().CreateGpuProgram(parsed.source.c_str(), output);
    // Messages are passed on, warnings included, but do not end the conversion: a subprogram is
    // still returned, and the caller sorts it by IsValid.
    if (output.errors != nullptr)
    {
        for (const GpuProgramErrors::Entry& entry : output.errors->GetEntries())
            errors.AddShaderError(entry.message.c_str(), entry.line, entry.warning);
    }
    // Channels reported by program creation win. The parsed bindings are used when there are none
    // or they bind no target, and if those are empty too, the vertex position is bound so that the
    // mask is never left at zero.
    if (output.channels == nullptr || output.channels->targetMask == 0)
    {
        VertexChannelBindings& channels = output.channels != nullptr ? *output.channels : output.CreateChannels();
        CopyChannelBindings(parsed.channels, channels);
        if (channels.targetMask == 0)
            channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    }
    OwnedPtr<SubProgram, kMemShader> subProgram = TAMSO_NEW_OWNED(SubProgram, kMemShader)(std::move(program), output);
    // Read once the bindings above are final, as the mask comes from them.
    subProgram->SetSourceChannels(static_cast<int>(subProgram->GetChannels()->sourceMask));

    GpuProgramParameters& parameters = subProgram->GetParameters(kFogDisabled);
    for (const ParserVectorParam& param : parsed.vectorParams)
        parameters.AddVectorParam(param.index, param.type, param.dimension, param.name.c_str(), &usage);
    // The parsed parameter gives just its row count; columns are fixed at 4, so a rowCount of 3 is
    // added as 3 x 4.
    for (const ParserMatrixParam& param : parsed.matrixParams)
        parameters.AddMatrixParam(param.index, param.name.c_str(), param.rowCount, 4, &usage);
    parameters.MakeReady();
    for (const ParserTextureParam& param : parsed.textureParams)
        parameters.AddTextureParam(param.index, param.samplerIndex, param.name.c_str(), param.dimension, &usage);
    // With 16 units, 16 textures pass and 17 mark the subprogram unsupported. GetGpuProgram is
    // asked because the local program was moved from above.
    if (subProgram->GetGpuProgram() != nullptr && static_cast<int>(parsed.textureParams.size()) > GetGraphicsCaps().maxTexImageUnits)
        subProgram->MarkUnsupported();
    for (const ParserBufferParam& param : parsed.bufferParams)
        parameters.AddBufferParam(param.index, param.name.c_str(), &usage);
    return subProgram;
}

SharedRef<Program> ConvertParsedProgram(const ParserProgram& parsed, ShaderErrors& errors, PropertyUsage& usage,
                                        int renderer)
{
    const bool acceptEveryProgram = renderer == kRendererAcceptingEveryProgram;
    // Maps a keyword mask to its index in groups, so groups stay in order of first appearance:
    // masks A, B, A give indices 0, 1, 0.
    std::map<uint64_t, int, std::less<uint64_t>, stl_allocator<std::pair<const uint64_t, int>, kMemShader>> ordinals;
    std::vector<KeywordGroups, stl_allocator<KeywordGroups, kMemShader>> groups;
    for (const ParserOwned<ParserSubProgram>& parsedVariant : parsed.subPrograms)
    {
        const ShaderKeywordSet& keywords = parsedVariant->keywords;
        // The size is read before the new group is appended, so it is that group's index; for a
        // known mask the stored index is kept.
        const auto [ordinal, added] = ordinals.try_emplace(keywords.GetMask(), static_cast<int>(groups.size()));
        if (added)
        {
            groups.emplace_back();
            groups.back().keywords = keywords;
        }
        // The group already exists when a variant is skipped here or below, so it may end up with
        // both lists empty, adding nothing to the count or the program.
        if (!acceptEveryProgram && !GetGraphicsCaps().hasNativeShadowMap && keywords.IsEnabled(kKeywordShadowsNative))
            continue;
        if (!CheckGpuProgramUsable(parsedVariant->source.c_str()))
            continue;
        // Property use is recorded in usage even for a variant that turns out to have failed.
        OwnedPtr<SubProgram, kMemShader> variant = ConvertParsedSubProgram(*parsedVariant, errors, usage);
        KeywordGroups& group = groups[ordinal->second];
        (variant->IsValid() ? group.usable : group.failed).push_back(std::move(variant));
    }

    size_t count = 0;
    for (const KeywordGroups& group : groups)
        count += group.usable.empty() ? group.failed.size() : group.usable.size();
    SharedRef<Program> program = TAMSO_NEW_SHARED(Program, kMemShader)(static_cast<int>(count));
    // The failed variants of a group that has usable ones go with the groups.
    for (KeywordGroups& group : groups)
    {
        for (OwnedPtr<SubProgram, kMemShader>& variant : group.usable.empty() ? group.failed : group.usable)
            program->AddSubProgram(std::move(variant), group.keywords.low, group.keywords.high, acceptEveryProgram);
    }
    return program;
}
}
