#pragma once

#include "Runtime/Math/Rect.h"

class Texture2D;

// Packs the textures (null entries allowed) into the atlas under the maximum size (and the
// device's) and writes, for every input, its normalised rectangle in the atlas: null inputs get
// (0, 0, 0, 0), repeated textures the same rectangle. With apply the atlas rebuilds its mip maps
// (uncompressed formats) and is uploaded; makeNoLongerReadable then drops script access. False
// when the sources do not fit even after shrinking.
bool PackTextures(Texture2D& atlas, int maxAtlasSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
                  bool apply, bool makeNoLongerReadable);

// The packing of distinct textures: the atlas is re-initialised (DXT1, DXT5 or ARGB32, with mip
// maps when the sources have them, plus the extra init flags) and filled.
bool PackTexturesIntoAtlas(Texture2D& atlas, int maximum, int count, Texture2D* const* textures, Rectf* rects,
                           int padding, int extraInitFlags);
