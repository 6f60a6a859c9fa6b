#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/BatchRenderer.h"

enum ParticleSortMode : int;
class Matrix4x4f;
class ParticleArrays;
class ParticleSystem;
class ParticleSystemRenderer;
struct ParticleQuadVertex;
struct ParticleRenderData;

// The draw of particle renderers: the particles gathered (merged with the renderer-less child
// systems into world space when there are any), sorted, given their render data and drawn as
// quads or meshes in dynamic-buffer chunks. Main thread, with the particle jobs finished.

// Sorts particles in place by the mode (1 view depth through the 3x3 part of matrix, farthest
// first; 2 youngest first; 3 oldest first; anything else keeps the order); with renderData the
// render data is permuted along. Keys of up to 248 particles live on the stack.
void SortParticles(const Matrix4x4f& matrix, ParticleArrays& particles, ParticleSortMode sortMode, ParticleRenderData* renderData);

// One renderer's draw of total particles with the current camera. With output the quads go
// there (the caller draws them); without, the draw takes its own chunks of at most 5333.
void DrawParticles(ParticleSystem& system, const ParticleSystemRenderer& renderer, const ChannelAssigns& channels,
                   ParticleQuadVertex* output, size_t total);

// The batch routine of particle renderers.
void RenderParticleBatch(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);
