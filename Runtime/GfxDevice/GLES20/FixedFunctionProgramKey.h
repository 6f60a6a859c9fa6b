#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"

// The fixed-function state a generated GLSL program emulates. A plain record; the caches
// compare it field by field, never by its bytes. Units 0..7, light slots 0..3.
struct FixedFunctionProgramKey
{
    enum
    {
        kMaxLights = 4
    };

    // The reset values: no units, no lights, no fog, no alpha test, specular on.
    void Reset();

    // Bit 2i of texMatrixBits: the unit's texture matrix is used.
    bool MatrixNeeded(int unit) const { return (texMatrixBits >> (2 * unit)) & 1u; }
    // Bit 2i+1: the unit's coordinates are divided by their w.
    bool Projective(int unit) const { return (texMatrixBits >> (2 * unit + 1)) & 1u; }
    // The 4-bit type of light k: 0 spot, 1 directional, 2 point.
    int LightType(int light) const { return static_cast<int>((lightTypes >> (4 * light)) & 0xFu); }
    // Lighting with a light that is not directional, or a unit with reflection generation.
    bool NeedsEyePosition() const;

    int32_t texColorCombiner[kMaxSupportedTextureUnits];
    int32_t texAlphaCombiner[kMaxSupportedTextureUnits];
    bool texCube[kMaxSupportedTextureUnits];
    int32_t texGen[kMaxSupportedTextureUnits];  // 2 object space (divided per fragment), 4 reflection
    int32_t texUnitCount;
    uint32_t lightTypes;     // 4 bits per light
    uint32_t texMatrixBits;  // 2 bits per unit
    int8_t lightCount;       // 0 when lighting is off
    int8_t fogMode;          // 0 none, 1 linear, 2 exponential, 3 exponential squared
    int8_t alphaTest;        // 0 none, 1 never, 2 less .. 7 greater-or-equal, 8 always
    bool lightingEnabled;
    bool specularEnabled;
    bool onlyDirectionalLights;
    bool pointSize;                   // the draw uses points
    bool constantColor;               // no vertex colours: "_glesFFColor" instead
    bool colorMaterialAmbientDiffuse; // vertex colour replaces ambient and diffuse
    bool colorMaterialEmission;       // vertex colour replaces emission
};
