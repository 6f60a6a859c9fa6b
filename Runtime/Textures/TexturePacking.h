#pragma once

#include "Runtime/Math/Rect.h"

class Texture2D;

// The textures a packing puts into an atlas, where their rectangles go and what is done with the
// atlas after.
struct TexturePackDesc
{
    Texture2D* const* textures = nullptr;  // count of them; null entries allowed
    Rectf* rects = nullptr;                // count of them, written
    int count = 0;
    int maxAtlasSize = 2048;               // pixels, the atlas's largest side; the device's largest holds too
    int padding = 0;                       // pixels between the packed textures
    bool apply = false;                    // rebuild the atlas's mip maps and upload it
    bool makeNoLongerReadable = false;     // after applying, drop the scripts' access to the pixels
};

// Packs the textures into the atlas and writes, for every input, its normalised rectangle in the
// atlas: null inputs get (0, 0, 0, 0), repeated textures the same rectangle. Mip maps are rebuilt
// for uncompressed formats only. False when the sources do not fit even after shrinking.
bool PackTextures(Texture2D& atlas, const TexturePackDesc& desc);

// The packing of distinct textures: the atlas is re-initialised (DXT1, DXT5 or ARGB32, with mip
// maps when the sources have them, plus the extra init flags) and filled, no larger than the
// description's largest side; its apply flags are not read.
bool PackTexturesIntoAtlas(Texture2D& atlas, const TexturePackDesc& desc, int extraInitFlags);
