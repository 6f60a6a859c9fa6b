/*
 * Paints the movie's present frame into the framebuffer on each Draw: background colour first,
 * picture on top. MovieFrameReader picks the frame for the player's time, CMVideoSampling puts it
 * into a GL texture, and m_Texture wraps that GL name so that the device can draw with it. The
 * texture outlives the call, so an unchanged frame is drawn again without another upload.
 */
#include "Classes/Movies/FullScreenMovieDrawing.h"

#include <cmath>
#include <memory>

#include "Platform/Display/View.h"
#include "Platform/Media/MoviePlayerController.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// A rectangle of the host's points as a GL viewport of the framebuffer, whose row 0 is at the
// bottom: the whole pixels its edges round to.
void PixelViewport(const Rectf& points, float scaleX, float scaleY, int height, int viewport[4])
{
    // Edges are rounded, not sizes, so rectangles that share an edge in points share it in pixels.
    // With y 10, height 20, scale 2 and a framebuffer 100 high, top is 20 and bottom 60, so the
    // viewport starts at 100 - 60 = 40 and is 40 high.
    const int left = static_cast<int>(std::floor(points.x * scaleX + 0.5f));
    const int right = static_cast<int>(std::floor((points.x + points.width) * scaleX + 0.5f));
    const int top = static_cast<int>(std::floor(points.y * scaleY + 0.5f));
    const int bottom = static_cast<int>(std::floor((points.y + points.height) * scaleY + 0.5f));
    viewport[0] = left;
    viewport[1] = height - bottom;
    viewport[2] = right - left;
    viewport[3] = bottom - top;
}
}

FullScreenMovieDrawing::FullScreenMovieDrawing(MoviePlayerController& player) : m_Player(player)
{
    CMVideoSampling_Initialize(&m_Sampling);
}

FullScreenMovieDrawing::~FullScreenMovieDrawing()
{
    CMVideoSampling_Uninitialize(&m_Sampling);
    if (m_Texture != nullptr)
    {
        // The map entry goes even when no device is left; only freeing the ID needs one.
        TextureIdMap::Erase(m_Texture->textureID);
        if (IsGfxDeviceAvailable())
            GetGfxDevice().FreeTextureID(m_Texture->textureID);
        TAMSO_DELETE(m_Texture, kMemDefault);
    }
}

void FullScreenMovieDrawing::Draw(const View& host, int width, int height)
{
    if (!IsGfxDeviceAvailable() || width <= 0 || height <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(0, 0, width, height);
    const ColorRGBAf& background = m_Player.BackgroundView().GetBackgroundColor();
    // Blends the colour over black by hand: (1, 0.5, 0) at alpha 0.5 clears to (0.5, 0.25, 0),
    // fully opaque.
    const float color[4] = {background.r * background.a, background.g * background.a, background.b * background.a, 1.0f};
    device.Clear(kGfxClearColor, color, 1.0f, 0);

    const MoviePlayer* const moviePlayer = m_Player.Player();
    // The clear is already done, so the window shows the plain background until the player has an
    // item.
    if (moviePlayer == nullptr || moviePlayer->CurrentItem() == nullptr)
        return;
    if (m_Frames == nullptr)
        m_Frames = std::make_unique<MovieFrameReader>(moviePlayer->CurrentItem()->Asset());
    bool changed = false;
    const SampleBuffer* const frame = m_Frames->FrameAt(moviePlayer->CurrentTime(), changed);
    if (frame == nullptr || frame->image == nullptr)
        return;
    // The second test tries an unchanged frame again while no upload has yet succeeded.
    if (changed || m_Texture == nullptr)
    {
        const int frameWidth = frame->image->Width();
        const int frameHeight = frame->image->Height();
        const GLuint name = CMVideoSampling_SampleBuffer(&m_Sampling, *frame, frameWidth, frameHeight);
        // The upload bound the texture behind the device's back.
        device.InvalidateState();
        if (name == 0)
            return;
        if (m_Texture == nullptr)
            m_Texture = CreateLowerResBlitTexture(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemDefault);
        // The sampler may return another GL name for each new frame, so the wrapper is bound anew
        // every time.
        BindExternalTexture(*m_Texture, name, frameWidth, frameHeight);
    }
    const Rectf& hostBounds = host.GetBounds();
    // These sizes are the divisors of the scale from points to pixels: 400 points over 800 pixels
    // give 2.
    if (hostBounds.width <= 0.0f || hostBounds.height <= 0.0f)
        return;
    // The picture view lies in the background view, which lies over the host.
    const Rectf& backgroundFrame = m_Player.BackgroundView().GetFrame();
    Rectf picture = m_Player.PictureView().GetFrame();
    picture.x += backgroundFrame.x;
    picture.y += backgroundFrame.y;
    int viewport[4];
    PixelViewport(picture, static_cast<float>(width) / hostBounds.width, static_cast<float>(height) / hostBounds.height,
                  height, viewport);
    // The frame's first row is its top one.
    DrawTextureInViewport(*m_Texture, viewport, true);
    device.InvalidateState();
}
