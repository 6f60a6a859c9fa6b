/*
 * Builds camera-space quads for particles, four vertices each, with bent normals and the corners
 * of two neighbouring sheet frames. ComputeQuadParams works out once per draw what the particles
 * share, and GenerateParticleQuads then reads those parameters, the particle arrays and the render
 * data in a single loop. Positions stay in camera space, while normals go back through the inverse
 * view matrix. ViewInfoFromCamera supplies the view width and far distance on which the size limit
 * rests. No state is kept between calls, so a draw can be written range by range.
 */
#include "Runtime/Particles/Rendering/ParticleQuads.h"

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Particles/ParticleConversions.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/Data/ParticleArrays.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
// Pi / 4, which is 45 degrees; it turns an edge axis onto the quad's diagonal.
constexpr float kQuarterTurn = 0.7853982f;
// The billboard's corner directions are diagonals of length sqrt(2).
constexpr float kBillboardCornerScale = 0.70710677f;
constexpr float kMinimumAxisLength = 1e-5f;
constexpr float kMinimumStretchSpeedSquared = 1e-5f;

// A vector of kMinimumAxisLength or shorter gives zero rather than a huge or undefined direction;
// a NaN length fails the comparison and gives zero as well.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kMinimumAxisLength ? v / length : Vector3f::zero;
}

// The corners of the current and the next sheet frame.
struct SheetCorners
{
    float uMin, uMax, vMin, vMax;
};

// Frames run along the rows from the top left, and v grows upwards, so row 0 has the highest v. On
// a 4 by 2 sheet frame 5 is row 1, column 1: u 0.25 to 0.5, v 0 to 0.5. Frame 8, one past the end,
// gives v -0.5 to 0, which shows row 0 only if the texture repeats. tilesX must not be 0, as it
// divides an integer.
SheetCorners FrameCorners(const ParticleQuadParams& params, uint32_t frame)
{
    const uint32_t tilesX = static_cast<uint32_t>(params.tilesX);
    const uint32_t row = frame / tilesX;
    const uint32_t column = frame - row * tilesX;
    SheetCorners corners;
    corners.uMin = static_cast<float>(column) * params.invTilesX;
    corners.uMax = corners.uMin + params.invTilesX;
    corners.vMin = (1.0f - params.invTilesY) - static_cast<float>(row) * params.invTilesY;
    corners.vMax = corners.vMin + params.invTilesY;
    return corners;
}

// The normal adds the shared facing part, weighted by the sine of the bend angle, to this corner's
// outward direction, weighted by the cosine.
inline void WriteCorner(ParticleQuadVertex& vertex, const Vector3f& position, const Vector3f& direction, const ParticleQuadParams& params,
                 ColorRGBA32 color, float u, float v, float nextU, float nextV, float blend)
{
    vertex.position = position;
    vertex.normal = params.facingTerm + params.inverseView.MultiplyVector3(direction * params.cornerWeight);
    vertex.color = color;
    vertex.uv = Vector2f(u, v);
    vertex.tangent = Vector4f(nextU, nextV, blend, 0.0f);
}
}

ParticleViewInfo ViewInfoFromCamera(const Camera& camera)
{
    const Rectf rect = camera.GetPixelRect();
    ParticleViewInfo info;
    info.farClip = camera.GetFar();
    // Both points lie on the rect's lower edge at far-plane depth, so their distance is the view's
    // width there.
    const Vector3f left = camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, info.farClip));
    const Vector3f right = camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, info.farClip));
    info.viewWidth = Magnitude(right - left);
    info.orthographic = camera.GetOrthographic();
    info.velocity = camera.GetVelocity();
    return info;
}

ParticleQuadParams ComputeQuadParams(const ParticleQuadSettings& settings, const Matrix4x4f& view, const Matrix4x4f& world,
                                     const ParticleViewInfo& viewInfo, int tilesX, int tilesY, bool hasFrames)
{
    ParticleQuadParams params;
    params.settings = settings;
    Matrix4x4f::MultiplyAffine(view, world, params.particleToView);
    // With the zero matrix the normals come out as zero; the positions do not use it.
    if (!Matrix4x4f::InvertAffine(view, params.inverseView))
        params.inverseView.SetZero();
    // Brought into camera space so that the stretched mode can subtract it from particle
    // velocities there.
    params.cameraVelocity = view.MultiplyVector3(viewInfo.velocity);

    params.tilesX = tilesX;
    params.tilesY = tilesY;
    params.tileCount = static_cast<float>(tilesX * tilesY);
    params.invTilesX = 1.0f / static_cast<float>(tilesX);
    params.invTilesY = 1.0f / static_cast<float>(tilesY);
    params.hasFrames = hasFrames;

    if (viewInfo.orthographic)
    {
        // An orthographic view is equally wide at each depth, so the limit is constant: width 10
        // and maximum 0.5 give 5.
        params.sizeSlope = 0.0f;
        params.sizeIntercept = viewInfo.viewWidth * settings.maxParticleSize;
    }
    else
    {
        // Depth is negative in front of the camera, hence the minus sign. With width 200 at far
        // distance 100 and maximum 0.5 the slope is -1: at z = -10 the view is 20 wide and the
        // limit is 10.
        params.sizeSlope = -(viewInfo.viewWidth * settings.maxParticleSize) / viewInfo.farClip;
        params.sizeIntercept = 0.0f;
    }

    Vector3f right0(-1.0f, 0.0f, 0.0f);
    Vector3f up0(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleRenderVertical)
    {
        up0 = Vector3f(0.0f, 1.0f, 0.0f);
        right0 = NormalizedOrZero(Cross(Vector3f(0.0f, 1.0f, 0.0f), view.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f))));
    }
    params.axisR = view.MultiplyVector3(right0);
    params.axisU = view.MultiplyVector3(up0);

    // Maps 0..1 to 0..90 degrees: 1 leaves just the facing part, 0 just the corner directions, and
    // 0.5 weights both by about 0.71.
    const float angle = settings.normalDirection * 90.0f * kDegreesToRadians;
    const float k = settings.renderMode == kParticleRenderBillboard ? kBillboardCornerScale : 1.0f;
    params.cornerWeight = k * std::cos(angle);
    Vector3f facing(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleRenderHorizontal || settings.renderMode == kParticleRenderVertical)
        facing = view.MultiplyVector3(NormalizedOrZero(Cross(params.axisR, params.axisU)));
    params.facingTerm = params.inverseView.MultiplyVector3(facing) * std::sin(angle);
    return params;
}

void GenerateParticleQuads(const ParticleQuadParams& params, const ParticleArrays& particles,
                           const ParticleRenderData& renderData, size_t from, size_t to, ParticleQuadVertex* out)
{
    const ParticleQuadSettings& settings = params.settings;
    const Matrix4x4f& toView = params.particleToView;
    for (size_t i = from; i < to; ++i, out += 4)
    {
        const Vector3f c = toView.MultiplyPoint3(particles.position[i]);
        const float size = renderData.size[i];
        // The size limit is linear in depth, so one formula serves both projections.
        const float limit = params.sizeSlope * c.z + params.sizeIntercept;
        const float drawSize = std::fmin(size, limit);
        const float h = drawSize * 0.5f;
        const ColorRGBA32 color = renderData.color[i];

        SheetCorners frame{0.0f, 1.0f, 0.0f, 1.0f};
        SheetCorners next = frame;
        // Without frames both corner sets span the whole texture, and the blend slot holds the
        // limited size for billboards and 0 for the other modes.
        float blend = settings.renderMode == kParticleRenderBillboard ? drawSize : 0.0f;
        if (params.hasFrames)
        {
            // On 8 tiles a position of 0.3 gives f = 2.4: frame 2, blended 0.4 of the way to frame
            // 3.
            const float f = renderData.sheetFrame[i] * params.tileCount;
            const uint32_t n = SaturatingTruncate<uint32_t>(f);
            blend = f - static_cast<float>(n);
            frame = FrameCorners(params, n);
            next = FrameCorners(params, n + 1);
        }

        Vector3f corners[4];
        Vector3f directions[4];
        switch (settings.renderMode)
        {
        case kParticleRenderStretched:
        {
            const Vector3f velocity = particles.velocity[i] + particles.moduleVelocity[i];
            const Vector3f relative = toView.MultiplyVector3(velocity) - params.cameraVelocity * settings.cameraVelocityScale;
            const float speedSquared = SqrMagnitude(relative);
            Vector3f tail = c;
            Vector3f w(1.0f, 0.0f, 0.0f);
            // At or below the threshold the tail stays on the head, so the quad has no area.
            if (speedSquared > kMinimumStretchSpeedSquared)
            {
                // The streak's length is velocityScale * speed + lengthScale * size. Speed 4,
                // scales 0.5 and 2 and size 1 give a stretch of 1, so the tail lies 4 units
                // behind. The size here is the one before the limit; the limit affects just the
                // width.
                const float stretch = settings.velocityScale + settings.lengthScale * size / std::sqrt(speedSquared);
                tail = c - relative * stretch;
                // The camera sits at the origin, so this cross product is perpendicular to the
                // plane through the eye and the streak. Dropping z keeps the width parallel to the
                // screen. A streak pointing straight at the eye has no such direction, and its
                // width becomes zero.
                const Vector3f across = Cross(tail, c);
                const float length = std::sqrt(across.x * across.x + across.y * across.y);
                w = length > 0.0f ? Vector3f(across.x / length, across.y / length, 0.0f) : Vector3f::zero;
            }
            corners[0] = c + w * h;
            corners[1] = tail + w * h;
            corners[2] = tail - w * h;
            corners[3] = c - w * h;
            directions[0] = directions[1] = w;
            directions[2] = directions[3] = -w;
            break;
        }
        case kParticleRenderHorizontal:
        case kParticleRenderVertical:
        {
            // The offset makes a and b diagonals, so at rotation 0 the edges follow the axes. The
            // corners lie h from the centre, which makes drawSize the diagonal here: size 1 has
            // edges of about 0.71.
            const float phi = particles.rotation[i] + kQuarterTurn;
            const float cp = std::cos(phi);
            const float sp = std::sin(phi);
            const Vector3f a = params.axisR * cp + params.axisU * sp;
            const Vector3f b = params.axisU * cp - params.axisR * sp;
            corners[0] = c + a * h;
            corners[1] = c + b * h;
            corners[2] = c - a * h;
            corners[3] = c - b * h;
            directions[0] = a;
            directions[1] = b;
            directions[2] = -a;
            directions[3] = -b;
            break;
        }
        default:
        {
            const float cs = std::cos(particles.rotation[i]);
            const float sn = std::sin(particles.rotation[i]);
            // At rotation 0 the corners go top left, top right, bottom right, bottom left: size 2
            // gives (-1, 1), (1, 1), (1, -1), (-1, -1) around c. Here drawSize is the edge length,
            // and a positive rotation turns the quad clockwise on screen.
            const Vector3f d0(sn - cs, sn + cs, 0.0f);
            const Vector3f d1(sn + cs, cs - sn, 0.0f);
            corners[0] = c + d0 * h;
            corners[1] = c + d1 * h;
            corners[2] = c - d0 * h;
            corners[3] = c - d1 * h;
            directions[0] = d0;
            directions[1] = d1;
            directions[2] = -d0;
            directions[3] = -d1;
            break;
        }
        }
        // The UVs follow the same corner order in each mode; on a stretched quad u therefore runs
        // from head to tail.
        WriteCorner(out[0], corners[0], directions[0], params, color, frame.uMin, frame.vMax, next.uMin, next.vMax, blend);
        WriteCorner(out[1], corners[1], directions[1], params, color, frame.uMax, frame.vMax, next.uMax, next.vMax, blend);
        WriteCorner(out[2], corners[2], directions[2], params, color, frame.uMax, frame.vMin, next.uMax, next.vMin, blend);
        WriteCorner(out[3], corners[3], directions[3], params, color, frame.uMin, frame.vMin, next.uMin, next.vMin, blend);
    }
}
