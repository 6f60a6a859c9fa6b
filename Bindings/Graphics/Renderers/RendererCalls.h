#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Renderer;
class Transform;
namespace Tamso
{
class Material;
}

// The bodies of the renderer internal calls that are more than a forward.

// Slot 0 takes the material (none for null); an empty list grows to one slot, a longer one keeps
// its length.
void SetRendererSharedMaterial(Renderer& renderer, const ScriptingObjectArg<Tamso::Material>& material);
ScriptingArrayPtr RendererSharedMaterials(const Renderer& renderer);
// Every slot's per-renderer copy, made on first use.
ScriptingArrayPtr RendererInstantiatedMaterials(Renderer& renderer);
// A null array raises NullReferenceException "material array is null" and keeps the list; else
// the list takes the array's length, slot i element i (none for a null or destroyed element).
void SetRendererSharedMaterials(Renderer& renderer, const ScriptingObjectArrayArg<Tamso::Material>& materials);
// The list grows to hold the material index first.
void SetRendererSubsetIndex(Renderer& renderer, int materialIndex, int subsetIndex);
// The world box of the game object's renderer when it is enabled and its game object active,
// else the local box of its mesh filter's mesh, else the zero box.
AABB RendererBounds(Renderer& renderer);
// A null block, or one without its sheet, removes the renderer's block.
void SetRendererPropertyBlock(Renderer& renderer, ScriptingObjectPtr block);
// A null destination, or one without its sheet, raises NullReferenceException "dest property
// block is null"; else it gets a copy of the renderer's block, or is emptied without one.
void GetRendererPropertyBlock(const Renderer& renderer, ScriptingObjectPtr destination);
// Draws the submesh with the pass a material's SetPass made active; without one (or once that
// pass's shader is destroyed) logs "Render requires material.SetPass before!" and draws nothing. The device's view and world matrices are kept.
void RenderRendererNow(Renderer& renderer, int subsetIndex);
