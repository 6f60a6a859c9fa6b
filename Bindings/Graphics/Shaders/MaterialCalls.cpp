/*
 * Carries script calls for shaders, global shader properties and materials to the native objects.
 * Names become property IDs through ShaderPropertyToID, and global values land in the one sheet
 * that GetGlobalProperties returns. New materials are created natively first and then bound to the
 * managed wrapper the script already holds. Bad input is handled in two ways: GetOrThrow raises
 * for a missing object, while other checks log an error and leave the target as it was.
 */
#include "Bindings/Graphics/Shaders/MaterialCalls.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Reads the native pointer straight from the managed object and tolerates its absence, unlike
// ComputeBufferOfManaged, which raises. Setting a null buffer from a script is therefore a valid
// call that stores ID 0.
int DeviceBufferID(ScriptingObjectPtr buffer)
{
    const ComputeBuffer* const native = ScriptingObjectRecord<ComputeBuffer>(buffer);
    return native != nullptr ? native->GetBufferID() : 0;
}

void BindMaterialForScript(ScriptingObjectPtr wrapper, Tamso::Material* material)
{
    BindScriptingWrapper(wrapper, material);
}

// The global sheet's texture environment of the name; null without one.
ShaderScript::TexEnv* GlobalTexEnv(const ScriptingStringArg& name)
{
    return ShaderScript::GetGlobalProperties()->GetTexEnv(ShaderPropertyToID(name));
}
}

int ShaderPropertyToID(const ScriptingStringArg& name)
{
    // Tested before Init, which would otherwise be handed the text of a null string. An empty
    // string is not null and still goes through Init.
    if (name.IsNull())
        return -1;
    FastPropertyName property;
    property.Init(name.c_str());
    return property.index;
}

Shader* FindBuiltinShader(const ScriptingStringArg& name)
{
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    // The lookup takes class and name together, so a resource of another class under the same name
    // is not returned and the cast to Shader holds.
    if (Object* const shader = resources.GetResource(ClassID(Shader), name.c_str()))
        return static_cast<Shader*>(shader);
    // A name the built-in resources hold as something else is reported, as a shader that could not
    // be loaded is.
    const dynamic_array<BuiltinResourceManager::Resource>& entries = resources.GetResources();
    // Runs only after the lookup failed. A name that no entry carries returns null silently; one
    // carried by, say, a texture entry logs the error and returns null too.
    if (std::any_of(entries.begin(), entries.end(), [&name](const BuiltinResourceManager::Resource& entry) {
            return entry.classID != ClassID(Shader) && std::strcmp(entry.name, name.c_str()) == 0;
        }))
        ErrorString((EngineString("The resource ") + name.c_str() + " could not be loaded from the resource file!").c_str());
    return nullptr;
}

void EnableGlobalShaderKeyword(const ScriptingStringArg& keyword)
{
    GetActiveShaderKeywords().Enable(GetOrCreateShaderKeyword(keyword.c_str()));
}

void DisableGlobalShaderKeyword(const ScriptingStringArg& keyword)
{
    // Disabling also goes through GetOrCreate, so a keyword not seen before gets registered here
    // instead of being refused.
    GetActiveShaderKeywords().Disable(GetOrCreateShaderKeyword(keyword.c_str()));
}

void SetShaderMaximumLOD(Shader& shader, int lod)
{
    if (shader.GetMaximumLOD() != lod)
        shader.SetMaximumLOD(lod);
}

void SetGlobalShaderColor(int nameID, const ColorRGBAf& color)
{
    // Stored as a plain vector in r, g, b, a order; no colour space conversion happens at this
    // point.
    ShaderScript::GetGlobalProperties()->SetVector(nameID, Vector4f(color.r, color.g, color.b, color.a));
}

void SetGlobalShaderTexture(int nameID, const ScriptingObjectArg<Texture>& texture)
{
    ShaderScript::GetGlobalProperties()->SetTexture(nameID, texture);
}

void SetGlobalShaderMatrix(int nameID, const Matrix4x4f& matrix)
{
    // A matrix is stored as an array of 16 floats, in the order GetPtr lays them out.
    ShaderScript::GetGlobalProperties()->SetArray(nameID, 16, matrix.GetPtr());
}

void SetGlobalShaderBuffer(const ScriptingStringArg& name, ScriptingObjectPtr buffer)
{
    ShaderScript::GetGlobalProperties()->SetBuffer(ShaderPropertyToID(name), DeviceBufferID(buffer));
}

void SetMaterialBuffer(Tamso::Material& material, const ScriptingStringArg& name, ScriptingObjectPtr buffer)
{
    material.SetBuffer(ShaderPropertyToID(name), DeviceBufferID(buffer));
}

void SetGlobalShaderTexGenMode(const ScriptingStringArg& name, TexGenMode mode)
{
    // Only an existing texture environment is changed. A name without one in the global sheet is
    // skipped without a message, and none is created for it.
    if (ShaderScript::TexEnv* const texEnv = GlobalTexEnv(name))
        texEnv->SetTexGen(mode);
}

void SetGlobalShaderTextureMatrixName(const ScriptingStringArg& name, const ScriptingStringArg& matrixName)
{
    // Both names are checked before the lookup, so an empty one never becomes a property ID. With
    // both empty, only the propertyName error is logged.
    if (name.length() == 0)
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty propertyName");
        return;
    }
    if (matrixName.length() == 0)
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty matrixName");
        return;
    }
    // The matrix is remembered by its property ID; its values are not read here.
    if (ShaderScript::TexEnv* const texEnv = GlobalTexEnv(name))
        texEnv->SetMatrixName(ShaderPropertyToID(matrixName));
}

void CreateMaterialWithShaderText(const ScriptingObjectArg<Tamso::Material>& wrapper, const ScriptingStringArg& contents)
{
    BindMaterialForScript(wrapper.GetWrapper(), Tamso::Material::CreateMaterialFromShaderText(contents.c_str(), kNoHideFlags));
}

void CreateMaterialWithShader(const ScriptingObjectArg<Tamso::Material>& wrapper, const ScriptingObjectArg<Shader>& shader)
{
    // Resolved before the material is created: a missing shader raises here, leaving no new
    // material without a wrapper.
    Shader& source = shader.GetOrThrow();
    BindMaterialForScript(wrapper.GetWrapper(), Tamso::Material::CreateMaterial(source, kNoHideFlags));
}

void CreateMaterialCopyForScript(const ScriptingObjectArg<Tamso::Material>& wrapper,
                                 const ScriptingObjectArg<Tamso::Material>& source)
{
    // As with the shader above, a missing source raises before anything is allocated or bound.
    const Tamso::Material& original = source.GetOrThrow();
    BindMaterialForScript(wrapper.GetWrapper(), Tamso::Material::CreateMaterialCopy(original, kNoHideFlags));
}

void SetMaterialTextureOffset(Tamso::Material& material, const ScriptingStringArg& name, const Vector2f& offset)
{
    material.SetTextureOffset(ShaderPropertyToID(name), offset);
}

void MaterialTextureOffset(const ScriptingObjectArg<Tamso::Material>& material, const ScriptingStringArg& name,
                           Vector2f& offset)
{
    // The result goes out through the reference parameter. A missing material raises first, so
    // offset keeps its old value then.
    offset = material.GetOrThrow().GetTextureOffset(ShaderPropertyToID(name));
}

void SetMaterialTextureScale(Tamso::Material& material, const ScriptingStringArg& name, const Vector2f& scale)
{
    material.SetTextureScale(ShaderPropertyToID(name), scale);
}

void MaterialTextureScale(const ScriptingObjectArg<Tamso::Material>& material, const ScriptingStringArg& name,
                          Vector2f& scale)
{
    scale = material.GetOrThrow().GetTextureScale(ShaderPropertyToID(name));
}

Matrix4x4f MaterialMatrix(Tamso::Material& material, int nameID)
{
    // Filled entirely by GetMatrix through the raw pointer; no default is set here.
    Matrix4x4f matrix;
    material.GetMatrix(nameID, matrix.GetPtr());
    return matrix;
}

bool SetMaterialPass(Tamso::Material& material, int pass)
{
    const int count = material.GetPassCount();
    // Valid passes run from 0 to count - 1. With count 2, passes 0 and 1 go on, while -1 and 2 are
    // logged and return false.
    if (pass < 0 || pass >= count)
    {
        ErrorString(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                                 pass, material.GetName(), count)
                        .c_str());
        return false;
    }
    // A pass in range may still be turned down here; that returns false without logging, so false
    // alone does not mean a bad index.
    if (!ShouldRenderPass(pass, material))
        return false;
    // True only when SetPass hands back a non-null result.
    return material.SetPass(pass) != nullptr;
}

void CopyMaterialPropertiesForScript(Tamso::Material& material, const ScriptingObjectArg<Tamso::Material>& source)
{
    // Converted to a plain pointer instead of GetOrThrow, so a null source is logged and the
    // destination keeps its properties, with no exception raised.
    Tamso::Material* const from = source;
    if (from == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    material.CopyPropertiesFromMaterial(*from);
}

void SetMaterialShaderKeywords(Tamso::Material& material, const ScriptingStringArrayArg& keywords)
{
    // The strings are rebuilt as EngineString, the type SetShaderKeywords takes, in the array's
    // order and with duplicates kept. An empty array passes an empty list.
    std::vector<EngineString> names;
    names.reserve(keywords.size());
    for (const std::string& keyword : keywords)
        names.emplace_back(keyword.c_str());
    material.SetShaderKeywords(names);
}
