/*
 * Simulates a cloth as point masses on a triangle mesh: positions are predicted first and then
 * corrected by constraints. Step integrates, gathers nearby shapes, repeats the solver passes, and
 * then updates velocities, tearing, sleep and normals. The per-vertex arrays run in parallel under
 * one index, and the mass and topology data are rebuilt from the triangles and rest positions.
 * Step marks the cloth as moved, and WriteReceiveBuffers then copies the result to the caller's
 * buffers once.
 */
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
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
namespace
{
// A vertex of no triangle still has some mass.
constexpr float kSmallestMass = 1e-6f;
// Caps the capacity of a tearable cloth; a mesh that already has more vertices keeps its own
// count.
constexpr uint32_t kMaxVertices = 65535;
// Room for the shapes one step finds before the list grows.
constexpr uint32_t kShapeCapacity = 32;

bool InUnitRange(float value)
{
    // NaN fails both comparisons and is rejected.
    return value >= 0.0f && value <= 1.0f;
}

bool IsNonNegative(float value)
{
    // NaN fails the comparison, while infinity passes it and needs the second check.
    return value >= 0.0f && std::isfinite(value);
}

// The stiffness of one of n passes that, repeated n times, gives the stiffness of the whole step.
float PassStiffness(float stiffness, uint32_t passes)
{
    // For stiffness 0.75 in 2 passes this gives 1 - sqrt(0.25) = 0.5: each pass leaves half the
    // error, so a quarter remains. The cap at 1 keeps the base of pow from going negative, which
    // would give NaN. The pass count must not be 0.
    return 1.0f - std::pow(1.0f - std::min(stiffness, 1.0f), 1.0f / static_cast<float>(passes));
}

template<class T>
T ReadStrided(const void* buffer, uint32_t stride, uint32_t index)
{
    T value;
    // Copied bytewise because the caller's stride may leave the value unaligned. The index is
    // widened first so that the offset is not computed in 32 bits where size_t is wider.
    std::memcpy(&value, static_cast<const uint8_t*>(buffer) + static_cast<size_t>(index) * stride, sizeof(T));
    return value;
}

template<class T>
void WriteStrided(void* buffer, uint32_t stride, uint32_t index, const T& value)
{
    std::memcpy(static_cast<uint8_t*>(buffer) + static_cast<size_t>(index) * stride, &value, sizeof(T));
}

void WriteIndex(void* buffer, uint32_t stride, uint32_t index, uint32_t value, bool sixteenBit)
{
    // The 16-bit form keeps only the low 16 bits, so it suits values up to 65535.
    if (sixteenBit)
        WriteStrided(buffer, stride, index, static_cast<uint16_t>(value));
    else
        WriteStrided(buffer, stride, index, value);
}
}

bool ClothDesc::IsValid() const
{
    // The null check comes first because the next condition reads the mesh.
    if (clothMesh == nullptr || !IsFinite(globalPose) || !IsFinite(externalAcceleration) || collisionGroup >= 32)
        return false;
    // Positions are required and must fit the whole mesh; indices are optional, but a given buffer
    // needs three entries per triangle.
    if (meshData.positions == nullptr || meshData.maxVertices < clothMesh->GetVertexCount() ||
        (meshData.indices != nullptr && meshData.maxIndices < clothMesh->GetTriangleCount() * 3))
        return false;
    // A negative sleep velocity is accepted because SleepVelocity reads it as a request for the
    // SDK's default. At least one solver iteration is needed, since PassStiffness divides by the
    // count.
    return IsNonNegative(thickness) && IsNonNegative(selfCollisionThickness) && IsNonNegative(density) &&
           InUnitRange(bendingStiffness) && InUnitRange(stretchingStiffness) && InUnitRange(dampingCoefficient) &&
           InUnitRange(friction) && IsNonNegative(pressure) && tearFactor > 1.0f && std::isfinite(tearFactor) &&
           IsNonNegative(collisionResponseCoefficient) && InUnitRange(attachmentResponseCoefficient) &&
           attachmentTearFactor >= 1.0f && std::isfinite(attachmentTearFactor) && solverIterations >= 1 &&
           IsNonNegative(wakeUpCounter) && std::isfinite(sleepLinearVelocity);
}

// The description must already be valid: the mesh pointer is dereferenced here without a check.
Cloth::Cloth(Scene& scene, const ClothDesc& desc)
    : userData(desc.userData),
      m_Scene(scene),
      m_Mesh(*desc.clothMesh),
      m_Receive(desc.meshData),
      m_Flags(desc.flags),
      m_Group(desc.collisionGroup),
      m_Thickness(desc.thickness),
      m_SelfCollisionThickness(desc.selfCollisionThickness),
      m_Density(desc.density),
      m_BendingStiffness(desc.bendingStiffness),
      m_StretchingStiffness(desc.stretchingStiffness),
      m_Damping(desc.dampingCoefficient),
      m_Friction(desc.friction),
      m_Pressure(desc.pressure),
      m_TearFactor(desc.tearFactor),
      m_CollisionResponse(desc.collisionResponseCoefficient),
      m_AttachmentResponse(desc.attachmentResponseCoefficient),
      m_AttachmentTearFactor(desc.attachmentTearFactor),
      m_SolverIterations(desc.solverIterations),
      m_ExternalAcceleration(desc.externalAcceleration),
      m_SleepLinearVelocity(desc.sleepLinearVelocity),
      m_WakeCounter(desc.wakeUpCounter)
{
    // The cloth keeps a reference to the mesh rather than a copy, so the mesh must outlive it; the
    // destructor takes this count back.
    ++m_Mesh.m_References;
    const uint32_t count = m_Mesh.GetVertexCount();
    m_Capacity = count;
    if (m_Mesh.IsTearable())
    {
        // The capacity is limited by the receive buffers but never falls below the mesh. For a
        // mesh of 1000 vertices, room for 2000 vertices and 1500 parents gives 1500; room for only
        // 800 parents gives 1000, which leaves nothing to grow into.
        uint32_t capacity = std::min(m_Receive.maxVertices, kMaxVertices);
        if (m_Receive.parentIndices != nullptr)
            capacity = std::min(capacity, m_Receive.maxParentIndices);
        m_Capacity = std::max(capacity, count);
    }
    m_Positions.reserve(m_Capacity);
    for (uint32_t v = 0; v < count; ++v)
        m_Positions.push_back(TransformPoint(desc.globalPose, m_Mesh.GetPoints()[v]));
    // The posed points are the rest shape, so masses are measured at the size the cloth has after
    // the global pose is applied.
    m_Rest = m_Positions;
    m_Previous = m_Positions;
    m_Velocities.assign(count, Vector3f(0.0f, 0.0f, 0.0f));
    m_Parents.resize(count);
    // Each vertex of the mesh starts as its own parent.
    for (uint32_t v = 0; v < count; ++v)
        m_Parents[v] = v;
    m_Triangles = m_Mesh.m_Triangles;
    RebuildTopology();
    // Taken before any step moves the vertices, and after the positions and triangles it reads
    // have been set.
    m_RestVolume = GetVolume();
    ComputeNormals();
    // A wake counter of zero creates the cloth asleep.
    m_Sleeping = m_WakeCounter <= 0.0f;
}

Cloth::~Cloth()
{
    --m_Mesh.m_References;
}

// Must run again whenever the triangles or rest positions change, since edges, masses and the size
// of the normal array all follow from them.
void Cloth::RebuildTopology()
{
    m_Topology.Build(m_Triangles, m_Rest);
    const size_t count = m_Positions.size();
    m_Mass.assign(count, 0.0f);
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint32_t a = m_Triangles[t];
        const uint32_t b = m_Triangles[t + 1];
        const uint32_t c = m_Triangles[t + 2];
        // Each corner takes a third of the triangle's rest area. A right triangle with legs 1 and
        // 2 has area 1, so at density 3 each corner gains mass 1. Using rest positions keeps the
        // mass constant while the cloth stretches.
        const float third = Magnitude(Cross(m_Rest[b] - m_Rest[a], m_Rest[c] - m_Rest[a])) * 0.5f / 3.0f;
        m_Mass[a] += third;
        m_Mass[b] += third;
        m_Mass[c] += third;
    }
    m_InverseMass.resize(count);
    const float density = AtLeastSmallest(m_Density);
    for (size_t v = 0; v < count; ++v)
    {
        // The floor keeps the inverse mass finite, at most about 1e6, even for a vertex that no
        // triangle uses.
        m_Mass[v] = std::max(m_Mass[v] * density, kSmallestMass);
        m_InverseMass[v] = 1.0f / m_Mass[v];
    }
    m_Normals.resize(count);
}

// ---- settings ----

void Cloth::SetThickness(float thickness)
{
    // A rejected value is reported and the current setting stays; the other setters of this group
    // do the same.
    if (!IsNonNegative(thickness))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetThickness: the thickness must not be negative");
        return;
    }
    m_Thickness = thickness;
}

void Cloth::SetSelfCollisionThickness(float thickness)
{
    if (!IsNonNegative(thickness))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetSelfCollisionThickness: the thickness must not be negative");
        return;
    }
    m_SelfCollisionThickness = thickness;
}

void Cloth::SetBendingStiffness(float stiffness)
{
    if (!InUnitRange(stiffness))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetBendingStiffness: the stiffness is 0 to 1");
        return;
    }
    m_BendingStiffness = stiffness;
}

void Cloth::SetStretchingStiffness(float stiffness)
{
    if (!InUnitRange(stiffness))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetStretchingStiffness: the stiffness is 0 to 1");
        return;
    }
    m_StretchingStiffness = stiffness;
}

void Cloth::SetDampingCoefficient(float damping)
{
    if (!InUnitRange(damping))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetDampingCoefficient: the damping is 0 to 1");
        return;
    }
    m_Damping = damping;
}

void Cloth::SetFriction(float friction)
{
    if (!InUnitRange(friction))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetFriction: the friction is 0 to 1");
        return;
    }
    m_Friction = friction;
}

void Cloth::SetPressure(float pressure)
{
    if (!IsNonNegative(pressure))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetPressure: the pressure must not be negative");
        return;
    }
    m_Pressure = pressure;
}

void Cloth::SetTearFactor(float factor)
{
    // Negated so that NaN, for which every comparison is false, is rejected too.
    if (!(factor > 1.0f) || !std::isfinite(factor))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetTearFactor: the tear factor must be above 1");
        return;
    }
    m_TearFactor = factor;
}

void Cloth::SetCollisionResponseCoefficient(float coefficient)
{
    if (!IsNonNegative(coefficient))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetCollisionResponseCoefficient: the coefficient must not be negative");
        return;
    }
    m_CollisionResponse = coefficient;
}

void Cloth::SetAttachmentResponseCoefficient(float coefficient)
{
    if (!InUnitRange(coefficient))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetAttachmentResponseCoefficient: the coefficient is 0 to 1");
        return;
    }
    m_AttachmentResponse = coefficient;
}

void Cloth::SetAttachmentTearFactor(float factor)
{
    if (!(factor >= 1.0f) || !std::isfinite(factor))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetAttachmentTearFactor: the tear factor must be at least 1");
        return;
    }
    m_AttachmentTearFactor = factor;
}

void Cloth::SetExternalAcceleration(const Vector3f& acceleration)
{
    if (!IsFinite(acceleration))
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::SetExternalAcceleration: the acceleration is not finite");
        return;
    }
    m_ExternalAcceleration = acceleration;
}

void Cloth::WakeUp(float counter)
{
    // Even with a counter of 0 the cloth is awake for the next step, and UpdateSleep then decides
    // whether it rests again.
    m_Sleeping = false;
    m_WakeCounter = std::max(counter, 0.0f);
}

void Cloth::PutToSleep()
{
    m_Sleeping = true;
    m_WakeCounter = 0.0f;
    // Cleared so that the cloth does not resume its old motion when it wakes.
    std::fill(m_Velocities.begin(), m_Velocities.end(), Vector3f(0.0f, 0.0f, 0.0f));
}

// ---- attachments, forces and skinning ----

void Cloth::AttachToShape(const Shape& shape, uint32_t flags)
{
    if (&shape.GetScene() != &m_Scene)
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::AttachToShape: the shape must be in the cloth's scene");
        return;
    }
    // Drops earlier attachments to the same shape, so attaching twice does not give a vertex two
    // records for it.
    DetachFromShape(shape);
    const ClothCollisionShape collision(shape);
    // The attachment point is stored in the shape's own frame, so it keeps its place on the shape
    // when the shape moves.
    const Pose inverse = Inverse(shape.GetGlobalPose());
    const float reach = AtLeastSmallest(m_Thickness);
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        SurfacePoint surface;
        // Only vertices the query finds within reach of the shape right now are attached; flags
        // other than the two known ones are masked out.
        if (collision.Query(m_Positions[v], reach, surface))
            m_Attachments.push_back({v, &shape, TransformPoint(inverse, m_Positions[v]),
                                     flags & (kClothAttachmentTwoWay | kClothAttachmentTearable)});
    }
}

void Cloth::DetachFromShape(const Shape& shape)
{
    m_Attachments.erase(std::remove_if(m_Attachments.begin(), m_Attachments.end(),
                                       [&shape](const Attachment& attachment) { return attachment.shape == &shape; }),
                        m_Attachments.end());
}

void Cloth::ForgetShape(const Shape& shape)
{
    // Attachments hold a plain pointer to the shape, so they must go before the shape does. The
    // collision lists are dropped whole, as FindCollisionShapes rebuilds them in the next step
    // that runs.
    DetachFromShape(shape);
    m_Shapes.clear();
    m_Contacts.clear();
}

void Cloth::AddDirectedForceAtPos(const Vector3f& position, const Vector3f& force, float radius, ForceMode mode)
{
    if (!IsFinite(position) || !IsFinite(force) || !IsNonNegative(radius) || mode < kForceModeForce ||
        mode > kForceModeAcceleration)
    {
        KIT_ERROR(kErrorInvalidParameter, "Cloth::AddDirectedForceAtPos: the force is not valid");
        return;
    }
    // The force is only queued: the next step that integrates applies it, and a sleeping or static
    // cloth keeps it until then.
    m_Forces.push_back({position, force, radius, mode});
}

void Cloth::SetPositions(const void* positions, uint32_t byteStride)
{
    if (positions == nullptr)
        return;
    // Reads one entry per current vertex, while the constraint setters below read one per vertex
    // of the mesh. Velocities are left as they are.
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        m_Positions[v] = ReadStrided<Vector3f>(positions, byteStride, v);
        m_Previous[v] = m_Positions[v];
    }
}

void Cloth::SetConstrainPositions(const void* positions, uint32_t byteStride)
{
    if (positions == nullptr)
        return;
    // Sized by the mesh, not by the current vertex count, so code that pairs this array with the
    // positions has to check both sizes.
    const uint32_t count = m_Mesh.GetVertexCount();
    m_ConstrainPositions.resize(count);
    for (uint32_t v = 0; v < count; ++v)
        m_ConstrainPositions[v] = ReadStrided<Vector3f>(positions, byteStride, v);
    // New targets have to be solved for, so a sleeping cloth wakes; a longer remaining counter is
    // kept.
    WakeUp(std::max(m_WakeCounter, kSleepDelay));
}

void Cloth::SetConstrainNormals(const void* normals, uint32_t byteStride)
{
    if (normals == nullptr)
        return;
    const uint32_t count = m_Mesh.GetVertexCount();
    m_ConstrainNormals.resize(count);
    for (uint32_t v = 0; v < count; ++v)
        m_ConstrainNormals[v] = ReadStrided<Vector3f>(normals, byteStride, v);
}

void Cloth::SetConstrainCoefficients(const ClothConstrainCoefficients* coefficients, uint32_t byteStride)
{
    if (coefficients == nullptr)
        return;
    const uint32_t count = m_Mesh.GetVertexCount();
    m_Coefficients.resize(count);
    for (uint32_t v = 0; v < count; ++v)
        m_Coefficients[v] = ReadStrided<ClothConstrainCoefficients>(coefficients, byteStride, v);
}

float Cloth::GetVolume() const
{
    double volume = 0.0;
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const Vector3f& a = m_Positions[m_Triangles[t]];
        const Vector3f& b = m_Positions[m_Triangles[t + 1]];
        const Vector3f& c = m_Positions[m_Triangles[t + 2]];
        // Each triangle spans a tetrahedron with the origin, whose signed volume is this product
        // over 6. On a closed mesh the parts outside cancel: the triangle (1,0,0), (0,1,0),
        // (0,0,1) gives 1/6, and the three faces that close it through the origin add 0. Summing
        // in double limits the rounding when large terms cancel.
        volume += Dot(a, Cross(b, c));
    }
    return static_cast<float>(volume / 6.0);
}

// ---- the step (its solver passes in ClothSolver.cpp) ----

void Cloth::Step(float timeStep, const Vector3f& gravity)
{
    if (m_Sleeping || (m_Flags & kClothStatic) != 0 || timeStep <= 0.0f)
        return;
    Integrate(timeStep, gravity);
    FindCollisionShapes();
    // Spreads the stiffness over the passes, so that changing the iteration count does not by
    // itself make the cloth stiffer.
    const float stretching = PassStiffness(AtLeastSmallest(m_StretchingStiffness), m_SolverIterations);
    const float bending = PassStiffness(m_BendingStiffness, m_SolverIterations);
    const bool bends = (m_Flags & kClothBending) != 0 && m_BendingStiffness > 0.0f;
    // Volume is only meaningful for a closed mesh, so pressure is ignored on an open one.
    const bool inflates = (m_Flags & kClothPressure) != 0 && m_Topology.IsClosed();
    for (uint32_t pass = 0; pass < m_SolverIterations; ++pass)
    {
        const bool last = pass + 1 == m_SolverIterations;
        // The order sets priority: a later constraint can override an earlier one within a pass.
        // Collisions come last so that no other constraint pushes vertices back into a shape
        // afterwards.
        SolveDistances(m_Topology.GetEdges(), stretching);
        if (bends)
            SolveDistances(m_Topology.GetBends(), bending);
        if (inflates)
            SolveVolume();
        SolveAttachments(last, timeStep);
        SolveSkinning();
        if (last && (m_Flags & kClothSelfCollision) != 0)
            SolveSelfCollision();
        SolveCollisions(last);
    }
    // Velocities have to be current before UpdateSleep judges them, and normals come after tearing
    // so that they match the final vertices and triangles.
    UpdateVelocities(timeStep);
    PushBodies(timeStep);
    if ((m_Flags & kClothTearable) != 0 && m_Mesh.IsTearable())
        Tear();
    TearAttachments();
    UpdateSleep(timeStep);
    ComputeNormals();
    m_Moved = true;
}

void Cloth::Integrate(float timeStep, const Vector3f& gravity)
{
    const size_t count = m_Positions.size();
    // A working copy for this step, in which an inverse mass of 0 marks a vertex the solver must
    // not move. The real masses stay intact for the next step.
    m_SolveInverseMass = m_InverseMass;
    m_Held.assign(count, 0);
    for (const Attachment& attachment : m_Attachments)
    {
        m_Held[attachment.vertex] = 1;
        // A one-way attachment pins its vertex, while a two-way one leaves it its mass.
        if ((attachment.flags & kClothAttachmentTwoWay) == 0)
            m_SolveInverseMass[attachment.vertex] = 0.0f;
    }
    // Coefficients count only when constrain positions are set too. The loop stops at the shorter
    // array, so vertices beyond the mesh's own are not pinned here.
    for (size_t v = 0; v < m_Coefficients.size() && v < count && !m_ConstrainPositions.empty(); ++v)
    {
        // A maximum distance of 0, a negative one or NaN pins the vertex.
        if (!(m_Coefficients[v].maxDistance > 0.0f))
            m_SolveInverseMass[v] = 0.0f;
    }
    Vector3f acceleration = m_ExternalAcceleration;
    if ((m_Flags & kClothGravity) != 0)
        acceleration += gravity;
    for (size_t v = 0; v < count; ++v)
        m_Velocities[v] += acceleration * timeStep;
    ApplyDirectedForces(timeStep);
    if ((m_Flags & kClothDamping) != 0 && m_Damping > 0.0f)
        DampEdges();
    // Saved after the velocity changes but before the move, so m_Previous holds where the step
    // began.
    m_Previous = m_Positions;
    for (size_t v = 0; v < count; ++v)
    {
        // Pinned vertices neither move nor keep the speed that gravity and forces have just given
        // them.
        if (m_SolveInverseMass[v] > 0.0f)
            m_Positions[v] += m_Velocities[v] * timeStep;
        else
            m_Velocities[v] = Vector3f(0.0f, 0.0f, 0.0f);
    }
}

void Cloth::ApplyDirectedForces(float timeStep)
{
    for (const DirectedForce& force : m_Forces)
    {
        for (size_t v = 0; v < m_Positions.size(); ++v)
        {
            const float distance = Magnitude(m_Positions[v] - force.position);
            // A radius of 0 skips every vertex, so the division below never has a zero divisor.
            if (!(distance < force.radius))
                continue;
            // Full strength at the centre, fading linearly to nothing at the radius: at distance 1
            // with radius 4 the factor is 0.75.
            const float falloff = 1.0f - distance / force.radius;
            Vector3f change = force.force * falloff;
            // Turns each mode into a velocity change. For a value of 10 on mass 2 over 0.02
            // seconds, a force gives 0.1, an impulse 5, an acceleration 0.2 and a velocity change
            // 10.
            switch (force.mode)
            {
                case kForceModeForce:
                    change *= m_InverseMass[v] * timeStep;
                    break;
                case kForceModeImpulse:
                case kForceModeSmoothImpulse:
                    change *= m_InverseMass[v];
                    break;
                case kForceModeAcceleration:
                    change *= timeStep;
                    break;
                case kForceModeVelocityChange:
                case kForceModeSmoothVelocityChange:
                    break;
            }
            m_Velocities[v] += change;
        }
    }
    // Each force acts in one step only.
    m_Forces.clear();
}

// Takes away the damping share of the velocity each edge's vertices have apart along the edge.
void Cloth::DampEdges()
{
    for (const ClothEdge& edge : m_Topology.GetEdges())
    {
        const float wa = m_SolveInverseMass[edge.a];
        const float wb = m_SolveInverseMass[edge.b];
        const float w = wa + wb;
        // With both ends pinned there is nothing to change, and w is a divisor below.
        if (w <= 0.0f)
            continue;
        const Vector3f direction = m_Positions[edge.b] - m_Positions[edge.a];
        const float length = Magnitude(direction);
        // Vertices that coincide give no direction to damp along.
        if (length <= 1e-9f)
            continue;
        const Vector3f unit = direction / length;
        // Divided by the summed inverse masses so that the lighter end changes more and momentum
        // is kept. With both inverse masses 1, a separation speed of 4 and damping 0.5, this is 4
        // * 0.5 / 2 = 1: each end changes by 1 and a speed of 2 remains.
        const Vector3f apart = unit * (Dot(m_Velocities[edge.b] - m_Velocities[edge.a], unit) * m_Damping / w);
        m_Velocities[edge.a] += apart * wa;
        m_Velocities[edge.b] -= apart * wb;
    }
}

void Cloth::FindCollisionShapes()
{
    // Cleared before the early return, so a cloth with collision turned off keeps no shapes from
    // an earlier step.
    m_Shapes.clear();
    m_Contacts.clear();
    if ((m_Flags & kClothDisableCollision) != 0 || m_Positions.empty())
        return;
    Bounds bounds{m_Positions[0], m_Positions[0]};
    for (size_t v = 0; v < m_Positions.size(); ++v)
    {
        // Covers both the start and the predicted position of each vertex, so shapes that a fast
        // vertex passes on the way are found as well.
        bounds.min = Min(bounds.min, Min(m_Positions[v], m_Previous[v]));
        bounds.max = Max(bounds.max, Max(m_Positions[v], m_Previous[v]));
    }
    const float reach = AtLeastSmallest(m_Thickness);
    bounds.min -= Vector3f(reach, reach, reach);
    bounds.max += Vector3f(reach, reach, reach);
    const uint32_t groups = m_Scene.GroupCollisionMask(m_Group);
    m_FoundShapes.resize(std::max<size_t>(m_FoundShapes.size(), kShapeCapacity));
    uint32_t found;
    // A full list may have been cut short, so it is doubled and the search repeated: exactly 32
    // hits in 32 places leads to another try with 64. The array keeps its size for later steps.
    while ((found = m_Scene.OverlapAABBShapes(bounds, ShapesType::kAll, groups, m_FoundShapes.data(),
                                              static_cast<uint32_t>(m_FoundShapes.size()))) == m_FoundShapes.size())
        m_FoundShapes.resize(m_FoundShapes.size() * 2);
    for (uint32_t i = 0; i < found; ++i)
    {
        const Shape& shape = *m_FoundShapes[i];
        if (shape.IsSolid() && !shape.GetActor().ReadActorFlag(kActorFlagDisableCollision))
            m_Shapes.emplace_back(shape);
    }
}

float Cloth::SleepVelocity() const
{
    // Zero or more is the cloth's own threshold; a negative value selects the SDK parameter, which
    // is stored squared.
    if (m_SleepLinearVelocity >= 0.0f)
        return m_SleepLinearVelocity;
    return std::sqrt(std::max(m_Scene.GetSDK().GetParameter(kParameterDefaultSleepLinearVelocitySquared), 0.0f));
}

void Cloth::UpdateSleep(float timeStep)
{
    float fastest = 0.0f;
    for (const Vector3f& velocity : m_Velocities)
        fastest = std::max(fastest, SqrMagnitude(velocity));
    const float threshold = SleepVelocity();
    // Squared speeds are compared, which avoids a root per vertex. One fast vertex is enough to
    // keep the whole cloth awake.
    if (fastest > threshold * threshold)
    {
        m_WakeCounter = std::max(m_WakeCounter, kSleepDelay);
        return;
    }
    // The counter runs down only in steps where every vertex is slow, so a short pause does not
    // put the cloth to sleep.
    m_WakeCounter -= timeStep;
    if (m_WakeCounter <= 0.0f)
        PutToSleep();
}

void Cloth::ComputeNormals()
{
    m_Normals.assign(m_Positions.size(), Vector3f(0.0f, 0.0f, 0.0f));
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
    {
        const uint32_t a = m_Triangles[t];
        const uint32_t b = m_Triangles[t + 1];
        const uint32_t c = m_Triangles[t + 2];
        // Left at its full length, twice the triangle's area, so larger triangles weigh more in
        // the vertex normal.
        const Vector3f face = Cross(m_Positions[b] - m_Positions[a], m_Positions[c] - m_Positions[a]);
        m_Normals[a] += face;
        m_Normals[b] += face;
        m_Normals[c] += face;
    }
    for (Vector3f& normal : m_Normals)
        normal = NormalizeSafe(normal);
}

void Cloth::WriteReceiveBuffers()
{
    // Without a move since the last write, the caller's buffers and counts stay untouched.
    if (!m_Moved)
        return;
    m_Moved = false;
    const ClothReceiveBuffers& buffers = m_Receive;
    // Writes stop at the caller's limit, and the reported count is what was written, not what the
    // cloth has.
    const uint32_t vertices = std::min(GetVertexCount(), buffers.maxVertices);
    for (uint32_t v = 0; v < vertices; ++v)
    {
        WriteStrided(buffers.positions, buffers.positionStrideBytes, v, m_Positions[v]);
        if (buffers.normals != nullptr)
            WriteStrided(buffers.normals, buffers.normalStrideBytes, v, m_Normals[v]);
    }
    if (buffers.vertexCount != nullptr)
        *buffers.vertexCount = vertices;
    const bool sixteenBit = (buffers.flags & kClothReceive16BitIndices) != 0;
    if (buffers.indices != nullptr)
    {
        // The index count is reported only together with an index buffer and never exceeds that
        // buffer's limit.
        const uint32_t indices = std::min(static_cast<uint32_t>(m_Triangles.size()), buffers.maxIndices);
        for (uint32_t i = 0; i < indices; ++i)
            WriteIndex(buffers.indices, buffers.indexStrideBytes, i, m_Triangles[i], sixteenBit);
        if (buffers.indexCount != nullptr)
            *buffers.indexCount = indices;
    }
    if (buffers.parentIndices != nullptr)
    {
        // Parent entries have their own limit but share the 16-bit choice with the triangle
        // indices.
        const uint32_t parents = std::min(GetVertexCount(), buffers.maxParentIndices);
        for (uint32_t v = 0; v < parents; ++v)
            WriteIndex(buffers.parentIndices, buffers.parentIndexStrideBytes, v, m_Parents[v], sixteenBit);
        if (buffers.parentIndexCount != nullptr)
            *buffers.parentIndexCount = parents;
    }
}
}
