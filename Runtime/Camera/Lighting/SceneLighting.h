#pragma once

// Installs the light selection of camera culls: the active lights of the view from the light
// manager's lights, and the lights of each visible node among them.
void InstallSceneLighting();
