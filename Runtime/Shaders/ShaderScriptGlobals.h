#pragma once

enum FogMode : int;

namespace ShaderScript
{
class PropertySheet;
class TexEnv;

// Starts the shader layer once: the global property sheet, the six default texture environments,
// the global maximum LOD, and the property registry for the device's programs. Later calls do
// nothing.
void InitShaderScript();
// Releases the global sheet, resets the default environments and clears the name tables; the
// layer is not started again.
void CleanupShaderScript();
// Empties the property name, tag and keyword tables (the engine's clean-up runs it at exit).
void ClearShaderScriptNameTables();

// The player's graphics start-up: the global sheet and the shader layer's globals.
void InitializeShaderScriptGlobals();
// The player's unloading of every object: the grab textures of the frame are forgotten (their
// pool goes with the objects), and so is the pass recorded for immediate drawing.
void ResetShaderScriptState();

// The global property sheet; null before start-up and after clean-up.
PropertySheet* GetGlobalProperties();
// The default texture environment of a dimension (0 to 5; any other value gives 5).
const TexEnv& GetDefaultTexEnv(int dimension);

// The highest LOD a subshader may have to be used; 2147483647 until changed.
int GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLOD(int lod);

// The scene's fog mode (0: no fog), which passes without a fog mode of their own use; the scene's
// render settings write it.
FogMode GetSceneFogMode();
void SetSceneFogMode(FogMode mode);

// Whether passes set their stencil state (on until a render loop turns it off for a while).
bool IsStencilStateEnabled();
void SetStencilStateEnabled(bool enabled);
}
