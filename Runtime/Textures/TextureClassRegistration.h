#pragma once

// Supplies the implementations of Texture, Texture2D, Cubemap, LightmapSettings and
// LightProbeGroup to the class list; call before the engine's class registration.
void RegisterTextureAndLightmapClasses();
