/*
 * Takes shader text through parsing and then conversion, and stops between the two if the error
 * list holds errors. The parse tree stays with the caller even when no runtime shader is returned.
 */
#include "Runtime/Shaders/Parser/ParseShader.h"

#include "Runtime/Shaders/Parser/ConvertParsedShader.h"
#include "Runtime/Shaders/Parser/ParseShaderText.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"

namespace ShaderScript
{
OwnedPtr<RuntimeShader, kMemShader> ParseShader(const char* text, size_t length, ShaderDependencyList& dependencies,
                                                bool baked, ParserOwned<ParserShader>& outParseTree,
                                                ShaderErrors& errors, int renderer)
{
    errors.Clear();
    outParseTree = ParseShaderText(text, length, renderer, errors);
    // A tree can exist although errors were logged, so both are tested.
    if (outParseTree == nullptr || errors.HasErrors())
        return nullptr;
    OwnedPtr<RuntimeShader, kMemShader> shader = ConvertParsedShader(*outParseTree, dependencies, baked, errors, renderer);
    if (shader->GetSubShaderCount() > 0)
        return shader;
    // The converted shader, having no subshaders, is destroyed on return; only the warning depends
    // on the fallback setting.
    if (!outParseTree->fallbackOff)
        errors.AddShaderError("No subshaders can run on this graphics card", -1, true);
    return nullptr;
}
}
