// The solver passes of a cloth step: distances, volume, attachments, skinning, collisions and
// self-collision, the velocities and the bodies pushed, and tearing.
#include "Platform/PhysicsKit/Cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/PhysicsKit/ClothCollision.h"
#include "Platform/PhysicsKit/ClothMesh.h"
#include "Platform/PhysicsKit/ClothSolverLimits.h"
#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
namespace
{
// Moves two vertices towards the distance, each by its share of the inverse mass.
void ProjectDistance(Vector3f& a, Vector3f& b, float wa, float wb, float distance, float stiffness)
{
    const float w = wa + wb;
    // Two vertices of zero inverse mass cannot move, and the division below would be by zero.
    if (w <= 0.0f)
        return;
    const Vector3f delta = b - a;
    const float length = Magnitude(delta);
    // Coincident vertices give no direction to move along.
    if (length <= 1e-9f)
        return;
    // With length 1.2, distance 1, stiffness 1 and both weights 1, the factor is 0.2 / 2.4 and the
    // correction 0.1 long, so each end moves 0.1 and the length becomes 1. With wa 0, b alone
    // moves the whole 0.2.
    const Vector3f correction = delta * ((length - distance) / (length * w) * stiffness);
    a += correction * wa;
    b -= correction * wb;
}

// A grid cell of 16 bits per axis; cells that wrap onto one another only cost a distance test.
uint64_t CellKey(const Vector3f& position, float cellSize)
{
    const auto cell = [cellSize](float value) {
        // Rounding down rather than towards zero keeps the cells on either side of 0 apart: at
        // cell size 0.1 a value of -0.05 falls in cell -1, masked to 0xFFFF, while 0.05 falls in
        // cell 0.
        return static_cast<uint64_t>(static_cast<int64_t>(std::floor(value / cellSize)) & 0xFFFF);
    };
    return (cell(position.x) << 32) | (cell(position.y) << 16) | cell(position.z);
}
}

void Cloth::SolveDistances(const KitVector<ClothEdge>& edges, float stiffness)
{
    // Each edge works on positions already moved by the edges before it, so one call only
    // approaches the solution and the result depends on the edge order.
    for (const ClothEdge& edge : edges)
        ProjectDistance(m_Positions[edge.a], m_Positions[edge.b], m_SolveInverseMass[edge.a], m_SolveInverseMass[edge.b],
                        edge.restLength, stiffness);
}

// One projection of the volume the closed surface encloses onto pressure times its rest volume.
void Cloth::SolveVolume()
{
    // A pressure of 1 aims at the rest volume, 2 at twice that.
    const float target = m_Pressure * m_RestVolume;
    m_Gradients.assign(m_Positions.size(), Vector3f(0.0f, 0.0f, 0.0f));
    // The terms are signed and largely cancel when the cloth is far from the origin, so they are
    // summed in double.
    double volume = 0.0;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint32_t a = m_Triangles[t];
        const uint32_t b = m_Triangles[t + 1];
        const uint32_t c = m_Triangles[t + 2];
        // This product is six times the signed volume of the tetrahedron from the origin to the
        // triangle. Over a closed surface the sum does not depend on where the origin lies. The
        // gradient for each corner is the cross product of the other two, over 6.
        volume += Dot(m_Positions[a], Cross(m_Positions[b], m_Positions[c]));
        m_Gradients[a] += Cross(m_Positions[b], m_Positions[c]) / 6.0f;
        m_Gradients[b] += Cross(m_Positions[c], m_Positions[a]) / 6.0f;
        m_Gradients[c] += Cross(m_Positions[a], m_Positions[b]) / 6.0f;
    }
    float weight = 0.0f;
    for (size_t v = 0; v < m_Positions.size(); ++v)
        weight += m_SolveInverseMass[v] * SqrMagnitude(m_Gradients[v]);
    // The weight vanishes when no movable vertex can change the volume, and dividing by it would
    // throw the vertices far away.
    if (weight <= 1e-12f)
        return;
    // With volume 0.8, target 1 and weight 0.5, lambda is 0.4: vertices move along their
    // gradients, which grows the volume by about 0.2. Too large a volume gives a negative lambda
    // and shrinks it.
    const float lambda = -(static_cast<float>(volume / 6.0) - target) / weight;
    for (size_t v = 0; v < m_Positions.size(); ++v)
        m_Positions[v] += m_Gradients[v] * (lambda * m_SolveInverseMass[v]);
}

// One-way attachments hold their vertices on the shape; two-way ones share the way with the
// body by the attachment response, and pull on it after the last pass.
void Cloth::SolveAttachments(bool last, float timeStep)
{
    for (const Attachment& attachment : m_Attachments)
    {
        const Vector3f target = TransformPoint(attachment.shape->GetGlobalPose(), attachment.local);
        Vector3f& position = m_Positions[attachment.vertex];
        if ((attachment.flags & kClothAttachmentTwoWay) == 0)
        {
            // The vertex is placed whatever its inverse mass, and the body feels nothing.
            position = target;
            continue;
        }
        // Measured before the vertex moves, since the impulse below needs the full gap.
        const Vector3f apart = position - target;
        // With a response of 0.25 the vertex closes 75% of the gap, and the other 25% goes into
        // the pull on the body.
        position -= apart * (1.0f - m_AttachmentResponse);
        Actor& actor = attachment.shape->GetActor();
        // Only the last pass pulls; otherwise the body would get an impulse for each pass of the
        // step. Static and kinematic bodies are left alone.
        if (last && actor.IsDynamic() && !actor.ReadBodyFlag(kBodyFlagKinematic))
            actor.AddForceAtPos(apart * (m_Mass[attachment.vertex] * m_AttachmentResponse / timeStep), target,
                                kForceModeImpulse);
    }
}

void Cloth::SolveSkinning()
{
    if (m_ConstrainPositions.empty() || m_Coefficients.empty())
        return;
    // Vertices past the end of the shortest array are not constrained. SplitVertex lengthens
    // m_Positions but neither of the other two.
    const size_t count = std::min({m_Positions.size(), m_ConstrainPositions.size(), m_Coefficients.size()});
    const bool hasNormals = m_ConstrainNormals.size() >= count;
    for (size_t v = 0; v < count; ++v)
    {
        const ClothConstrainCoefficients& limits = m_Coefficients[v];
        const Vector3f& skinned = m_ConstrainPositions[v];
        // Without normals the offsets along them vanish, so both spheres below are centred on the
        // skinned position.
        const Vector3f normal = hasNormals ? m_ConstrainNormals[v] : Vector3f(0.0f, 0.0f, 0.0f);
        Vector3f& position = m_Positions[v];
        if (limits.collisionSphereDistance > 0.0f && limits.collisionSphereRadius > 0.0f)
        {
            // The sphere lies behind the skinned position and keeps the vertex out. With distance
            // and radius both 0.5 its surface just touches the skinned position.
            const Vector3f centre = skinned - normal * limits.collisionSphereDistance;
            const Vector3f offset = position - centre;
            const float distance = Magnitude(offset);
            // A vertex at the very centre has no direction outwards, so it leaves along the
            // normal.
            if (distance < limits.collisionSphereRadius)
                position = centre + (distance > 1e-9f ? offset / distance : normal) * limits.collisionSphereRadius;
        }
        // Zero, negative and NaN distances all pin the vertex to the skinned position, overriding
        // the push out of the sphere above.
        if (!(limits.maxDistance > 0.0f))
        {
            position = skinned;
            continue;
        }
        // The bias shifts the allowed sphere along the normal. With maxDistance 0.2 and bias 1 the
        // centre is 0.2 outwards, so along the normal the vertex ranges from the skinned position
        // to 0.4 out; bias -1 mirrors this inwards.
        const Vector3f centre = skinned + normal * (limits.maxDistanceBias * limits.maxDistance);
        const Vector3f offset = position - centre;
        const float distance = Magnitude(offset);
        if (distance > limits.maxDistance)
            position = centre + offset * (limits.maxDistance / distance);
    }
}

void Cloth::SolveCollisions(bool last)
{
    if (m_Shapes.empty())
        return;
    // A thickness of 0 becomes 1e-5, so a vertex lying exactly on a surface still counts as
    // touching.
    const float thickness = AtLeastSmallest(m_Thickness);
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        if (m_SolveInverseMass[v] <= 0.0f || m_Held[v] != 0)
            continue;
        for (uint32_t s = 0; s < m_Shapes.size(); ++s)
        {
            SurfacePoint surface;
            if (!m_Shapes[s].Query(m_Positions[v], thickness, surface) || surface.distance >= thickness)
                continue;
            const float push = thickness - surface.distance;
            // The next shape is tested against the pushed position, so between two close shapes
            // the later one has the last word.
            m_Positions[v] += surface.normal * push;
            // Contacts carry the push of the last pass only, not the sum over passes.
            // UpdateVelocities and PushBodies read them afterwards, so both must follow that pass.
            if (last)
                m_Contacts.push_back({v, s, surface.normal, push});
        }
    }
}

// Vertices that are not neighbours at rest keep the self-collision thickness apart.
void Cloth::SolveSelfCollision()
{
    const float thickness = m_SelfCollisionThickness;
    if (!(thickness > 0.0f))
        return;
    const uint32_t count = GetVertexCount();
    m_Cells.resize(count);
    // The cell fills the upper 48 bits and the vertex the lower 16, so sorting groups vertices by
    // cell. Vertex 5 in cell (1, 0, 0) gives 0x0001000000000005. Vertex numbers must therefore fit
    // in 16 bits.
    for (uint32_t v = 0; v < count; ++v)
        m_Cells[v] = (CellKey(m_Positions[v], thickness) << 16) | v;
    std::sort(m_Cells.begin(), m_Cells.end());
    const auto cellOf = [](uint64_t entry) { return entry >> 16; };
    for (uint32_t v = 0; v < count; ++v)
    {
        const Vector3f& position = m_Positions[v];
        // Cells are as wide as the thickness, so vertices closer than that lie in the same cell or
        // in adjoining ones, 27 in all.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                {
                    const Vector3f probe = position + Vector3f(static_cast<float>(dx), static_cast<float>(dy),
                                                               static_cast<float>(dz)) * thickness;
                    const uint64_t cell = CellKey(probe, thickness);
                    // The cell with vertex bits of 0 is the smallest entry it can have, so the
                    // search lands on its first vertex.
                    auto entry = std::lower_bound(m_Cells.begin(), m_Cells.end(), cell << 16);
                    for (; entry != m_Cells.end() && cellOf(*entry) == cell; ++entry)
                    {
                        const uint32_t other = static_cast<uint32_t>(*entry & 0xFFFF);
                        // Taking only higher numbers handles a pair once and skips the vertex
                        // itself. Pairs resting closer than the thickness are exempt, or this pass
                        // would fight their edges; a torn copy shares its original's rest position
                        // and is exempt as well.
                        if (other <= v || SqrMagnitude(m_Rest[other] - m_Rest[v]) < thickness * thickness)
                            continue;
                        Vector3f& a = m_Positions[v];
                        Vector3f& b = m_Positions[other];
                        const float wa = m_SolveInverseMass[v];
                        const float wb = m_SolveInverseMass[other];
                        Vector3f apart = b - a;
                        if (SqrMagnitude(apart) >= thickness * thickness || wa + wb <= 0.0f)
                            continue;
                        // Vertices that met exactly part the way they came.
                        if (SqrMagnitude(apart) <= 1e-18f)
                            apart = m_Previous[other] - m_Previous[v];
                        const float length = Magnitude(apart);
                        if (length <= 1e-9f)
                            continue;
                        // The direction may come from the previous positions, but the missing gap
                        // is measured from the current ones. At thickness 0.1, a gap of 0.06 and
                        // equal weights, each vertex moves 0.02.
                        const Vector3f correction = apart * ((thickness - Magnitude(b - a)) / (length * (wa + wb)));
                        a -= correction * wa;
                        b += correction * wb;
                    }
                }
    }
}

void Cloth::UpdateVelocities(float timeStep)
{
    const float perSecond = 1.0f / timeStep;
    // Velocity is taken from the whole displacement, so every correction made by the passes feeds
    // into it. The time step must not be 0.
    for (size_t v = 0; v < m_Positions.size(); ++v)
        m_Velocities[v] = (m_Positions[v] - m_Previous[v]) * perSecond;
    // Friction slows the motion along the surface by at most friction times the push it took.
    for (const Contact& contact : m_Contacts)
    {
        const Actor& actor = m_Shapes[contact.shape].GetShape().GetActor();
        const Vector3f surface = actor.IsDynamic() ? actor.GetPointVelocity(m_Positions[contact.vertex]) : Vector3f(0.0f, 0.0f, 0.0f);
        Vector3f& velocity = m_Velocities[contact.vertex];
        // Friction works relative to the surface, so cloth on a moving body is dragged along with
        // it.
        const Vector3f relative = velocity - surface;
        const Vector3f along = relative - contact.normal * Dot(relative, contact.normal);
        const float speed = Magnitude(along);
        if (speed <= 1e-9f)
            continue;
        // With friction 0.5, push 0.01 and a step of 0.02 the limit is 0.25: a sliding speed of
        // 0.1 stops entirely, while 1 drops to 0.75. The cap at the speed itself keeps friction
        // from reversing the motion.
        const float slowed = std::min(speed, m_Friction * contact.push * perSecond);
        velocity -= along * (slowed / speed);
    }
}

void Cloth::PushBodies(float timeStep)
{
    if ((m_Flags & kClothCollisionTwoWay) == 0 || !(m_CollisionResponse > 0.0f))
        return;
    for (const Contact& contact : m_Contacts)
    {
        Actor& actor = const_cast<Actor&>(m_Shapes[contact.shape].GetShape().GetActor());
        if (!actor.IsDynamic() || actor.ReadBodyFlag(kBodyFlagKinematic))
            continue;
        // The push over the step is the speed the vertex gained, and times its mass that is an
        // impulse. It acts against the normal, opposite to the way the vertex was moved.
        const float impulse = m_Mass[contact.vertex] * contact.push / timeStep * m_CollisionResponse;
        actor.AddForceAtPos(contact.normal * -impulse, m_Positions[contact.vertex], kForceModeImpulse);
    }
}

// Each edge stretched past the tear factor splits one of its vertices, while there is room.
void Cloth::Tear()
{
    bool torn = false;
    // Sized before any split, which is enough: the edges come from the old topology and never name
    // a new copy.
    KitVector<uint8_t> split(m_Positions.size(), 0);
    for (const ClothEdge& edge : m_Topology.GetEdges())
    {
        if (m_Positions.size() >= m_Capacity)
            break;
        // The vertex's triangle list goes stale once it is split, so both ends of a torn edge wait
        // for the rebuild before they can split again.
        if (split[edge.a] != 0 || split[edge.b] != 0 || !(edge.restLength > 0.0f))
            continue;
        const Vector3f delta = m_Positions[edge.b] - m_Positions[edge.a];
        if (Magnitude(delta) <= m_TearFactor * edge.restLength)
            continue;
        // The direction points from the vertex being split to the other end. The second end is
        // tried only when all triangles at the first lie on one side.
        if (SplitVertex(edge.a, delta) || SplitVertex(edge.b, -delta))
        {
            split[edge.a] = split[edge.b] = 1;
            torn = true;
        }
    }
    // Rebuilding waits until the loop is done, since it would replace the edge list being walked.
    if (torn)
        RebuildTopology();
}

// The triangles at the vertex on the far side of the plane through it across the direction
// take a copy of the vertex: the crack runs across the stretch. False when all lie on one side.
bool Cloth::SplitVertex(uint32_t vertex, const Vector3f& direction)
{
    uint32_t count;
    const uint32_t* triangles = m_Topology.TrianglesAt(vertex, count);
    const auto ahead = [&](uint32_t triangle) {
        const Vector3f centre = (m_Positions[m_Triangles[triangle * 3]] + m_Positions[m_Triangles[triangle * 3 + 1]] +
                                 m_Positions[m_Triangles[triangle * 3 + 2]]) /
                                3.0f;
        return Dot(centre - m_Positions[vertex], direction) > 0.0f;
    };
    uint32_t aheadCount = 0;
    for (uint32_t i = 0; i < count; ++i)
        aheadCount += ahead(triangles[i]) ? 1 : 0;
    // Splitting here would open no crack: either no triangle would take the copy, or all would and
    // leave the original without any.
    if (aheadCount == 0 || aheadCount == count)
        return false;
    // The new vertex goes at the end, so its number is the count before the arrays grow. The
    // arrays below share the vertex numbering and must grow together.
    const uint32_t copy = GetVertexCount();
    m_Positions.push_back(m_Positions[vertex]);
    m_Previous.push_back(m_Previous[vertex]);
    m_Velocities.push_back(m_Velocities[vertex]);
    m_Rest.push_back(m_Rest[vertex]);
    m_Parents.push_back(vertex);
    m_SolveInverseMass.push_back(m_SolveInverseMass[vertex]);
    m_Held.push_back(0);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t triangle = triangles[i];
        // The side comes out the same as when counted above, because the copy has the vertex's
        // position and a rewritten corner does not shift any centre.
        if (!ahead(triangle))
            continue;
        for (uint32_t c = 0; c < 3; ++c)
        {
            if (m_Triangles[triangle * 3 + c] == vertex)
                m_Triangles[triangle * 3 + c] = copy;
        }
    }
    return true;
}

// A tearable attachment lets go of a vertex whose edges stretch past the attachment tear factor.
void Cloth::TearAttachments()
{
    if (m_Attachments.empty())
        return;
    KitVector<uint8_t> overstretched(m_Positions.size(), 0);
    for (const ClothEdge& edge : m_Topology.GetEdges())
    {
        // One overlong edge marks both its ends. With factor 2 and rest length 0.1, anything
        // longer than 0.2 counts.
        if (Magnitude(m_Positions[edge.b] - m_Positions[edge.a]) > m_AttachmentTearFactor * edge.restLength)
            overstretched[edge.a] = overstretched[edge.b] = 1;
    }
    m_Attachments.erase(std::remove_if(m_Attachments.begin(), m_Attachments.end(),
                                       [&overstretched](const Attachment& attachment) {
                                           return (attachment.flags & kClothAttachmentTearable) != 0 &&
                                                  overstretched[attachment.vertex] != 0;
                                       }),
                        m_Attachments.end());
}
}
