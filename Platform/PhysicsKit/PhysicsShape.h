#pragma once

#include <cfloat>
#include <cstdint>

#include "Platform/PhysicsKit/KitMemory.h"
#include "Platform/PhysicsKit/PhysicsDescs.h"

class btCollisionObject;
class btCollisionShape;

namespace PhysicsKit
{
class Wheel;

// A ray hit on one shape.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    float distance;
    uint32_t faceIndex;
    float u;
    float v;
};

// One piece of an actor's geometry: a box, sphere, capsule, convex hull, triangle mesh or height
// field at a local pose, with its flags, collision group, material and continuous-collision skeleton.
class Shape
{
public:
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    ShapeType GetType() const { return m_Type; }
    Actor& GetActor() const { return m_Actor; }
    Scene& GetScene() const;
    void* userData = nullptr;

    void SetFlag(ShapeFlag flag, bool value);
    bool GetFlag(ShapeFlag flag) const { return (m_Flags & flag) != 0; }
    uint32_t GetFlags() const { return m_Flags; }
    bool IsTrigger() const { return (m_Flags & kShapeFlagTrigger) != 0; }
    // Solid shapes collide and take part in queries: neither triggers nor wheels.
    bool IsSolid() const { return !IsTrigger() && m_Type != ShapeType::kWheel; }
    // The wheel state of a wheel shape, else null.
    Wheel* GetWheel() const { return m_Wheel.get(); }
    // Collision group, 0-31.
    void SetGroup(uint16_t group);
    uint16_t GetGroup() const { return m_Group; }
    void SetMaterial(uint16_t materialIndex) { m_MaterialIndex = materialIndex; }
    uint16_t GetMaterial() const { return m_MaterialIndex; }

    void SetLocalPose(const Pose& pose);
    Pose GetLocalPose() const { return m_LocalPose; }
    // Moves the shape relative to its actor so that it lies at the world pose.
    void SetGlobalPose(const Pose& pose);
    Pose GetGlobalPose() const;
    Bounds GetWorldBounds() const;

    // A ray from origin along the unit direction up to maxDistance (which may be the largest
    // float). False when the ray misses this shape. On a triangle mesh the hit names the
    // triangle met and where on it: point = (1 - u - v) p0 + u p1 + v p2.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& hit) const;

    void SetCCDSkeleton(CCDSkeleton* skeleton);
    CCDSkeleton* GetCCDSkeleton() const { return m_Skeleton; }

    // Box half extents, finite and not negative.
    void SetDimensions(const Vector3f& dimensions);
    Vector3f GetDimensions() const { return m_Dimensions; }
    // Sphere and capsule radius, finite and positive.
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    // Capsule height between the centres of its caps, finite and not negative.
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    uint32_t GetCapsuleFlags() const { return m_CapsuleFlags; }
    // The cooked mesh of a convex or triangle-mesh shape, else null.
    ConvexMesh* GetConvexMesh() const { return m_ConvexMesh; }
    TriangleMesh* GetTriangleMesh() const { return m_TriangleMesh; }
    // MeshShapeFlag bits of a convex, triangle-mesh or height-field shape.
    uint32_t GetMeshFlags() const { return m_MeshFlags; }
    // The samples of a height-field shape, else null, and its scales: (row, height, column).
    HeightField* GetHeightField() const { return m_HeightField; }
    Vector3f GetHeightFieldScale() const { return m_HeightFieldScale; }
    uint16_t GetMaterialIndexHighBits() const { return m_MaterialIndexHighBits; }
    uint16_t GetHoleMaterial() const { return m_HoleMaterial; }

private:
    friend class Actor;
    friend class Scene;
    friend class KitWorld;
    friend struct SceneState;
    friend struct ShapeGeometryAccess;

    Shape(Actor& actor, const ShapeDesc& desc);
    ~Shape();

    void RebuildGeometry();
    btCollisionObject& GetCollisionObject() const;
    const btCollisionShape& GetGeometry() const { return *m_Geometry; }

    Actor& m_Actor;
    ShapeType m_Type;
    uint32_t m_ID;
    Pose m_LocalPose;
    uint32_t m_Flags;
    uint16_t m_Group;
    uint16_t m_MaterialIndex;
    CCDSkeleton* m_Skeleton;
    Vector3f m_Dimensions = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Radius = 0.0f;
    float m_Height = 0.0f;
    uint32_t m_CapsuleFlags = 0;
    ConvexMesh* m_ConvexMesh = nullptr;
    TriangleMesh* m_TriangleMesh = nullptr;
    uint32_t m_MeshFlags = 0;
    HeightField* m_HeightField = nullptr;
    Vector3f m_HeightFieldScale = Vector3f(1.0f, 1.0f, 1.0f);
    uint16_t m_MaterialIndexHighBits = 0;
    uint16_t m_HoleMaterial = 0;
    KitPtr<btCollisionShape> m_Geometry;
    // The child of the actor's compound that holds the geometry, -1 for a trigger.
    int m_ChildIndex = -1;
    // A trigger's own object.
    KitPtr<btCollisionObject> m_TriggerObject;
    KitPtr<Wheel> m_Wheel;
};
}
