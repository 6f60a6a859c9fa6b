#pragma once

struct CullResults;

// The light selection of camera culls, among the light manager's lights.

// Fills the results' active lights and shadow-light list from the scene-culling parameters and
// the current camera.
void CullSceneActiveLights(CullResults& results);
// Appends the lights of visible node nodeIndex among the active lights to the results.
void CullScenePerObjectLights(CullResults& results, int nodeIndex, bool lightmapped);
