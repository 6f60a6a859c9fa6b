#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Copies the 4 x 4 blocks of a compressed image into the top-left of a larger one; with
// clearRest the destination blocks outside the copied ones become zero.
void CopyCompressedBlocks(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, bool clearRest);

// Turns DXT1 blocks into DXT5 blocks with a fully opaque alpha block; destination rows are
// ceil(destinationWidth / 4) blocks apart.
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                            int destinationWidth);
