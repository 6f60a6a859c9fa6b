/*
 * Computes the colour, size and sheet position each particle is drawn with, without changing the
 * particle arrays. FillRenderData first copies the base colour and size, then lets the enabled
 * modules multiply into the copies, so the copy has to come first. Sheet positions are written
 * outright, and GenerateParticleQuads later turns them into frames. Random choices are drawn from
 * the particle's seed and a stream given per use, so they do not depend on the range a particle
 * falls into.
 */
#include "Runtime/Particles/Rendering/ParticleRenderPass.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/Modules/LifetimeModules.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleRandom.h"
#include "Runtime/Particles/System/ParticleSystem.h"

namespace
{
// Adding 1 to the tint makes 255 exact: (256 * c) >> 8 is c, while tint 0 gives 0 for each c.
// Colour 200 under tint 128 becomes (129 * 200) >> 8 = 100.
ColorRGBA32 TintByte(ColorRGBA32 color, ColorRGBA32 tint)
{
    const auto channel = [](uint8_t c, uint8_t e) { return static_cast<uint8_t>(((e + 1) * c) >> 8); };
    return ColorRGBA32(channel(color.r, tint.r), channel(color.g, tint.g), channel(color.b, tint.b), channel(color.a, tint.a));
}

uint32_t GradientByte(uint32_t seed, ParticleRandomStream stream)
{
    return GradientRandomByte(ParticleRandom(seed, stream).Get());
}

// max(0, factor), with a NaN giving 0, without a library call.
float NonNegative(float factor)
{
    return factor > 0.0f ? factor : 0.0f;
}
}

// Each call picks the loop of the gradient's state: the particles draw their gradient byte only
// where the state blends by it.
template<class InputOf, ParticleRandomStream stream>
void ParticleColorModule<InputOf, stream>::Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t from, size_t to) const
{
    OptimizedGradient max, min;
    switch (gradient.minMaxState)
    {
    case kMinMaxGradientColor:
        for (size_t i = from; i < to; ++i)
            colors[i] = TintByte(colors[i], gradient.maxColor);
        break;
    case kMinMaxGradientGradient:
        // Prepared once per call, so the loop only evaluates.
        gradient.PrepareForEvaluation(max, min);
        for (size_t i = from; i < to; ++i)
            colors[i] = TintByte(colors[i], EvaluatePrepared(max, this->Input(particles, i)));
        break;
    case kMinMaxGradientRandomBetweenGradients:
        gradient.PrepareForEvaluation(max, min);
        for (size_t i = from; i < to; ++i)
        {
            const float x = this->Input(particles, i);
            // Both gradients are read at the same x and mixed by one byte drawn from the seed, so
            // a particle keeps its place between them while its seed stays the same.
            const ColorRGBA32 e = BlendColor(EvaluatePrepared(min, x), EvaluatePrepared(max, x), GradientByte(particles.seed[i], stream));
            colors[i] = TintByte(colors[i], e);
        }
        break;
    default:
        for (size_t i = from; i < to; ++i)
            colors[i] = TintByte(colors[i], gradient.Evaluate(this->Input(particles, i), GradientByte(particles.seed[i], stream)));
        break;
    }
}

// Each call picks the loop of the curve's state: a constant factor, the curve's polynomial, or
// the general evaluation; the particles draw their random blend only where the state blends.
template<class InputOf, ParticleRandomStream stream>
void ParticleSizeModule<InputOf, stream>::Update(const ParticleArrays& particles, float* sizes, size_t from, size_t to) const
{
    switch (curve.GetState())
    {
    case kMinMaxCurveScalar:
    {
        // The clamp is done once, outside the loop; a negative or NaN scalar makes the sizes 0
        // instead of mirroring the quads.
        const float factor = NonNegative(curve.GetScalar());
        for (size_t i = from; i < to; ++i)
            sizes[i] *= factor;
        break;
    }
    case kMinMaxCurveCurve:
        if (curve.IsOptimized())
        {
            // A single curve needs no random blend, so only the max polynomial is evaluated.
            const TwoSegmentPolynomial& polynomial = curve.GetMaxPolynomial();
            for (size_t i = from; i < to; ++i)
                sizes[i] *= NonNegative(polynomial.Evaluate(this->Input(particles, i)));
        }
        else
        {
            for (size_t i = from; i < to; ++i)
                sizes[i] *= NonNegative(curve.Evaluate(this->Input(particles, i)));
        }
        break;
    default:
        for (size_t i = from; i < to; ++i)
            sizes[i] *= NonNegative(curve.Evaluate(this->Input(particles, i), ParticleRandomValue(particles.seed[i], stream)));
        break;
    }
}

// The template bodies live in this .cpp, so other files can link only to the instantiations listed
// here; a new pair of input and stream needs its own line.
template class ParticleColorModule<ParticleAgeInput, kColorStream>;
template class ParticleColorModule<ParticleSpeedInputLoweringMinimum, kColorBySpeedStream>;
template class ParticleSizeModule<ParticleAgeInput, kSizeStream>;
template class ParticleSizeModule<ParticleSpeedInputLoweringMinimum, kSizeBySpeedStream>;

void UVModule::Update(const ParticleArrays& particles, float* frames, size_t from, size_t to) const
{
    // The height of one row as a fraction of the sheet.
    const float rowHeight = static_cast<float>(tilesX) * (1.0f / static_cast<float>(tilesX * tilesY));
    for (size_t i = from; i < to; ++i)
    {
        // The position is a fraction of the whole sheet, later multiplied by the tile count. Three
        // cycles and a curve value of 0.5 give x = 1.5 and f = 0.5, which is frame 4 of 8.
        const uint32_t seed = particles.seed[i];
        const float x = cycles * frameOverTime.Evaluate(NormalizedAge(particles, i), ParticleRandomValue(seed, kUVFrameStream));
        // Keeps the fractional part, also for negative x: -0.25 becomes 0.75. A whole number wraps
        // to 0, so one cycle ending at exactly 1 shows the first frame again.
        const float f = x - std::floor(x);
        if (animationType == AnimationType::kWholeSheet)
        {
            frames[i] = f;
            continue;
        }
        // In row mode f runs within one row. On a 4 by 2 sheet rowHeight is 0.5; row 1 starts at
        // 0.5, and f = 0.5 gives 0.75, which times 8 is frame 6, the third tile of that row.
        float row;
        if (randomRow)
        {
            // A draw of exactly 1 stays on the last row.
            const float q = ParticleRandomValue(seed, kUVRowStream);
            // With 4 rows a draw of 0.6 gives floor(2.4) = 2.
            row = std::fmin(std::floor(static_cast<float>(tilesY) * q), static_cast<float>(tilesY - 1));
            const float start = rowHeight * row;
            frames[i] = start * (1.0f - f) + f * (rowHeight + start);
        }
        else
        {
            row = std::floor(static_cast<float>(tilesY) * (rowHeight * static_cast<float>(rowIndex)));
            const float start = rowHeight * row;
            frames[i] = (rowHeight + start) * f + start * (1.0f - f);
        }
    }
}

void FillRenderData(const ParticleSystem& system, const ParticleArrays& particles, ParticleRenderData& renderData,
                    size_t from, size_t to, dynamic_array<float>& frameStorage)
{
    // The colour and size arrays must already hold at least to entries; they are written here, not
    // sized.
    for (size_t i = from; i < to; ++i)
    {
        renderData.color[i] = particles.color[i];
        renderData.size[i] = particles.size[i];
    }
    const ParticleSystem& modules = system;
    if (modules.GetColorModule().GetEnabled())
        modules.GetColorModule().Update(particles, renderData.color, from, to);
    if (modules.GetColorBySpeedModule().GetEnabled())
        modules.GetColorBySpeedModule().Update(particles, renderData.color, from, to);
    if (modules.GetSizeModule().GetEnabled())
        modules.GetSizeModule().Update(particles, renderData.size, from, to);
    if (modules.GetSizeBySpeedModule().GetEnabled())
        modules.GetSizeBySpeedModule().Update(particles, renderData.size, from, to);

    const UVModule& sheet = modules.GetUVModule();
    if (sheet.GetEnabled())
    {
        // The storage is sized for the whole count at once, so later ranges write through the same
        // pointer without a resize that could move it. If range 0..100 had no sheet and 100..150
        // has one, the first 100 entries become 0 here. Entries from to on stay uninitialized
        // until their own pass, so ranges must come in ascending order and cover the count.
        // frameStorage must outlive the use of renderData.
        if (renderData.sheetFrame == nullptr)
        {
            frameStorage.resize_uninitialized(renderData.count);
            std::fill(frameStorage.begin(), frameStorage.begin() + from, 0.0f);
            renderData.sheetFrame = frameStorage.data();
        }
        sheet.Update(particles, renderData.sheetFrame, from, to);
    }
    else if (renderData.sheetFrame != nullptr)
    {
        // Position 0 is the first frame; without this the range would keep uninitialized values
        // from the resize.
        std::fill(renderData.sheetFrame + from, renderData.sheetFrame + to, 0.0f);
    }
}

void GetUVTiles(const ParticleSystem& system, int& tilesX, int& tilesY)
{
    const UVModule& sheet = system.GetUVModule();
    tilesX = sheet.GetEnabled() ? sheet.tilesX : 1;
    tilesY = sheet.GetEnabled() ? sheet.tilesY : 1;
}
