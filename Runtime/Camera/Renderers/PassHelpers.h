#pragma once

#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/TransformType.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

class LightmapSettings;
namespace Tamso
{
class Material;
}

// Helpers the render loops call for every drawn pass.

// Switches the lightmap keywords and, for an index below the entry count whose lightmap exists,
// binds the entry's three maps (the black texture for a missing second or third), the
// scale-offset and, when asked, the matching texture matrix. Returns whether maps were bound;
// an index past the entries (-1 included) or without lightmap selects "LIGHTMAP_OFF" and
// "DIRLIGHTMAP_OFF", as do missing settings. Only the four lightmap keywords change.
bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& scaleOffset, bool setMatrix);

// The object-to-world matrix and its transform type to the device.
void SetupObjectMatrix(const Matrix4x4f& matrix, TransformType transformType);

// The soft-vegetation flag of the current quality level (off without quality settings).
bool GetSoftVegetationEnabled();

// False exactly when the pass of the material's shader (active subshader) needs soft vegetation
// and the quality level has it off.
bool ShouldRenderPass(int passIndex, const Tamso::Material& material);

// The batch routines the batch collectors of the render loops and the shadow code use, one per
// renderer type; the renderer code installs its own (the mesh renderer's with its class). A type
// without a routine draws one object at a time.
void SetRenderLoopBatchRoutines(const BatchRoutines& routines);
const BatchRoutines& GetRenderLoopBatchRoutines();

// Draws a degenerate triangle with every program variant of every normal pass of every loaded
// shader, each pass and each program once per call, and logs the counts and the time.
void WarmupAllShaders();
