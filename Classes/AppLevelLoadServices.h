#pragma once

// Gives the level loader what the application layer and the graphics side provide: the
// on-screen keyboard's hide, the graphics device's state reset and the level's lightmap
// settings. The renderers' lightmap indices and the texture upload queue keep their built-in
// entries: no such subsystem exists here.
void InstallApplicationLevelLoadServices();
