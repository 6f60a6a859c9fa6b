/*
 * Turns an emitter's particles into quads for the current camera. Render first settles what holds
 * for the whole draw (the particle-to-camera matrix, the camera's velocity in particle space, the
 * size limit and the billboard axes) in a QuadContext, then lets one corner function per mode
 * place each particle's quad. The sorted mode reorders the emitter's own array before any vertex
 * is written, so that order outlasts the draw. The device's view matrix is replaced just around
 * the draw call and then put back.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Particles/Legacy/LegacyParticleQuads.h"
#include "Runtime/Particles/Legacy/ParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/ParticleConversions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

// The legacy renderer's drawing: one quad of four camera-space vertices per particle, written
// into the device's dynamic vertex buffer and drawn with an identity view.
namespace
{
// Position, normal, colour and UV0.
constexpr uint32_t kLegacyQuadChannelMask = 0xF;
// Compared with squared lengths, so it stands for a length of about 0.0032.
constexpr float kMinimumLengthSquared = 0.00001f;
// Half the diagonal of a square of side 1, so times the size it is how far a corner can reach from
// the centre.
constexpr float kBillboardDepthOffset = 0.70710677f;

struct LegacyQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
};
// Vertices are written straight into the device's chunk, so the layout must match the channels of
// the mask without padding: 12 + 12 + 4 + 8 bytes.
static_assert(sizeof(LegacyQuadVertex) == 36, "a legacy quad vertex is nine words");

// The sort keys of the sorted mode; they grow to the largest count seen.
dynamic_array<float>& SortKeys()
{
    static dynamic_array<float> keys(kMemParticles);
    return keys;
}

// Measures the view's width in world units on the near plane, from one end of a horizontal edge of
// the pixel rectangle to the other.
LegacySizeLimit ComputeSizeLimit(const Camera& camera, float maxParticleSize)
{
    const Rectf rect = camera.GetPixelRect();
    const float nearClip = camera.GetNear();
    const Vector3f left = camera.ScreenToWorldPoint(Vector3f(rect.x, rect.y, nearClip));
    const Vector3f right = camera.ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, nearClip));
    return LegacySizeLimitFor(Magnitude(right - left), nearClip, camera.GetOrthographic(), maxParticleSize);
}

struct QuadContext
{
    Matrix4x4f m;              // particle space to camera space
    Vector3f cameraVelocity;   // in particle space
    Vector3f right, up;        // the billboard axes of modes 4 and 5
    LegacySizeLimit limit;
    float velocityScale, lengthScale, cameraVelocityScale;
};

// Draws a streak from the particle to a point along its velocity relative to the scaled camera
// velocity, ahead of it when forward and behind it otherwise. The streak is speed * velocityScale
// + lengthScale * size long: speed 4, scales 0.5 and 2 and size 1 give k = 0.5 + 2 / 4 = 1 and a
// length of 4.
void StretchedQuad(const QuadContext& c, const Particle& particle, bool forward, Vector3f corners[4])
{
    const Vector3f vr = particle.velocity - c.cameraVelocity * c.cameraVelocityScale;
    const float speedSquared = SqrMagnitude(vr);
    const float k = speedSquared > kMinimumLengthSquared ? c.velocityScale + c.lengthScale * particle.size / std::sqrt(speedSquared) : 0.0f;
    const Vector3f head = c.m.MultiplyPoint3(particle.position);
    const Vector3f tail = c.m.MultiplyPoint3(forward ? particle.position + vr * k : particle.position - vr * k);
    const float h = 0.5f * std::fmin(particle.size, c.limit.At(tail.z));
    Vector2f w(0.0f, 0.0f);
    if (forward)
    {
        // The width runs at right angles to the streak as seen on screen. A streak pointing along
        // the view has no such direction, so the x axis stands in and w becomes (0, h).
        Vector2f d(tail.x - head.x, tail.y - head.y);
        if (d.x * d.x + d.y * d.y < kMinimumLengthSquared)
            d = Vector2f(1.0f, 0.0f);
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        w = Vector2f(-d.y * h / length, d.x * h / length);
    }
    else
    {
        // n is the x and y part of head cross d, at right angles to both the eye's ray to the head
        // and the streak. A particle too slow for a tail has d = 0, so w stays zero and its quad
        // has no area.
        const Vector3f d = head - tail;
        const Vector2f n(head.y * d.z - head.z * d.y, head.z * d.x - head.x * d.z);
        const float length = std::sqrt(n.x * n.x + n.y * n.y);
        if (length > 0.0f)
            w = Vector2f(n.x * h / length, n.y * h / length);
    }
    corners[0] = Vector3f(head.x + w.x, head.y + w.y, head.z);
    corners[1] = Vector3f(tail.x + w.x, tail.y + w.y, tail.z);
    corners[2] = Vector3f(tail.x - w.x, tail.y - w.y, tail.z);
    corners[3] = Vector3f(head.x - w.x, head.y - w.y, head.z);
}

// A square in the plane of the axes, turned by the particle's rotation about their normal.
void AxisBillboard(const QuadContext& c, const Particle& particle, bool rotating, Vector3f corners[4])
{
    const Vector3f p = c.m.MultiplyPoint3(particle.position);
    // Depth is negative in front of the camera, so subtracting takes the limit at the farthest
    // depth a corner could reach.
    const float h = 0.5f * std::fmin(particle.size, c.limit.At(p.z - kBillboardDepthOffset * particle.size));
    Vector3f r = c.right * h;
    Vector3f u = c.up * h;
    if (rotating)
    {
        const float cs = std::cos(particle.rotation), sn = std::sin(particle.rotation);
        // Both turned axes need the old r and u, hence the temporaries. At a quarter turn r
        // becomes -u and u becomes r.
        const Vector3f turnedR = r * cs - u * sn;
        const Vector3f turnedU = r * sn + u * cs;
        r = turnedR;
        u = turnedU;
    }
    const Vector3f& q = particle.position;
    corners[0] = c.m.MultiplyPoint3(q - r + u);
    corners[1] = c.m.MultiplyPoint3(q + r + u);
    corners[2] = c.m.MultiplyPoint3(q + r - u);
    corners[3] = c.m.MultiplyPoint3(q - r - u);
}
}


// In perspective the limit grows with distance. A width of 2 at near distance 0.5 with a maximum
// of 0.25 gives a slope of -1; at z = -10 that makes 10, a quarter of the view's width of 40
// there.
LegacySizeLimit LegacySizeLimitFor(float viewWidthAtNear, float nearClip, bool orthographic, float maxParticleSize)
{
    LegacySizeLimit limit;
    if (orthographic)
        limit.constant = viewWidthAtNear * maxParticleSize;
    else
        limit.slope = -(viewWidthAtNear * maxParticleSize) / nearClip;
    return limit;
}

// Back to front: ascending camera depth, the particles moving with their keys.
void SortLegacyParticlesByDepth(ParticleArray& particles, const Matrix4x4f& m)
{
    const size_t count = particles.size();
    dynamic_array<float>& keys = SortKeys();
    // Old keys need not survive the growth, as the loop below rewrites the first count of them.
    if (keys.size() < count)
    {
        keys.clear();
        keys.resize_uninitialized(count);
    }
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& p = particles[i].position;
        // The matrix's z translation is left out: it would add the same amount to each key and not
        // change the order.
        keys[i] = m[2] * p.x + m[6] * p.y + m[10] * p.z;
    }
    // Also keeps the unsigned count - 1 below from wrapping when there are no particles.
    if (count < 2)
        return;
    size_t i = 0;
    // Swaps neighbours and steps back after each swap, so everything before i is in order. Keys
    // -2, -5, -3 become -5, -2, -3 and then -5, -3, -2. An array still nearly sorted from the last
    // draw takes about one pass, but a reversed one takes quadratic time. The strict comparison
    // leaves equal keys in place.
    while (i < count - 1)
    {
        if (keys[i + 1] < keys[i])
        {
            std::swap(keys[i], keys[i + 1]);
            std::swap(particles[i], particles[i + 1]);
            i = i > 0 ? i - 1 : 1;
        }
        else
        {
            ++i;
        }
    }
}

// The offsets are added after the move to camera space, so the quad faces the camera whatever the
// emitter's rotation. Positive rotation turns it clockwise on screen: at a quarter turn the top
// left corner (-h, h) lands at (h, h).
void LegacyBillboardCorners(const Matrix4x4f& m, const LegacySizeLimit& limit, const Particle& particle, bool rotating, Vector3f corners[4])
{
    const Vector3f p = m.MultiplyPoint3(particle.position);
    const float h = 0.5f * std::fmin(particle.size, limit.At(p.z));
    const Vector2f offsets[4] = {Vector2f(-h, h), Vector2f(h, h), Vector2f(h, -h), Vector2f(-h, -h)};
    const float cs = rotating ? std::cos(particle.rotation) : 1.0f;
    const float sn = rotating ? std::sin(particle.rotation) : 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        const float a = offsets[k].x, b = offsets[k].y;
        corners[k] = Vector3f(p.x + a * cs + b * sn, p.y - a * sn + b * cs, p.z);
    }
}

// Tiles advance as energy runs out, and tileCount must not be 0. Energy 1 of 4 with 8 frames over
// 4 tiles gives 0.75 * 8 = 6, which wraps to tile 2. A start energy of 0 counts as fully spent.
size_t LegacyTileFrame(float energy, float startEnergy, float frames, size_t tileCount)
{
    const float ratio = startEnergy != 0.0f ? energy / startEnergy : 0.0f;
    const float f = ratio > 0.0f ? std::fmin(ratio, 1.0f) : 0.0f;
    return static_cast<size_t>(SaturatingTruncate<unsigned>((1.0f - f) * frames)) % tileCount;
}

void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* const emitter = GetEmitter();
    const Camera* const camera = GetRenderManager().GetCurrentCamera();
    if (emitter == nullptr || emitter->GetParticleCount() == 0 || camera == nullptr)
        return;
    ParticleArray& particles = emitter->GetParticles();
    const LegacyParticleInfo& info = emitter->GetInfo();
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view = device.GetViewMatrix();

    QuadContext c;
    // The x and z axes make a quad flat in particle space, as the horizontal mode needs; the
    // vertical mode replaces both.
    c.right = Vector3f(1.0f, 0.0f, 0.0f);
    c.up = Vector3f(0.0f, 0.0f, 1.0f);
    if (m_StretchParticles == kLegacyVerticalBillboard)
    {
        const Transform* const cameraTransform = camera->GetGameObject() != nullptr ? camera->GetGameObject()->GetTransform() : nullptr;
        const Vector3f f = cameraTransform != nullptr ? RotateVectorByQuat(cameraTransform->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f))
                                                      : Vector3f(0.0f, 0.0f, 1.0f);
        // The level direction to the right of the camera's view. It vanishes when the camera looks
        // straight up or down, and the quads then have no width.
        const Vector3f r(f.z, 0.0f, -f.x);
        const float length = Magnitude(r);
        c.right = length > 0.00001f ? r / length : Vector3f::zero;
        c.up = Vector3f(0.0f, 1.0f, 0.0f);
    }
    const Transform* const transform = GetGameObject()->GetTransform();
    if (info.useWorldSpace || transform == nullptr)
    {
        c.m = view;
        c.cameraVelocity = camera->GetVelocity();
    }
    else
    {
        Matrix4x4f world;
        transform->GetLocalToWorldMatrixNoScale(world);
        Matrix4x4f::MultiplyAffine(view, world, c.m);
        // Particle velocities are in the emitter's space here, so the camera's world velocity is
        // turned into it before the two are subtracted.
        c.cameraVelocity = RotateVectorByQuat(Conjugate(transform->GetRotation()), camera->GetVelocity());
    }
    c.limit = ComputeSizeLimit(*camera, m_MaxParticleSize);
    c.velocityScale = m_VelocityScale;
    c.lengthScale = m_LengthScale;
    c.cameraVelocityScale = m_CameraVelocityScale;

    if (m_StretchParticles == kLegacySortedBillboard)
        SortLegacyParticlesByDepth(particles, c.m);
    const size_t tileCount = m_UVTiles.size();
    // The frames shown over a whole life: 4 tiles at 2.5 cycles make 10.
    const float frames = static_cast<float>(SaturatingTruncate<int>(static_cast<float>(tileCount) * m_UVAnimation.cycles));

    DynamicVBO& vbo = device.GetDynamicVBO();
    const size_t count = particles.size();
    const uint32_t vertexCount = static_cast<uint32_t>(4 * count);
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kLegacyQuadChannelMask, vertexCount, 0, kDrawQuads, &vertices, &indices))
        return;
    const LegacyParticleRenderMode stored = GetRenderMode();
    // The sorted and vertical modes differ from these two just in draw order and axes, both
    // already settled above.
    const LegacyParticleRenderMode mode = stored == kLegacySortedBillboard ? kLegacyBillboard
                                          : stored == kLegacyVerticalBillboard ? kLegacyHorizontalBillboard
                                                                               : stored;
    LegacyQuadVertex* out = static_cast<LegacyQuadVertex*>(vertices);
    bool rotating = false;
    for (size_t i = 0; i < count; ++i)
    {
        const Particle& particle = particles[i];
        // Once one particle is rotated, all later ones take the turned path; for a rotation of 0
        // it gives the same corners, as the cosine is 1 and the sine 0.
        rotating = rotating || particle.rotation != 0.0f;
        // A mode that matches no branch keeps these zeros, yet four vertices are still written, as
        // the chunk was sized for.
        Vector3f corners[4] = {Vector3f::zero, Vector3f::zero, Vector3f::zero, Vector3f::zero};
        if (mode == kLegacyBillboard)
            LegacyBillboardCorners(c.m, c.limit, particle, rotating, corners);
        else if (mode == kLegacyStretchForward || mode == kLegacyStretch)
            StretchedQuad(c, particle, mode == kLegacyStretchForward, corners);
        else if (mode == kLegacyHorizontalBillboard)
            AxisBillboard(c, particle, rotating, corners);
        // Same corner order as the corner functions: top left, top right, bottom right, bottom
        // left.
        Vector2f uv[4] = {Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f)};
        if (tileCount >= 1)
        {
            const Rectf& t = m_UVTiles[LegacyTileFrame(particle.energy, particle.startEnergy, frames, tileCount)];
            uv[0] = Vector2f(t.x, t.y + t.height);
            uv[1] = Vector2f(t.x + t.width, t.y + t.height);
            uv[2] = Vector2f(t.x + t.width, t.y);
            uv[3] = Vector2f(t.x, t.y);
        }
        for (int k = 0; k < 4; ++k)
            *out++ = LegacyQuadVertex{corners[k], Vector3f(0.0f, 0.0f, 1.0f), particle.color, uv[k]};
    }
    vbo.ReleaseChunk(vertexCount, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The corners are already in camera space, so the view would otherwise be applied twice.
    device.SetViewMatrix(identity.GetPtr());
    ApplyCustomProperties(device);
    vbo.DrawChunk(channels);
    device.SetViewMatrix(view.GetPtr());
}
