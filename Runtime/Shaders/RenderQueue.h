#pragma once

// Render queue names as shader tags give them: "Background" 1000, "Geometry" 2000, "AlphaTest"
// 2450, "Transparent" 3000, "Overlay" 4000, in any letter case, optionally followed by a signed
// decimal offset ("Geometry+1" is 2001, "Transparent-100" 2900; text after the number is ignored).
// False, with the queue unchanged, for anything else.
bool ParseRenderQueue(const char* name, int& queue);
