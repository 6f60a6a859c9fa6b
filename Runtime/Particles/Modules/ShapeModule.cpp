/*
 * Gives newly born particles a start point and a direction on a shape. Awake resolves the mesh,
 * fills the vertex and triangle caches and seeds the generator; Emit then calls SampleShape for
 * one particle after another, which turns to SampleMesh and those caches for a mesh. The random
 * choices come from the one generator in sequence, so adding, dropping or reordering a draw
 * changes the placements that follow for a given seed. GetBounds works apart from this path, from
 * the settings and the box last stored by CaptureMeshBounds.
 */
#include "Runtime/Particles/Modules/ShapeModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Data/ParticleArrays.h"
#include "Runtime/Particles/Data/ParticleSystemState.h"

namespace
{
constexpr float kShapePi = 3.1415927f;
constexpr float kShapeTwoPi = 6.2831855f;

Vector3f NormalizeShapeVector(const Vector3f& v)
{
    // A vector too short to divide by gives zero instead of a huge or infinite result; a NaN
    // length fails the comparison and gives zero too.
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : Vector3f::zero;
}

// A point on the unit sphere from two values in [0, 1].
Vector3f UnitSpherePoint(float a, float b)
{
    // Equal steps of height cut equal areas from a sphere, so a uniform z spreads the points
    // evenly: a = 0 gives z = 1, a = 0.5 the equator, a = 1 gives z = -1.
    const float z = 1.0f - 2.0f * a;
    const float theta = kShapeTwoPi * (1.0f - b);
    const float s = std::sqrt(1.0f - z * z);
    return Vector3f(s * std::cos(theta), s * std::sin(theta), z);
}

// A point of the unit disc, uniform over its area, from two values in [0, 1].
void UnitDiscPoint(float a, float b, float& x, float& y)
{
    const float theta = kShapeTwoPi * (1.0f - a);
    // Without the square root the points would crowd at the centre. Half the radius is reached at
    // b = 0.75, so a quarter of the points fall in the inner quarter of the area.
    const float rho = std::sqrt(1.0f - b);
    x = rho * std::cos(theta);
    y = rho * std::sin(theta);
}

// The unit circle's direction at the angle of a value in [0, 1].
void UnitCirclePoint(float a, float& x, float& y)
{
    const float theta = kShapeTwoPi * (1.0f - a);
    x = std::cos(theta);
    y = std::sin(theta);
    // The pair is already close to unit length; the division takes out the rounding of the sine
    // and cosine.
    const float length = std::sqrt(x * x + y * y);
    if (length > 1e-5f)
    {
        x /= length;
        y /= length;
    }
    else
    {
        x = y = 0.0f;
    }
}

uint8_t SampledChannel(float fraction)
{
    // Clamping comes first because converting an out-of-range float to an integer is undefined;
    // NaN fails the first comparison and gives 0. Adding 0.5 rounds to nearest: 0.5 becomes 128,
    // 1.0 stays 255.
    const float clamped = fraction > 0.0f ? (fraction < 1.0f ? fraction : 1.0f) : 0.0f;
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

uint8_t TintChannel(uint8_t sampled, uint8_t color)
{
    // The added 1 lets a white sample keep the colour exactly: 255 gives (256 * color) >> 8 =
    // color. A sample of 127 halves 200 to 100, and 0 gives 0.
    return static_cast<uint8_t>(((sampled + 1) * color) >> 8);
}
}

void ShapeModule::Awake(const ParticleSystemSettings& settings)
{
    // The node has to leave an earlier mesh's list before it can be linked into another one.
    m_MeshNode.RemoveFromList();
    m_ResolvedMesh = m_Mesh;
    if (m_ResolvedMesh != nullptr)
        m_ResolvedMesh->GetObjectUsers().PushBack(m_MeshNode);
    RebuildMeshCaches();
    Reseed(settings);
}

void ShapeModule::Reseed(const ParticleSystemSettings& settings)
{
    // A fixed seed restarts the same sequence of draws, so the same emission repeats its
    // placements.
    m_Random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : NextParticleSystemSeed());
}

void ShapeModule::RebuildMeshCaches()
{
    // Emptied before the early returns, so that without a usable mesh SampleMesh finds empty
    // caches and returns false.
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    Mesh* const mesh = m_ResolvedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || !mesh->HasVertexData())
        return;
    const GfxPrimitiveType topology = mesh->GetSubMesh(0).GetTopology();
    if (topology != kPrimitiveTriangles && topology != kPrimitiveTriangleStrip)
    {
        // Only the resolved pointer is dropped. The m_Mesh setting stays, so the next Awake tries
        // the same mesh again.
        m_ResolvedMesh = nullptr;
        return;
    }

    const uint32_t vertexCount = mesh->GetVertexCount();
    const VertexData& vertexData = mesh->GetVertexData();
    const bool hasNormals = vertexData.HasChannel(kShaderChannelNormal);
    const bool hasColors = vertexData.HasChannel(kShaderChannelColor);
    // The normal and colour iterators are read and advanced only under their channel flags;
    // without the channel they are left untouched.
    StridedIterator<Vector3f> position = mesh->GetVertexBegin();
    StridedIterator<Vector3f> normal = mesh->GetNormalBegin();
    StridedIterator<ColorRGBA32> color = mesh->GetColorBegin();
    // The new elements hold no defined values, so the loop has to write position, normal and
    // colour for each vertex, whichever channels exist.
    m_Vertices.resize_uninitialized(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        m_Vertices[i].position = *position;
        ++position;
        m_Vertices[i].normal = Vector3f::zero;
        if (hasNormals)
        {
            m_Vertices[i].normal = *normal;
            ++normal;
        }
        m_Vertices[i].color = ColorRGBA32(255, 255, 255, 255);
        if (hasColors)
        {
            m_Vertices[i].color = *color;
            ++color;
        }
    }

    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetTriangles(indices, 0);
    // Written as t + 2 < size so that an empty list cannot wrap the unsigned size, and a trailing
    // incomplete triple is left out: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const uint32_t i0 = indices[t];
        const uint32_t i1 = indices[t + 1];
        const uint32_t i2 = indices[t + 2];
        // SampleMesh looks vertices up by these indices without a check, so a triangle pointing
        // past the vertex cache must not get into the list.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
            continue;
        const Vector3f& p0 = m_Vertices[i0].position;
        const float area = 0.5f * Magnitude(Cross(m_Vertices[i1].position - p0, m_Vertices[i2].position - p0));
        m_Triangles.push_back({area, {static_cast<uint16_t>(i0), static_cast<uint16_t>(i1), static_cast<uint16_t>(i2)}});
        m_TotalArea += area;
    }
    // The order does not change the odds; it lets the linear search in SampleMesh end sooner, as
    // the large triangles are hit most often.
    std::sort(m_Triangles.begin(), m_Triangles.end(), [](const CachedTriangle& a, const CachedTriangle& b) { return a.area > b.area; });
}

void ShapeModule::CaptureMeshBounds()
{
    m_MeshMinimum = m_MeshMaximum = Vector3f::zero;
    if (m_ResolvedMesh == nullptr || m_ResolvedMesh->GetSubMeshCount() == 0)
        return;
    const AABB& box = m_ResolvedMesh->GetSubMesh(0).localAABB;
    m_MeshMinimum = box.GetCenter() - box.GetExtent();
    m_MeshMaximum = box.GetCenter() + box.GetExtent();
}

bool ShapeModule::SampleMesh(Vector3f& position, Vector3f& normal, ColorRGBA32& color)
{
    if (m_ResolvedMesh == nullptr || m_Vertices.empty() || m_Triangles.empty())
        return false;
    if (placementMode == PlacementMode::kVertex)
    {
        // Draws from the whole vertex cache, so area plays no part, and vertices that no cached
        // triangle uses can be picked too.
        const CachedVertex& vertex = m_Vertices[m_Random.Get() % m_Vertices.size()];
        position = vertex.position;
        normal = vertex.normal;
        color = vertex.color;
        return true;
    }
    // Picks a triangle in proportion to its area. With areas 3, 2 and 1 and a target of 4, the
    // running sum goes 3, then 5, and the second one is taken. The total was summed in another
    // order, so rounding may leave the sum just short of the target; the largest triangle, set
    // beforehand, then stands.
    const float target = (1.0f - m_Random.GetFloat()) * m_TotalArea;
    const CachedTriangle* triangle = &m_Triangles[0];
    float sum = 0.0f;
    for (const CachedTriangle& candidate : m_Triangles)
    {
        sum += candidate.area;
        if (sum >= target)
        {
            triangle = &candidate;
            break;
        }
    }
    float u = m_Random.GetFloat();
    float v = m_Random.GetFloat();
    // u and v cover a square, half of which lies outside the triangle. Mirroring that half back
    // keeps the spread even without drawing again: 0.8 and 0.6 become 0.2 and 0.4, leaving 0.4 for
    // the third weight.
    if (u + v > 1.0f)
    {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    float weights[3] = {u, v, 1.0f - u - v};
    if (placementMode == PlacementMode::kEdge)
    {
        // The vertex opposite the chosen edge gives its weight to the edge's two ends.
        const uint32_t opposite = m_Random.Get() % 3;
        // The weights still sum to 1 afterwards: 0.2, 0.3 and 0.5 with the third vertex opposite
        // become 0.45, 0.55 and 0.
        const float half = weights[opposite] * 0.5f;
        weights[opposite] = 0.0f;
        weights[(opposite + 1) % 3] += half;
        weights[(opposite + 2) % 3] += half;
    }
    position = normal = Vector3f::zero;
    float channels[4] = {};
    for (int k = 0; k < 3; ++k)
    {
        const CachedVertex& vertex = m_Vertices[triangle->indices[k]];
        position = position + vertex.position * weights[k];
        // The blended normal may be shorter than 1; Emit normalizes it.
        normal = normal + vertex.normal * weights[k];
        channels[0] += weights[k] * (vertex.color.r / 255.0f);
        channels[1] += weights[k] * (vertex.color.g / 255.0f);
        channels[2] += weights[k] * (vertex.color.b / 255.0f);
        channels[3] += weights[k] * (vertex.color.a / 255.0f);
    }
    color = ColorRGBA32(SampledChannel(channels[0]), SampledChannel(channels[1]), SampledChannel(channels[2]), SampledChannel(channels[3]));
    return true;
}

bool ShapeModule::SampleShape(ParticleArrays& particles, size_t i, float sinAlpha, float cosAlpha, Vector3f& p,
                              Vector3f& d, bool& randomizable)
{
    // The cases may clear this again. Directions are handed back at whatever length they come out,
    // and Emit normalizes them.
    randomizable = randomDirection;
    switch (type)
    {
    case Type::kSphere:
    case Type::kHemisphere:
    case Type::kSphereShell:
    case Type::kHemisphereShell:
    {
        const float a = m_Random.GetFloat();
        const float b = m_Random.GetFloat();
        Vector3f unit = UnitSpherePoint(a, b);
        if (type == Type::kHemisphere || type == Type::kHemisphereShell)
            unit.z = std::fabs(unit.z);
        // A volume places the point at a depth whose cube is uniform; a shell on the surface.
        const bool shell = type == Type::kSphereShell || type == Type::kHemisphereShell;
        // The cube root offsets the small volume near the centre: a draw of 0.125 gives half the
        // radius, inside which lies an eighth of the volume. A shell skips this draw, so it uses
        // up one number fewer per particle.
        p = d = unit * (shell ? radius : radius * std::pow(m_Random.GetFloat(), 0.33333334f));
        break;
    }
    case Type::kCone:
    {
        float x;
        float y;
        // The first draw goes into a local because C++ leaves the order of evaluating arguments
        // open; two draws in one call could swap places between compilers.
        const float a = m_Random.GetFloat();
        UnitDiscPoint(a, m_Random.GetFloat(), x, y);
        p = Vector3f(radius * x, radius * y, 0.0f);
        // A fresh disc point separates the direction from the position yet keeps it within the
        // cone's angle. Without it the direction follows the position: straight along z at the
        // centre, tilted by the full angle at the rim. Either way the choice is settled here, so
        // Emit must not replace it with one from the whole sphere.
        if (randomDirection)
        {
            const float c = m_Random.GetFloat();
            UnitDiscPoint(c, m_Random.GetFloat(), x, y);
        }
        d = Vector3f(x * sinAlpha, y * sinAlpha, cosAlpha);
        randomizable = false;
        break;
    }
    case Type::kBox:
    {
        const float a = m_Random.GetFloat();
        const float b = m_Random.GetFloat();
        const float c = m_Random.GetFloat();
        p = Vector3f(boxX / 2.0f * (1.0f - 2.0f * a), boxY / 2.0f * (1.0f - 2.0f * b), boxZ / 2.0f * (1.0f - 2.0f * c));
        d = Vector3f(0.0f, 0.0f, 1.0f);
        break;
    }
    case Type::kMesh:
    {
        ColorRGBA32 sampled;
        if (!SampleMesh(p, d, sampled))
            return false;
        // The tint multiplies the colour the particle already has, so that colour must be set
        // before Emit runs.
        ColorRGBA32& color = particles.color[i];
        color = ColorRGBA32(TintChannel(sampled.r, color.r), TintChannel(sampled.g, color.g), TintChannel(sampled.b, color.b),
                            TintChannel(sampled.a, color.a));
        break;
    }
    case Type::kConeShell:
    {
        float c;
        float s;
        UnitCirclePoint(m_Random.GetFloat(), c, s);
        p = Vector3f(radius * c, radius * s, 0.0f);
        if (randomDirection)
        {
            const float a = m_Random.GetFloat();
            UnitDiscPoint(a, m_Random.GetFloat(), c, s);
        }
        d = Vector3f(c * sinAlpha, s * sinAlpha, cosAlpha);
        randomizable = false;
        break;
    }
    case Type::kConeVolume:
    {
        float x;
        float y;
        const float a = m_Random.GetFloat();
        UnitDiscPoint(a, m_Random.GetFloat(), x, y);
        d = Vector3f(x * sinAlpha, y * sinAlpha, cosAlpha);
        // The point slides from the base disc along its own direction. randomizable keeps its
        // value here, so a random direction changes where the particle flies but not where it
        // starts.
        p = Vector3f(radius * x, radius * y, 0.0f) + NormalizeShapeVector(d) * (length * m_Random.GetFloat());
        break;
    }
    default:  // Type::kConeVolumeShell
    {
        float c;
        float s;
        UnitCirclePoint(m_Random.GetFloat(), c, s);
        d = Vector3f(c * sinAlpha, s * sinAlpha, cosAlpha);
        p = Vector3f(radius * c, radius * s, 0.0f) + NormalizeShapeVector(d) * (length * m_Random.GetFloat());
        break;
    }
    }
    return true;
}

void ShapeModule::Emit(const ParticleSystemRuntime& runtime, ParticleArrays& particles, const Matrix4x4f& emitMatrix, size_t first)
{
    // Degrees to radians, worked out once per call: 90 gives about 1.5708.
    const float alpha = angle / 360.0f * 2.0f * kShapePi;
    const float sinAlpha = std::sin(alpha);
    const float cosAlpha = std::cos(alpha);
    for (size_t i = first; i < particles.count(); ++i)
    {
        Vector3f p;
        Vector3f d;
        bool randomizable = false;
        // When the mesh yields no point, the particle keeps its position, velocity and colour as
        // they were.
        if (!SampleShape(particles, i, sinAlpha, cosAlpha, p, d, randomizable))
            continue;

        if (randomizable)
        {
            const float a = m_Random.GetFloat();
            d = UnitSpherePoint(a, m_Random.GetFloat());
        }
        d = NormalizeShapeVector(d);
        const Vector3f offset = emitMatrix.MultiplyVector3(Scale(p, runtime.emitterScale));
        particles.position[i] = particles.position[i] + offset;
        // The particle must arrive with its start speed in velocity, since the length is read here
        // before the vector is replaced: (3, 0, 4) becomes 5 along d. A zero direction, as from a
        // mesh without normals, leaves a zero velocity.
        particles.velocity[i] = emitMatrix.MultiplyVector3(d * Magnitude(particles.velocity[i]));
        if (particles.usesRotationAxis())
        {
            // This axis is at right angles to the direction and lies in the xy plane. It shrinks
            // to nothing as d nears the z axis, so below a length of 0.1 the offset is tried in
            // the same way, then the y axis. The negated comparisons send NaN to the fallback as
            // well.
            Vector3f axis(-d.y, d.x, 0.0f);
            if (!(SqrMagnitude(axis) > 0.01f))
                axis = Vector3f(-offset.y, offset.x, 0.0f);
            if (!(SqrMagnitude(axis) > 0.01f))
                axis = Vector3f(0.0f, 1.0f, 0.0f);
            particles.rotationAxis[i] = NormalizeShapeVector(axis);
        }
    }
}

void ShapeModule::GetBounds(Vector3f& minimum, Vector3f& maximum, const Vector3f& scale, float distance0, float distance1) const
{
    const float alpha = angle / 360.0f * 2.0f * kShapePi;
    const float sinAlpha = std::sin(alpha);
    Vector3f m;
    Vector3f M;
    switch (type)
    {
    case Type::kSphere:
    case Type::kSphereShell:
        m = Vector3f(-radius, -radius, -radius);
        M = Vector3f(radius, radius, radius);
        break;
    case Type::kHemisphere:
    case Type::kHemisphereShell:
        m = Vector3f(-radius, -radius, 0.0f);
        M = Vector3f(radius, radius, radius);
        break;
    case Type::kCone:
    case Type::kConeShell:
        m = Vector3f(-radius, -radius, 0.0f);
        M = Vector3f(radius, radius, 0.0f);
        break;
    case Type::kBox:
        M = Vector3f(boxX, boxY, boxZ) * 0.5f;
        m = -M;
        break;
    case Type::kMesh:
        m = m_MeshMinimum;
        M = m_MeshMaximum;
        break;
    default:
    {
        // The outermost line starts on the rim and leans outward: radius 1, length 5 and an angle
        // of 30 degrees reach 1 + 2.5 = 3.5.
        const float reach = radius + length * sinAlpha;
        m = Vector3f(-reach, -reach, 0.0f);
        M = Vector3f(reach, reach, length * std::cos(alpha));
        break;
    }
    }
    m = Scale(m, scale);
    M = Scale(M, scale);

    const bool cone = type == Type::kCone || type == Type::kConeShell;
    Vector3f dmin(-1.0f, -1.0f, -1.0f);
    Vector3f dmax(1.0f, 1.0f, 1.0f);
    // These ranges have to follow the directions SampleShape and Emit produce. The two flat cones
    // keep random directions within their angle, while the other shapes, volume cones included,
    // may then fly anywhere, so the sign of a distance no longer matters.
    if (randomDirection)
    {
        if (cone)
        {
            dmin = Vector3f(-sinAlpha, -sinAlpha, 0.0f);
            dmax = Vector3f(sinAlpha, sinAlpha, 1.0f);
        }
        else
        {
            distance0 = std::fabs(distance0);
            distance1 = std::fabs(distance1);
        }
    }
    else if (type == Type::kHemisphere || type == Type::kHemisphereShell)
    {
        dmin = Vector3f(-1.0f, -1.0f, 0.0f);
    }
    else if (type == Type::kBox)
    {
        dmin = Vector3f::zero;
        dmax = Vector3f(0.0f, 0.0f, 1.0f);
    }
    else if (cone || type == Type::kConeVolume || type == Type::kConeVolumeShell)
    {
        dmin = Vector3f(-sinAlpha, -sinAlpha, 0.0f);
        dmax = Vector3f(sinAlpha, sinAlpha, 1.0f);
    }
    // Both products of distance0 enter the minimum and the maximum because a negative distance
    // swaps them: along a box's z, -2 gives 0 and -2. For a sphere of radius 1 at scale 1, with
    // distances 0 and 5, each axis runs from -6 to 6.
    for (int axis = 0; axis < 3; ++axis)
    {
        const float lo0 = dmin[axis] * distance0;
        const float hi0 = dmax[axis] * distance0;
        minimum[axis] = std::min({lo0, hi0, m[axis] + dmin[axis] * distance1, m[axis]});
        maximum[axis] = std::max({lo0, hi0, M[axis] + dmax[axis] * distance1, M[axis]});
    }
}
