#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"

class Texture;

// The bodies of the shader and material internal calls that are more than a forward.

// The ID of the name, -1 for null.
int ShaderPropertyToID(const ScriptingStringArg& name);
Shader* FindBuiltinShader(const ScriptingStringArg& name);
void EnableGlobalShaderKeyword(const ScriptingStringArg& keyword);
void DisableGlobalShaderKeyword(const ScriptingStringArg& keyword);
// Only a changed value reaches the shader.
void SetShaderMaximumLOD(Shader& shader, int lod);
void SetGlobalShaderColor(int nameID, const ColorRGBAf& color);
void SetGlobalShaderTexture(int nameID, const ScriptingObjectArg<Texture>& texture);
void SetGlobalShaderMatrix(int nameID, const Matrix4x4f& matrix);
// A compute buffer's device buffer ID under the name: 0 for a null buffer or one released.
void SetGlobalShaderBuffer(const ScriptingStringArg& name, ScriptingObjectPtr buffer);
void SetMaterialBuffer(Tamso::Material& material, const ScriptingStringArg& name, ScriptingObjectPtr buffer);
void SetGlobalShaderTexGenMode(const ScriptingStringArg& name, TexGenMode mode);
// Logs "SetGlobalTextureMatrixName: Invalid empty propertyName" (or "... matrixName") for an empty
// name.
void SetGlobalShaderTextureMatrixName(const ScriptingStringArg& name, const ScriptingStringArg& matrixName);

void CreateMaterialWithShaderText(const ScriptingObjectArg<Tamso::Material>& wrapper, const ScriptingStringArg& contents);
void CreateMaterialWithShader(const ScriptingObjectArg<Tamso::Material>& wrapper, const ScriptingObjectArg<Shader>& shader);
void CreateMaterialCopyForScript(const ScriptingObjectArg<Tamso::Material>& wrapper,
                                 const ScriptingObjectArg<Tamso::Material>& source);
void SetMaterialTextureOffset(Tamso::Material& material, const ScriptingStringArg& name, const Vector2f& offset);
void MaterialTextureOffset(const ScriptingObjectArg<Tamso::Material>& material, const ScriptingStringArg& name,
                           Vector2f& offset);
void SetMaterialTextureScale(Tamso::Material& material, const ScriptingStringArg& name, const Vector2f& scale);
void MaterialTextureScale(const ScriptingObjectArg<Tamso::Material>& material, const ScriptingStringArg& name,
                          Vector2f& scale);
Matrix4x4f MaterialMatrix(Tamso::Material& material, int nameID);
// Logs "Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes." for
// a pass outside the active subshader's.
bool SetMaterialPass(Tamso::Material& material, int pass);
void CopyMaterialPropertiesForScript(Tamso::Material& material, const ScriptingObjectArg<Tamso::Material>& source);
void SetMaterialShaderKeywords(Tamso::Material& material, const ScriptingStringArrayArg& keywords);
