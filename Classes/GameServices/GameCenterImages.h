#pragma once

#include "Platform/Social/SocialServiceDef.h"

class Texture2D;

// The texture of a photo or image answer of the social service. With an error it prints
// "Failed to download image: %s\n" (and, for a missing photo, that the user probably has none)
// and gives a new 76 x 76 placeholder; with a picture a new ARGB32 texture of its point size that
// the PNG file is loaded into. Null only when no texture can be made.
Texture2D* TextureFromPictureAnswer(const SocialPicture* picture, const SocialError* error);
