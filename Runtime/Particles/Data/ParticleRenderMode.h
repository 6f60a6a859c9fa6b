#pragma once

// How a particle renderer draws each particle; stored as int.
enum ParticleRenderMode : int
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretched = 1,
    kParticleRenderHorizontal = 2,
    kParticleRenderVertical = 3,
    kParticleRenderMesh = 4
};

// In which order the particles are drawn; stored as int, and any other number leaves them unsorted.
enum ParticleSortMode : int
{
    kParticleSortNone = 0,
    kParticleSortByDepth = 1,       // farthest first
    kParticleSortOldestLast = 2,    // youngest first
    kParticleSortYoungestLast = 3   // oldest first
};
