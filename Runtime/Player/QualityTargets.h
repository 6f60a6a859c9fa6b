#pragma once

// The systems the quality settings push a level into: the textures' anisotropic filtering and
// master limit, the LOD group manager's bias and maximum level, and the screen manager's
// resolution requests. Installed with the engine and removed at its clean-up.
namespace PlayerQualityTargets
{
void Install();
void Remove();
}
