// The split of the view into shadow cascades, and the size of a light's shadow map: by the
// light's type and screen size, within the video memory left.
#include "Runtime/Camera/Shadows/Shadows.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
// Values of 1 or less give 1. The bound at 1 << 30 stops the shift before it reaches the sign bit.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}
}

// Both arrays need count + 1 entries, and count must be 1, 2 or 4, since the inner fractions are
// written just for those.
void CalculateShadowSplitDistances(float nearPlane, float farPlane, int count, float* outDistances, float* outFractions)
{
    outDistances[0] = nearPlane;
    outDistances[count] = farPlane;
    outFractions[0] = 0.0f;
    outFractions[count] = 1.0f;
    if (count == 4)
    {
        // Each slice is twice as deep as the one before: from 0 to 150 the splits fall at 10, 30
        // and 70.
        outFractions[1] = 1.0f / 15.0f;
        outFractions[2] = 3.0f / 15.0f;
        outFractions[3] = 7.0f / 15.0f;
    }
    else if (count == 2)
        outFractions[1] = 1.0f / 3.0f;
    for (int i = 1; i < count; ++i)
        outDistances[i] = nearPlane + (farPlane - nearPlane) * outFractions[i];
}

// The shift comes before the cap, so a lower resolution may change nothing: a 1920-wide screen
// gives 7296, rounded to 8192, and with plenty of memory and a 4096 texture limit shifts 0 and 1
// both end at 4096.
int CalculateShadowMapSize(const ShadowMapSizeInput& input)
{
    const bool plenty = input.videoMemoryMB >= 480.0f;
    const float screenMax = std::max(input.lightWidth * input.screenWidth, input.lightHeight * input.screenHeight);
    switch (input.lightType)
    {
    case kLightSpot:
    {
        const int size = NextPowerOfTwo(static_cast<int>(2.0f * screenMax)) >> input.resolutionShift;
        const int cap = std::min(plenty ? 2048 : 1024, input.maxTextureSize);
        return size < 16 ? 16 : std::min(size, cap);
    }
    case kLightDirectional:
    {
        const int screen = static_cast<int>(std::max(input.screenWidth, input.screenHeight));
        const int size = NextPowerOfTwo(static_cast<int>(static_cast<float>(screen) * 3.8f)) >> input.resolutionShift;
        const int cap = std::min(plenty ? 4096 : 2048, input.maxTextureSize);
        return size < 32 ? 32 : std::min(size, cap);
    }
    case kLightPoint:
    {
        const int size = NextPowerOfTwo(static_cast<int>(screenMax)) >> input.resolutionShift;
        const int cap = std::min(plenty ? 1024 : 512, input.maxCubeMapSize);
        return size < 16 ? 16 : std::min(size, cap);
    }
    default:
        return 128;
    }
}

bool FitShadowMapInBudget(int& width, int& height, int format, bool cube, float videoMemoryMB, int64_t usedBytes)
{
    // A device that cannot tell its video memory sets no budget (0 would refuse every map).
    if (videoMemoryMB <= 0.0f)
        return width >= 5 && height >= 5;
    const int freeKB = static_cast<int>(videoMemoryMB * 1024.0f) - static_cast<int>(usedBytes / 1024);
    // A map may take 30% of what is free: 512 MB with 112 MB used leaves 409600 KB, so the budget
    // is 122880 KB.
    const int budgetKB = static_cast<int>(static_cast<float>(freeKB) * 0.3f);
    const RenderTextureDimension dimension = cube ? kRTDimensionCube : kRTDimension2D;
    // Captures width and height by reference, so each loop test measures the halved size.
    const auto bytes = [&] {
        return RenderTexture::EstimateMemorySize({.width = width,
                                                  .height = height,
                                                  .depthFormat = kDepthFormat16,
                                                  .colorFormat = static_cast<RenderTextureFormat>(format),
                                                  .dimension = dimension});
    };
    while (bytes() / 1024 >= budgetKB)
    {
        // Tested before halving: a side below 10 drops to 4 or less, so leaving through this break
        // makes the function return false. A budget of zero or less ends here too.
        const bool small = width < 10 || height < 10;
        width /= 2;
        height /= 2;
        if (small)
            break;
    }
    return width >= 5 && height >= 5;
}
