#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Settings/ColorSpace.h"

enum LightmapsMode : int;

class LightProbes;
class Renderer;
namespace Tamso
{
class Material;
}

// The bodies of the render-settings, lightmap-settings and light-probe internal calls that are
// more than a forward. The lightmap calls read no settings and change nothing while the level has
// none.

Tamso::Material* RenderSettingsSkyboxForScripts();

// One new LightmapData per lightmap, holding the wrappers of its map and its indirect map.
ScriptingArrayPtr LightmapsForScripts();
// A null element raises NullReferenceException "(null)" before anything changes; a null array
// leaves no lightmaps. A texture that is not a Texture2D becomes none.
void SetLightmapsForScripts(ScriptingArrayPtr lightmaps);
LightmapsMode LightmapsModeForScripts();
void SetLightmapsModeForScripts(LightmapsMode mode);
ColorSpace BakedColorSpaceForScripts();
LightProbes* LightmapLightProbesForScripts();
void SetLightmapLightProbesForScripts(LightProbes* probes);

// The array must hold 27 floats, else ArgumentException "Coefficients array must have 9*3
// elements" before the probes are resolved; the 27 coefficients at the position are written
// into it (zeros without cells).
void InterpolatedLightProbeForScripts(ScriptingObjectPtr probes, const Vector3f& position,
                                      Renderer* renderer, const ScriptingArrayArg<float>& coefficients);
ScriptingArrayPtr LightProbePositionsForScripts(const LightProbes& probes);
ScriptingArrayPtr LightProbeCoefficientsForScripts(const LightProbes& probes);
// The array must hold probe count × 27 floats (null holds none), else ArgumentException
// "Coefficients array must have probeCount*9*3 elements".
void SetLightProbeCoefficientsForScripts(LightProbes& probes, const ScriptingArrayArg<float>& coefficients);
