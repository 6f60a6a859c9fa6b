/*
 * Turns a parse tree into a runtime shader from the top down: the shader's names and default
 * properties first, then each subshader, then the passes inside it by kind. The dependency list,
 * baked flag and error list are handed down through the calls, since both UsePass and the fallback
 * look up other shaders. A subshader that cannot be completed comes back null and is left out,
 * while the shader itself is still returned. The fallback is resolved only once the shader's own
 * subshaders are in place.
 */
#include "Runtime/Shaders/Parser/ConvertParsedShader.h"

#include "Runtime/Shaders/Parser/ConvertParsedPass.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderScript
{
namespace
{
SharedRef<PropertySheet> ConvertProperties(const ParserVector<ParserProperty>& properties)
{
    // Values are filed under the index FastPropertyName gives the name, not under the text itself.
    // A property type without a case below adds nothing to the sheet.
    SharedRef<PropertySheet> sheet = TAMSO_NEW_SHARED(PropertySheet, kMemShader)(kMemShader);
    for (const ParserProperty& property : properties)
    {
        FastPropertyName name;
        name.Init(property.name.c_str());
        const float* const value = property.defaultValue;
        switch (property.type)
        {
            // Colours and vectors are stored alike, as four floats; registering the name as a
            // colour is the only difference between the two cases.
            case kParserPropertyColor:
                sheet->AddColorPropertyName(name.index);
                sheet->SetVector(name.index, Vector4f(value[0], value[1], value[2], value[3]));
                break;
            case kParserPropertyVector:
                sheet->SetVector(name.index, Vector4f(value[0], value[1], value[2], value[3]));
                break;
            // A range is stored like a float: only the default in value[0] reaches the sheet, not
            // its limits.
            case kParserPropertyFloat:
            case kParserPropertyRange:
                sheet->SetFloat(name.index, value[0]);
                break;
            case kParserPropertyTexture:
                sheet->AddTexEnv(name.index, TexEnv(property.textureMatrixName.c_str(), property.textureDefault.c_str(),
                                                    property.textureDimension, property.texGenMode));
                break;
            default:
                break;
        }
    }
    return sheet;
}

// Appends the passes a UsePass names ("shader/pass", split at the last '/'); false when it adds
// none.
bool AddUsedPasses(SubShader& subShader, const ParserUsePass& usePass, ShaderDependencyList& dependencies, bool baked,
                   ShaderErrors& errors)
{
    const ParserString& name = usePass.passName;
    // The last slash is the separator because a shader name may contain slashes itself:
    // "Custom/Glass/BASE" splits at index 12 into "Custom/Glass" and "BASE".
    const size_t slash = name.rfind('/');
    // A slash at index 0 would leave an empty shader name, so it counts as unsplittable too.
    if (slash == ParserString::npos || slash == 0)
    {
        errors.AddShaderError(
            (EngineString("UsePass: unable to separate shader/passname part in '") + name.c_str() + "'").c_str(), -1,
            false);
        return false;
    }
    const EngineString shaderName(name.c_str(), slash);
    const EngineString passName(name.c_str() + slash + 1);
    const RuntimeShader* const shader = FindShaderForConversion(shaderName.c_str(), dependencies, baked);
    // Nothing is reported here for a shader that is not found or has no subshaders; the false
    // result alone makes the caller drop its subshader.
    if (shader == nullptr || shader->GetSubShaderCount() == 0)
        return false;
    // Comparing the pass count before and after shows whether any pass matched the name.
    const int before = subShader.GetPassCount();
    subShader.AddPassesWithName(shader->GetSubShader(0), passName.c_str());
    return subShader.GetPassCount() > before;
}
}

OwnedPtr<SubShader, kMemShader> ConvertParsedSubShader(const ParserSubShader& parsed, ShaderDependencyList& dependencies,
                                                       bool baked, ShaderErrors& errors, int renderer)
{
    OwnedPtr<SubShader, kMemShader> subShader = TAMSO_NEW_OWNED(SubShader, kMemShader)();
    // A failed UsePass only clears this flag. The loop carries on, so the remaining passes are
    // still converted and can report their own messages.
    bool complete = true;
    for (const ParserOwned<ParserBasePass>& parsedPass : parsed.passes)
    {
        // Stays null for a UsePass, whose passes are added to the subshader directly, and the null
        // test after the switch then skips it. Both routes append as they go, which keeps the
        // passes in document order.
        SharedRef<Pass> pass;
        switch (parsedPass->type)
        {
            // The static casts rely on the type field, which each derived node's constructor
            // fixes, matching the real class.
            case kParserPassNormal:
                pass = ConvertParsedPass(static_cast<const ParserPass&>(*parsedPass), errors,
                                         subShader->GetUsedProperties(), renderer);
                break;
            case kParserPassGrab:
                pass = ConvertParsedGrabPass(static_cast<const ParserGrabPass&>(*parsedPass));
                break;
            case kParserPassUse:
                // The call has to stand left of the &&: with the operands swapped, an earlier
                // failure would short-circuit it and later UsePass entries would never be looked
                // up.
                complete = AddUsedPasses(*subShader, static_cast<const ParserUsePass&>(*parsedPass), dependencies,
                                         baked, errors) && complete;
                break;
            default:
                break;
        }
        if (pass != nullptr)
            subShader->AddPass(pass.get());
    }
    if (!complete)
        return nullptr;
    subShader->GetTags() = parsed.tags;
    subShader->SetLOD(parsed.lod);
    return subShader;
}

OwnedPtr<RuntimeShader, kMemShader> ConvertParsedShader(const ParserShader& parsed, ShaderDependencyList& dependencies,
                                                        bool baked, ShaderErrors& errors, int renderer)
{
    // Has to happen before the first subshader is converted, because UsePass lookups during the
    // conversion already use the list.
    if (!baked)
        dependencies.clear();
    OwnedPtr<RuntimeShader, kMemShader> shader = TAMSO_NEW_OWNED(RuntimeShader, kMemShader)();
    shader->SetName(parsed.name.c_str());
    // The empty test keeps a shader with neither name nor fallback from matching itself and
    // raising the warning. On a real match the fallback name is not set at all.
    if (!parsed.fallbackName.empty() && parsed.fallbackName == parsed.name)
        errors.AddShaderError(FormatString("can't fallback to the same shader name '%s'", parsed.name.c_str()).c_str(),
                              0, true);
    else
        shader->SetFallbackName(parsed.fallbackName.c_str());
    shader->SetCustomEditorName(parsed.customEditor.c_str());
    for (const auto& dependency : parsed.dependencies)
        shader->AddDependency(dependency.first.c_str(), dependency.second.c_str());
    shader->SetDefaultProperties(ConvertProperties(parsed.properties));

    for (const ParserOwned<ParserSubShader>& parsedSubShader : parsed.subShaders)
    {
        // A null result fails the condition, so a dropped subshader leaves no gap and the others
        // keep their order.
        if (OwnedPtr<SubShader, kMemShader> subShader =
                ConvertParsedSubShader(*parsedSubShader, dependencies, baked, errors, renderer))
            shader->AddSubShader(std::move(subShader));
    }
    // Runs after the loop so that the shader's own subshaders come ahead of the fallback's;
    // PostLoad follows so that it sees both.
    shader->ResolveFallback(dependencies, baked);
    shader->PostLoad(dependencies, baked);
    return shader;
}
}
