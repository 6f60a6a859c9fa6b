#pragma once

#include "Runtime/Graphics/Image/ImageRef.h"

// Fills the image outside its valid top-left area (at least 1 x 1) by repeating the last
// valid column to the right and the last valid row downwards.
void PadImageByEdgeReplication(const ImageRef& image, int validWidth, int validHeight);
