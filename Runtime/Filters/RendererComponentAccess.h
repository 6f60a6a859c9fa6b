#pragma once

// Registers the renderer classes' operations for the code below them (primitive creation, text
// meshes): mesh filter and mesh renderer meshes, the default diffuse material, material slots.
// Called by the renderer classes' class initialization.
void RegisterRendererComponents();
void UnregisterRendererComponents();
