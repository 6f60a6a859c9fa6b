#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "Platform/PhysicsKit/PhysicsTypes.h"

// The descriptions objects of the kit are created from. Each starts at the kit's defaults.
namespace PhysicsKit
{
struct SDKDesc
{
    uint32_t manifoldPoolBytes = 65536;      // contact manifolds each scene keeps ready
    uint32_t collisionAlgorithmPoolSize = 256; // collision algorithms each scene keeps ready
    uint32_t maxConvexHullVertices = 2048;   // the largest hull the cooker builds
    uint32_t workerThreadMask = 0;           // scenes step on the calling thread: only 0 is allowed
    uint32_t flags = kSDKFlagNoHardware;
    uint32_t actorCapacity = 128;            // actors each scene has room for before it grows
    int32_t maxSceneCount = -1;              // scenes the SDK creates at once; -1: no limit

    static constexpr uint32_t kSDKFlagNoHardware = 0x80000000;
};

struct SceneDesc
{
    Vector3f gravity = Vector3f(0.0f, 0.0f, 0.0f);
    float maxTimestep = 1.0f / 60.0f;
    uint32_t maxIterations = 8;
    TimeStepMethod timeStepMethod = kTimeStepFixed;
};

struct MaterialDesc
{
    float dynamicFriction = 0.0f;
    float staticFriction = 0.0f;
    float restitution = 0.0f;
    float dynamicFrictionV = 0.0f;  // along the direction of anisotropy
    float staticFrictionV = 0.0f;
    Vector3f dirOfAnisotropy = Vector3f(1.0f, 0.0f, 0.0f);
    uint32_t flags = 0;             // MaterialFlag bits
    CombineMode frictionCombineMode = kCombineAverage;
    CombineMode restitutionCombineMode = kCombineAverage;

    // Finite values and known combine modes; negative frictions are taken as zero when used.
    bool IsValid() const;
};

// The moving part of an actor. The mass frame (centre of mass and principal axes) is given
// relative to the actor's pose.
struct BodyDesc
{
    Pose massLocalPose;
    Vector3f massSpaceInertia = Vector3f(0.0f, 0.0f, 0.0f);
    float mass = 0.0f;  // 0: from the shapes and the actor's density
    Vector3f linearVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f angularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    float wakeUpCounter = 0.4f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float maxAngularVelocity = -1.0f;    // below 0: the SDK's parameter
    float sleepLinearVelocity = -1.0f;   // below 0: from the SDK's parameter
    float sleepAngularVelocity = -1.0f;
    float sleepEnergyThreshold = -1.0f;
    float sleepDamping = 0.0f;
    float continuousMotionThreshold = 0.0f;
    float contactReportThreshold = FLT_MAX;
    uint32_t flags = kBodyFlagEnergySleepTest;
    uint32_t solverIterationCount = 4;

    bool IsValid() const;
};

class ShapeDesc;

struct ActorDesc
{
    Pose globalPose;
    const BodyDesc* body = nullptr;  // null: a static actor
    std::vector<const ShapeDesc*> shapes;
    float density = 0.0f;
    uint32_t flags = 0;   // ActorFlag bits
    uint16_t group = 0;   // contact-report group, 0-31
    void* userData = nullptr;

    bool IsValid() const;
};

class ShapeDesc
{
public:
    virtual ~ShapeDesc() = default;
    ShapeType GetType() const { return m_Type; }
    // A finite local pose and the shape's own rules.
    virtual bool IsValid() const;

    Pose localPose;
    uint32_t flags = 0;          // ShapeFlag bits
    uint16_t group = 0;          // collision group, 0-31
    uint16_t materialIndex = 0;
    CCDSkeleton* ccdSkeleton = nullptr;
    void* userData = nullptr;

protected:
    explicit ShapeDesc(ShapeType type) : m_Type(type) {}
    ShapeDesc(const ShapeDesc&) = default;
    ShapeDesc& operator=(const ShapeDesc&) = default;

private:
    ShapeType m_Type;
};

// Half extents; finite and not negative (zero is allowed).
class BoxShapeDesc : public ShapeDesc
{
public:
    BoxShapeDesc() : ShapeDesc(ShapeType::kBox) {}
    bool IsValid() const override;
    Vector3f dimensions = Vector3f(1.0f, 1.0f, 1.0f);
};

// A finite, positive radius.
class SphereShapeDesc : public ShapeDesc
{
public:
    SphereShapeDesc() : ShapeDesc(ShapeType::kSphere) {}
    bool IsValid() const override;
    float radius = 1.0f;
};

// Along the local Y axis; height is the distance between the centres of the two caps.
class CapsuleShapeDesc : public ShapeDesc
{
public:
    CapsuleShapeDesc() : ShapeDesc(ShapeType::kCapsule) {}
    bool IsValid() const override;
    float radius = 1.0f;
    float height = 1.0f;
    uint32_t capsuleFlags = 0;  // CapsuleShapeFlag bits
};

class ConvexMesh;
class TriangleMesh;

// A convex hull of a cooked convex mesh, which the shape uses without owning.
class ConvexShapeDesc : public ShapeDesc
{
public:
    ConvexShapeDesc() : ShapeDesc(ShapeType::kConvex) {}
    bool IsValid() const override;
    ConvexMesh* meshData = nullptr;
    uint32_t meshFlags = 0;  // MeshShapeFlag bits
};

// The triangles of a cooked triangle mesh, which the shape uses without owning.
class TriangleMeshShapeDesc : public ShapeDesc
{
public:
    TriangleMeshShapeDesc() : ShapeDesc(ShapeType::kTriangleMesh) {}
    bool IsValid() const override;
    TriangleMesh* meshData = nullptr;
    uint32_t meshFlags = 0;  // MeshShapeFlag bits
};

class HeightField;

// The samples of a height field, which the shape uses without owning: sample (row, column) lies
// at (row x rowScale, height x heightScale, column x columnScale) from the shape's pose. Scales
// finite and positive. The kit has no holes: holeMaterial is kept and read back, never matched.
class HeightFieldShapeDesc : public ShapeDesc
{
public:
    HeightFieldShapeDesc() : ShapeDesc(ShapeType::kHeightField) {}
    bool IsValid() const override;
    HeightField* heightField = nullptr;
    float heightScale = 1.0f;   // metres per height step
    float rowScale = 1.0f;      // metres between rows
    float columnScale = 1.0f;   // metres between columns
    uint16_t materialIndexHighBits = 0;
    uint16_t holeMaterial = 0;
    uint32_t meshFlags = 0;  // MeshShapeFlag bits
};

// A closed triangle mesh by reference: points of 3 floats and triangles of 3 indices.
struct SimpleTriangleMesh
{
    const Vector3f* points = nullptr;
    uint32_t pointCount = 0;
    const uint32_t* triangles = nullptr;
    uint32_t triangleCount = 0;

    // Every index names a point.
    bool IsValid() const;
};
}
