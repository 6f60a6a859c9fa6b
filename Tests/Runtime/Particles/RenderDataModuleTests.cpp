#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleRandom.h"

// The colour and size modules pick one loop per call by the state of their gradient or curve;
// every loop gives what the general evaluation gives at each particle's input and random value.
namespace
{
constexpr size_t kRenderedCount = 64;

// Particles of many seeds from birth to the end of their life of 2 s, each faster than the last
// (up to 6.3 units a second along y).
void FillRenderedParticles(ParticleArrays& particles)
{
    particles.resize(kRenderedCount);
    for (size_t i = 0; i < kRenderedCount; ++i)
    {
        particles.seed[i] = static_cast<uint32_t>(i) * 2654435761u + 7u;
        particles.startLifetime[i] = 2.0f;
        particles.lifetime[i] = 2.0f - 2.0f * static_cast<float>(i) / static_cast<float>(kRenderedCount - 1);
        particles.velocity[i] = Vector3f(0.0f, 0.1f * static_cast<float>(i), 0.0f);
        particles.moduleVelocity[i] = Vector3f::zero;
    }
}

void SetCurveKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.AssignKeys(keys.begin(), keys.end());
}

// From 1.5 down to -0.5: the end of the life is cut to 0.
const Keyframe kFallingKeys[2] = {Keyframe(0.0f, 1.5f), Keyframe(1.0f, -0.5f)};

struct CurveCase
{
    const char* name;
    std::function<void(MinMaxCurve&)> setUp;
    bool optimized;  // whether a curve state takes the polynomial loop
};

const CurveCase kSizeCurveCases[] = {
    {"constant", [](MinMaxCurve& c) { c.SetScalar(1.5f); }, false},
    {"negative constant", [](MinMaxCurve& c) { c.SetScalar(-2.0f); }, false},
    {"curve",
     [](MinMaxCurve& c) {
         SetCurveKeys(c.maxCurve, {kFallingKeys[0], kFallingKeys[1]});
         c.SetState(kMinMaxCurveCurve);
         c.SetScalar(2.0f);
     },
     true},
    {"curve of five keys",
     [](MinMaxCurve& c) {
         SetCurveKeys(c.maxCurve, {Keyframe(0.0f, 1.0f), Keyframe(0.2f, 3.0f), Keyframe(0.5f, -1.0f), Keyframe(0.7f, 2.0f), Keyframe(1.0f, 0.5f)});
         c.SetState(kMinMaxCurveCurve);
         c.SetScalar(1.0f);
     },
     false},
    {"two curves",
     [](MinMaxCurve& c) {
         SetCurveKeys(c.minCurve, {kFallingKeys[0], kFallingKeys[1]});
         SetCurveKeys(c.maxCurve, {Keyframe(0.0f, 0.5f), Keyframe(1.0f, 3.0f)});
         c.SetState(kMinMaxCurveRandomBetweenCurves);
         c.SetScalar(1.0f);
     },
     true},
    {"two constants",
     [](MinMaxCurve& c) {
         SetCurveKeys(c.minCurve, {Keyframe(0.0f, -1.0f)});
         SetCurveKeys(c.maxCurve, {Keyframe(0.0f, 4.0f)});
         c.SetState(kMinMaxCurveRandomBetweenScalars);
         c.SetScalar(1.0f);
     },
     false},
};

template<class Module, ParticleRandomStream stream>
void ExpectSizesOfTheGeneralEvaluation(Module& module, const char* moduleName)
{
    ParticleArrays particles;
    FillRenderedParticles(particles);
    for (const CurveCase& c : kSizeCurveCases)
    {
        c.setUp(module.curve);
        const int16_t state = module.curve.GetState();
        if (state == kMinMaxCurveCurve || state == kMinMaxCurveRandomBetweenCurves)
            ASSERT_EQ(c.optimized, module.curve.IsOptimized()) << moduleName << " " << c.name;
        std::vector<float> sizes(kRenderedCount);
        for (size_t i = 0; i < kRenderedCount; ++i)
            sizes[i] = 0.5f + 0.01f * static_cast<float>(i);
        const std::vector<float> before = sizes;
        // Only [1, count - 1) is prepared.
        module.Update(particles, sizes.data(), 1, kRenderedCount - 1);
        EXPECT_EQ(before[0], sizes[0]) << moduleName << " " << c.name;
        EXPECT_EQ(before[kRenderedCount - 1], sizes[kRenderedCount - 1]) << moduleName << " " << c.name;
        for (size_t i = 1; i + 1 < kRenderedCount; ++i)
        {
            const float value = module.curve.Evaluate(module.Input(particles, i), ParticleRandomValue(particles.seed[i], stream));
            const float expected = before[i] * std::fmax(0.0f, value);
            EXPECT_NEAR(expected, sizes[i], 1e-5f * std::fabs(expected) + 1e-6f) << moduleName << " " << c.name << " #" << i;
            EXPECT_GE(sizes[i], 0.0f) << moduleName << " " << c.name << " #" << i;
        }
    }
}

TEST(ParticleRenderDataModules, EverySizeLoopGivesTheGeneralEvaluation)
{
    SizeModule size;
    ExpectSizesOfTheGeneralEvaluation<SizeModule, kSizeStream>(size, "size");
    SizeBySpeedModule bySpeed;
    bySpeed.range = Vector2f(1.0f, 5.0f);
    ExpectSizesOfTheGeneralEvaluation<SizeBySpeedModule, kSizeBySpeedStream>(bySpeed, "size by speed");
}

// A gradient from a first colour and alpha at 0.2 to a last at 0.8.
Gradient GradientBetween(ColorRGBAf first, ColorRGBAf last, float firstAlpha, float lastAlpha)
{
    Gradient gradient;
    const Gradient::ColorKey colors[2] = {{first, 0.2f}, {last, 0.8f}};
    const Gradient::AlphaKey alphas[2] = {{firstAlpha, 0.2f}, {lastAlpha, 0.8f}};
    gradient.SetKeys(colors, 2, alphas, 2);
    return gradient;
}

ColorRGBA32 TintedColor(ColorRGBA32 c, ColorRGBA32 e)
{
    const auto channel = [](int c, int e) { return static_cast<uint8_t>(((e + 1) * c) >> 8); };
    return ColorRGBA32(channel(c.r, e.r), channel(c.g, e.g), channel(c.b, e.b), channel(c.a, e.a));
}

// The evaluated colour of each gradient state: the prepared blocks for the gradients, the
// general evaluation for the others, each by the particle's gradient byte.
ColorRGBA32 EvaluatedColor(const MinMaxGradient& gradient, float x, uint32_t byte)
{
    OptimizedGradient max, min;
    gradient.PrepareForEvaluation(max, min);
    switch (gradient.minMaxState)
    {
    case kMinMaxGradientGradient:
        return EvaluatePrepared(max, x);
    case kMinMaxGradientRandomBetweenGradients:
        return BlendColor(EvaluatePrepared(min, x), EvaluatePrepared(max, x), byte);
    default:
        return gradient.Evaluate(x, byte);
    }
}

template<class Module, ParticleRandomStream stream>
void ExpectColorsOfTheGeneralEvaluation(Module& module, const char* moduleName)
{
    ParticleArrays particles;
    FillRenderedParticles(particles);
    module.gradient.minGradient = GradientBetween(ColorRGBAf(0, 1, 0), ColorRGBAf(1, 1, 1), 0.25f, 1.0f);
    module.gradient.maxGradient = GradientBetween(ColorRGBAf(1, 0, 0), ColorRGBAf(0, 0, 1), 1.0f, 0.5f);
    module.gradient.minColor = ColorRGBA32(10, 200, 30, 40);
    module.gradient.maxColor = ColorRGBA32(250, 120, 0, 255);
    for (const int16_t state : {int16_t(kMinMaxGradientColor), int16_t(kMinMaxGradientGradient), int16_t(kMinMaxGradientRandomBetweenColors),
                                int16_t(kMinMaxGradientRandomBetweenGradients), int16_t(7)})
    {
        module.gradient.minMaxState = state;
        std::vector<ColorRGBA32> colors(kRenderedCount);
        for (size_t i = 0; i < kRenderedCount; ++i)
            colors[i] = ColorRGBA32(200, static_cast<uint8_t>(100 + i), 50, 255);
        const std::vector<ColorRGBA32> before = colors;
        module.Update(particles, colors.data(), 1, kRenderedCount - 1);
        EXPECT_EQ(before[0], colors[0]) << moduleName << " state " << state;
        EXPECT_EQ(before[kRenderedCount - 1], colors[kRenderedCount - 1]) << moduleName << " state " << state;
        for (size_t i = 1; i + 1 < kRenderedCount; ++i)
        {
            const uint32_t byte = GradientRandomByte(ParticleRandom(particles.seed[i], stream).Get());
            const ColorRGBA32 expected = TintedColor(before[i], EvaluatedColor(module.gradient, module.Input(particles, i), byte));
            EXPECT_EQ(expected, colors[i]) << moduleName << " state " << state << " #" << i;
        }
    }
}

TEST(ParticleRenderDataModules, EveryColorLoopGivesTheGeneralEvaluation)
{
    ColorModule color;
    ExpectColorsOfTheGeneralEvaluation<ColorModule, kColorStream>(color, "colour");
    ColorBySpeedModule bySpeed;
    bySpeed.range = Vector2f(1.0f, 5.0f);
    ExpectColorsOfTheGeneralEvaluation<ColorBySpeedModule, kColorBySpeedStream>(bySpeed, "colour by speed");
}
}
