#pragma once

// Fills the drawing part of primitive creation: the mesh filter's mesh, the default diffuse
// material and the renderer's material slot. The other operations are left as they are.
void InstallPrimitiveRenderingServices();
