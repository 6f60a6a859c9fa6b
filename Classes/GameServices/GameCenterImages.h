#pragma once

#include <optional>

#include "Platform/Social/SocialError.h"
#include "Platform/Social/SocialServiceDef.h"

class Texture2D;

// The texture of a photo or image answer of the social service. With an error it prints
// "Failed to download image: %s\n" (and, for a missing photo, that the user probably has none)
// and gives a new 76 x 76 placeholder; with a picture a new ARGB32 texture of its point size that
// the PNG file is loaded into. Null only when no texture can be made.
Texture2D* TextureFromPictureAnswer(const SocialPicture* picture, const SocialError* error);

// A picture answer copied out of the service's handler, for the work the main thread does with
// it later.
struct KeptPictureAnswer
{
    KeptPictureAnswer(const SocialPicture* answered, const SocialError* answeredError);
    // TextureFromPictureAnswer of the kept picture and error.
    Texture2D* MakeTexture() const;

    std::optional<SocialPicture> picture;
    std::optional<SocialError> error;
};
