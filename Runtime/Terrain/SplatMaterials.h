#pragma once

#include "Runtime/Serialize/Files/PPtr.h"

class Shader;
class TerrainData;
namespace Tamso
{
class Material;
}

// The materials one terrain renderer draws its patches with: one splat material a pass of four
// splats (the first pass's shader, then the add pass's), each blending its splat textures under
// one alphamap texture, and the base-map material of distant patches. The shaders come from the
// terrain's material template when it has one, else by name. The materials belong to this object.
class SplatMaterials
{
public:
    // The most passes: 128 splats.
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterials(PPtr<TerrainData> terrainData);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    // Forgets the shaders and the template and destroys every material.
    void Cleanup();
    // Takes the shaders from the template (null: by name); a new template drops every material.
    // Missing shaders become "Diffuse" with an error.
    void LoadSplatShaders(Tamso::Material* materialTemplate);
    // The base-map material, showing the splat database's base map.
    Tamso::Material* GetSplatBaseMaterial(Tamso::Material* materialTemplate);
    // The pass materials, passes 0 .. passCount - 1 set up for drawing: at least one pass, at most
    // kMaxPasses (splats beyond 128 are not drawn).
    Tamso::Material* const* GetMaterials(Tamso::Material* materialTemplate, int& passCount);
    // Channel 0..3 of the material: the splat's texture, tiling and normal map, or none past the
    // splats.
    void SetSplatTextures(Tamso::Material& material, int channel, int splatIndex, bool withNormalMaps);

private:
    PPtr<TerrainData> m_TerrainData;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_SplatShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Tamso::Material* m_AllocatedMaterials[kMaxPasses] = {};
    Tamso::Material* m_BaseMapMaterial = nullptr;
    Tamso::Material* m_CurrentTemplateMaterial = nullptr;
};
