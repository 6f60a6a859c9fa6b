#pragma once

#include <vector>

class ProceduralMaterial;
namespace ProceduralKit
{
struct LinkerHandle;
}

// Links a batch of procedural materials into one blob and one kit handle, shared by every
// material of the batch that succeeds; the others are marked broken.
void LinkSubstances(const std::vector<ProceduralMaterial*>& batch);
// Lays each texture of the material out in its channels and format; false fails the material.
bool ShuffleProceduralTextures(ProceduralKit::LinkerHandle* linker, ProceduralMaterial& material);
