/*
 * Copies the frame buffer into pooled textures for passes that sample what is already drawn, and
 * publishes them as global shader properties. A grab asks the services for the camera and a
 * texture, then sets texture, matrix and texgen mode on the global sheet. The textures stay in
 * file-level state between passes until ReleaseGrabTextures hands them back; ResetGrabTextures
 * just forgets them.
 */
#include "Runtime/Shaders/GrabPass.h"

#include <cmath>
#include <utility>

#include "Runtime/Math/PixelCoordinate.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<ShaderScript::GrabPassServices> Seams::Slot<ShaderScript::GrabPassServices>{"GrabPassServices", SeamNeed::kRequired};

namespace ShaderScript
{
namespace
{
// Fixed-function stages sample a grab texture by the projected eye position.
const TexGenMode kGrabTexGenMode = kTexGenEyeLinear;

// A picture taken under a name, kept so that a later pass of that name finds it.
struct NamedGrab
{
    int name;
    Texture* texture;
};

const SeamListing s_ServicesListing{Seams::Slot<ShaderScript::GrabPassServices>};
Texture* s_UnnamedGrab = nullptr;
dynamic_array<NamedGrab> s_NamedGrabs(kMemShader);

int UnnamedGrabTextureName()
{
    FastPropertyName name;
    name.Init("_GrabTexture");
    return name.index;
}

// The camera's pixel rectangle comes from a script's rectangle: it may hold NaN or values past
// the int range.
int RoundToInt(float value)
{
    // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
    return PixelCoordinate(std::floor(value + 0.5f));
}

Texture* FindNamedGrab(int name)
{
    for (const NamedGrab& grab : s_NamedGrabs)
    {
        if (grab.name == name && grab.texture != nullptr)
            return grab.texture;
    }
    return nullptr;
}

// Clip space to texture space: x, y and z from [-1, 1] to [0, 1]; GL textures start at the
// bottom row, as clip space does, so y is not flipped.
Matrix4x4f ScreenSpaceTextureMatrix(const Matrix4x4f& projection)
{
    // A point is projected, then halved, then shifted: -1 becomes -0.5 and then 0, while 1 becomes
    // 0.5 and then 1.
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0.5f, 0.5f, 0.5f));
    matrix.Scale(Vector3f(0.5f, 0.5f, 0.5f));
    matrix.MultiplyInPlace(projection);
    return matrix;
}

void Publish(int name, Texture* texture, const GrabCamera& camera)
{
    PropertySheet* const global = GetGlobalProperties();
    if (global == nullptr)
        return;
    global->SetTexture(name, texture);
    TexEnv* const texEnv = global->GetTexEnv(name);
    if (texEnv == nullptr)
        return;
    // Set on every publication, so a reused named texture also gets the matrix of the camera
    // passed in now.
    texEnv->SetMatrix(ScreenSpaceTextureMatrix(camera.projection).GetPtr());
    texEnv->SetTexGen(kGrabTexGenMode);
}
}

void ApplyGrabPass(int grabTextureName)
{
    GrabPassServices* const services = Seams::Get<ShaderScript::GrabPassServices>();
    GrabCamera camera;
    if (services == nullptr || !services->GetCurrentCamera(camera))
        return;
    int width = 0;
    int height = 0;
    // The texture is as large as the active render texture, or as the camera's rectangle when
    // drawing to the screen. The area copied is the camera's rectangle in both cases.
    if (!services->GetActiveRenderTextureSize(width, height))
    {
        width = RoundToInt(camera.pixelWidth);
        height = RoundToInt(camera.pixelHeight);
    }
    const int format = camera.hdr ? kGrabTextureFormatHDR : kGrabTextureFormat;
    const int x = RoundToInt(camera.pixelX);
    const int y = RoundToInt(camera.pixelY);
    const int grabWidth = RoundToInt(camera.pixelWidth);
    const int grabHeight = RoundToInt(camera.pixelHeight);

    Texture* texture = nullptr;
    int name = grabTextureName;
    if (grabTextureName == -1)
    {
        name = UnnamedGrabTextureName();
        // Handed back before the next request, so at most one unnamed texture is held.
        if (s_UnnamedGrab != nullptr)
            services->ReleaseTemporaryTexture(s_UnnamedGrab);
        s_UnnamedGrab = services->GetTemporaryTexture(width, height, format);
        texture = s_UnnamedGrab;
        if (texture != nullptr)
            services->GrabPixels(texture, x, y, grabWidth, grabHeight);
    }
    else
    {
        texture = FindNamedGrab(grabTextureName);
        if (texture == nullptr)
        {
            texture = services->GetTemporaryTexture(width, height, format);
            // A failed request is not recorded, so the next pass of this name tries again.
            if (texture != nullptr)
            {
                s_NamedGrabs.push_back(NamedGrab{grabTextureName, texture});
                services->GrabPixels(texture, x, y, grabWidth, grabHeight);
            }
        }
    }
    if (texture != nullptr)
        Publish(name, texture, camera);
}

void ReleaseGrabTextures()
{
    if (GrabPassServices* const services = Seams::Get<ShaderScript::GrabPassServices>())
    {
        for (const NamedGrab& grab : s_NamedGrabs)
            services->ReleaseTemporaryTexture(grab.texture);
        if (s_UnnamedGrab != nullptr)
            services->ReleaseTemporaryTexture(s_UnnamedGrab);
    }
    // Forgotten even without services, so a later frame does not find an old picture.
    s_NamedGrabs.clear();
    s_UnnamedGrab = nullptr;
}

void ResetGrabTextures()
{
    s_NamedGrabs.clear();
    s_UnnamedGrab = nullptr;
}
}
