/*
 * Makes textures from the service's picture answers, falling back to the player placeholder when
 * there is no picture. KeptPictureAnswer carries an answer from the handler to the later moment
 * when the texture can be made.
 */
#include "Classes/GameServices/GameCenterImages.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Loading/Services/GameCenterService.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureImageLoading.h"
#include "Runtime/Utilities/Log.h"

Texture2D* TextureFromPictureAnswer(const SocialPicture* picture, const SocialError* error)
{
    if (error != nullptr)
    {
        PrintConsole("Failed to download image: %s\n", error->description.c_str());
        if (error->domain == kSocialErrorDomain && error->code == kSocialErrorNoPhoto)
            PrintConsole("The user probably does not have a profile photo set up\n");
        // An error can come together with a picture; the picture is then used and the error only
        // logged.
        if (picture == nullptr)
            return CreateGameCenterPlayerImage();
        PrintConsole("Using cached image\n");
    }
    if (picture == nullptr)
        return CreateGameCenterPlayerImage();
    Texture2D* const texture = static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    // If the image cannot be allocated, the texture is returned as it is, with nothing decoded or
    // uploaded.
    if (!texture->AllocateImage(picture->width, picture->height, kTexFormatARGB32, 0, 1))
        return texture;
    // Made on the main thread (the answers post this work there); the device upload is queued.
    if (DecodeImageIntoTexture(*texture, picture->png.data(), picture->png.size()) && IsGfxDeviceAvailable())
        Texture2D::QueueForUpload(texture);
    return texture;
}

KeptPictureAnswer::KeptPictureAnswer(const SocialPicture* answered, const SocialError* answeredError)
{
    // Copied, because MakeTexture can run after the handler's pointers are gone. A null leaves the
    // optional empty and becomes null again in MakeTexture.
    if (answered != nullptr)
        picture = *answered;
    if (answeredError != nullptr)
        error = *answeredError;
}

Texture2D* KeptPictureAnswer::MakeTexture() const
{
    return TextureFromPictureAnswer(picture ? &*picture : nullptr, error ? &*error : nullptr);
}
