/*
 * Builds runtime passes from parsed ones. A normal pass takes its state, channels, tags and name
 * first, then its programs slot by slot, then its texture stages, and the properties met on the
 * way gather in one usage record owned by the pass. A grab pass needs just name, tags and an
 * optional texture name.
 */
#include "Runtime/Shaders/Parser/ConvertParsedPass.h"

#include "Runtime/Shaders/Parser/ConvertParsedProgram.h"
#include "Runtime/Shaders/Parser/ConvertParsedState.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace ShaderScript
{
namespace
{
const int kTextureBytes = 80;
const int kTextureMatrixBytes = 64;

void CopyChannels(const ParserChannelBindings& parsed, VertexChannelBindings& channels)
{
    for (int target = 0; target < kVertexCompCount; ++target)
    {
        // -1 marks a target the parsed pass gives no source; it stays unbound.
        if (parsed.source[target] != -1)
            channels.Bind(parsed.source[target], target);
    }
    channels.RecalculateDirectlyWired();
}
}

SharedRef<Pass> ConvertParsedPass(const ParserPass& parsed, ShaderErrors& errors,
                                  dynamic_array<int>& subShaderProperties, int renderer)
{
    SharedRef<Pass> pass = TAMSO_NEW_SHARED(Pass, kMemShader)(kPassNormal);
    // A reference into the pass itself, so state, programs and stages all add to the same record.
    PropertyUsage& usage = pass->GetProgramProperties();
    ConvertParsedState(parsed.state, pass->GetState(), subShaderProperties, usage);
    CopyChannels(parsed.state.channels, pass->GetChannelBindings());
    pass->GetTags() = parsed.state.tags;
    pass->SetName(parsed.state.name.c_str());

    for (int slot = 0; slot < kParserProgramKindCount; ++slot)
    {
        // A pass need not have a program of each kind; an empty slot is left as the new pass has
        // it.
        if (parsed.programs[slot] == nullptr)
            continue;
        const SharedRef<Program> program = ConvertParsedProgram(*parsed.programs[slot], errors, usage, renderer);
        pass->AddProgramSourceChannels(pass->GetState().SetProgram(slot, program.get()));
    }

    dynamic_array<TextureStage>& stages = pass->GetTextureStages();
    stages.reserve(parsed.stages.size());
    for (const ParserTexStage& parsedStage : parsed.stages)
    {
        TextureStage stage;
        stage.texture = parsedStage.texture;
        RecordPropertyUse(subShaderProperties, usage, stage.texture, kTextureBytes);
        stage.matrix = parsedStage.matrix;
        RecordPropertyUse(subShaderProperties, usage, stage.matrix, kTextureMatrixBytes);
        stage.colorCombiner = parsedStage.colorCombiner;
        stage.alphaCombiner = parsedStage.alphaCombiner;
        // Without a constant colour the stage keeps its initial one, and no property use is
        // recorded for it.
        if (parsedStage.hasConstantColor)
        {
            stage.constantColor = ToVectorValue(parsedStage.constantColor);
            stage.hasConstantColor = true;
            RecordVectorPropertyUse(subShaderProperties, usage, stage.constantColor);
        }
        stages.push_back(stage);
    }
    // Has to follow the copying of the tags, since the light mode is given as a pass tag.
    pass->ParseLightMode();
    return pass;
}

SharedRef<Pass> ConvertParsedGrabPass(const ParserGrabPass& parsed)
{
    SharedRef<Pass> pass = TAMSO_NEW_SHARED(Pass, kMemShader)(kPassGrab);
    pass->SetName(parsed.name.c_str());
    pass->GetTags() = parsed.tags;
    // An unnamed grab leaves the pass's texture name as constructed; otherwise the name is turned
    // into a property index, which is all the pass is given.
    if (!parsed.textureName.empty())
    {
        FastPropertyName name;
        name.Init(parsed.textureName.c_str());
        pass->SetGrabTextureName(name.index);
    }
    pass->ParseLightMode();
    return pass;
}
}
