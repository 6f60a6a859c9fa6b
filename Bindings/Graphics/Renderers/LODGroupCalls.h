#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class LODGroup;

// The bodies of the LOD group and gradient internal calls that are more than a forward.

// The managed LOD record as native code reads it in place: the screen-relative height, then the
// reference of its renderer array.
struct ScriptingLOD
{
    float screenRelativeHeight = 0.0f;
    ScriptingArrayPtr renderers = nullptr;
};

// At most 8 levels (more warn "SetLODs: Attempting to set more then the maximum number of LODS
// (8) clamping"), heights clamped to 0..1 and strictly falling, else the error "SetLODs:
// Attempting to set LOD where the screen relative size is greater then or equal to a higher
// detail LOD level." keeps the old levels. The bounds follow the new levels.
void SetLODsForScripts(LODGroup& group, const ScriptingArrayArg<ScriptingLOD>& lods);

// A gradient's managed object holds its native gradient in its first field; a call on one without
// it raises the empty NullReferenceException.
void InitGradientForScripts(ScriptingObjectPtr gradient);
// Frees the native gradient once; later calls, and the finalizer after it, find none.
void CleanupGradientForScripts(ScriptingObjectPtr gradient);
// The time clamped to 0..1.
ColorRGBAf EvaluateGradientForScripts(ScriptingObjectPtr gradient, float time);
ScriptingArrayPtr GradientColorKeysForScripts(ScriptingObjectPtr gradient);
ScriptingArrayPtr GradientAlphaKeysForScripts(ScriptingObjectPtr gradient);
// A null array logs "SetKeys: Invalid input ColorKey array" (AlphaKey for alpha keys), more than
// 8 keys "Max number of color keys is 8 (given N)" (alpha for alpha keys); either changes nothing.
void SetGradientColorKeysForScripts(ScriptingObjectPtr gradient, ScriptingArrayPtr keys);
void SetGradientAlphaKeysForScripts(ScriptingObjectPtr gradient, ScriptingArrayPtr keys);
void SetGradientKeysForScripts(ScriptingObjectPtr gradient, ScriptingArrayPtr colorKeys, ScriptingArrayPtr alphaKeys);
