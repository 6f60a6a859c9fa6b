#pragma once

#include "Runtime/GfxDevice/VBO.h"

class Mesh;

// Submesh draws from a mesh's device buffer. An index at or past the submesh count draws the
// last submesh; a mesh without submeshes, or without indices (no device buffer), draws nothing.

// Draws from the given buffer, which holds the mesh's data.
void DrawVBOSubmesh(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subsetIndex);
// Draws from the mesh's shared buffer, brought up to date for the pass's source channels.
void DrawMeshSubmesh(const ChannelAssigns& channels, Mesh& mesh, int subsetIndex);
// The submesh a subset index draws: clamped to the last one; -1 without submeshes.
int ClampSubsetIndex(const Mesh& mesh, int subsetIndex);
