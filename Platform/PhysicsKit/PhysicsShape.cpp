/*
 * Ties a kit shape to the Bullet geometry that stands for it. The constructor copies the fields
 * its type needs and RebuildGeometry makes the geometry from them; the size setters change a field
 * and rebuild. A solid shape is a child of its actor's compound, while a trigger has a collision
 * object of its own, so changes to pose, size or group first find out which of the two they must
 * update. Raycast tests this shape's geometry alone, at its current pose.
 */
#include "Platform/PhysicsKit/PhysicsShape.h"

#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "Platform/PhysicsKit/BulletConvert.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/HeightField.h"
#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/KitSceneState.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/RayClip.h"
#include "Platform/PhysicsKit/WheelShape.h"

namespace PhysicsKit
{
namespace
{
// Rays are cast along the part of them inside the shape's bounds grown by this much, so that a
// ray of any length keeps its precision; Bullet misses a shape from a start closer than its
// collision margin.
constexpr double kRayBoundsMargin = 0.5;

// The nearest hit with the triangle Bullet names on a mesh.
class NearestRayHit : public btCollisionWorld::ClosestRayResultCallback
{
public:
    NearestRayHit(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

    // Bullet reports a hit here when it is nearer than the last, so the index kept at the end
    // belongs to the nearest one. Hits without part information reset it to -1.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        triangleIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int triangleIndex = -1;
};

// Where the point lies on the triangle: point = (1 - u - v) a + u b + v c.
void Barycentric(const Vector3f& point, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& u, float& v)
{
    const Vector3f ab = b - a;
    const Vector3f ac = c - a;
    const Vector3f ap = point - a;
    const double abab = Dot(ab, ab);
    const double abac = Dot(ab, ac);
    const double acac = Dot(ac, ac);
    // This is the squared length of the cross product of ab and ac, so it is 0 for a triangle
    // without area. The negated test also catches NaN, and both cases fall back to corner a.
    const double denominator = abab * acac - abac * abac;
    if (!(std::fabs(denominator) > 0.0))
    {
        u = 0.0f;
        v = 0.0f;
        return;
    }
    const double apab = Dot(ap, ab);
    const double apac = Dot(ap, ac);
    // With a at the origin, b = (2, 0, 0), c = (0, 4, 0) and the point (1, 1, 0), the denominator
    // is 4 * 16 - 0 = 64, u is 16 * 2 / 64 = 0.5 and v is 4 * 4 / 64 = 0.25.
    u = static_cast<float>((acac * apab - abac * apac) / denominator);
    v = static_cast<float>((abab * apac - abac * apab) / denominator);
}
}

Shape::Shape(Actor& actor, const ShapeDesc& desc)
    : userData(desc.userData),
      m_Actor(actor),
      m_Type(desc.GetType()),
      m_ID(actor.GetScene().NextObjectID()),
      m_LocalPose(desc.localPose),
      m_Flags(desc.flags),
      m_Group(desc.group),
      m_MaterialIndex(desc.materialIndex),
      m_Skeleton(desc.ccdSkeleton)
{
    // The casts rely on GetType naming the description's real class. Meshes and height fields are
    // kept as plain pointers, so they must outlive the shape.
    switch (m_Type)
    {
        case ShapeType::kBox:
            m_Dimensions = static_cast<const BoxShapeDesc&>(desc).dimensions;
            break;
        case ShapeType::kSphere:
            m_Radius = static_cast<const SphereShapeDesc&>(desc).radius;
            break;
        case ShapeType::kCapsule:
            m_Radius = static_cast<const CapsuleShapeDesc&>(desc).radius;
            m_Height = static_cast<const CapsuleShapeDesc&>(desc).height;
            m_CapsuleFlags = static_cast<const CapsuleShapeDesc&>(desc).capsuleFlags;
            break;
        case ShapeType::kConvex:
            m_ConvexMesh = static_cast<const ConvexShapeDesc&>(desc).meshData;
            m_MeshFlags = static_cast<const ConvexShapeDesc&>(desc).meshFlags;
            break;
        case ShapeType::kTriangleMesh:
            m_TriangleMesh = static_cast<const TriangleMeshShapeDesc&>(desc).meshData;
            m_MeshFlags = static_cast<const TriangleMeshShapeDesc&>(desc).meshFlags;
            // The edge information is asked for just when a shape wants smooth collisions.
            if ((m_MeshFlags & kMeshShapeSmoothSphereCollisions) != 0)
                m_TriangleMesh->EnsureInternalEdgeInfo();
            break;
        case ShapeType::kWheel:
            m_Radius = static_cast<const WheelShapeDesc&>(desc).radius;
            m_Wheel = MakeKitPtr<Wheel>(static_cast<const WheelShapeDesc&>(desc));
            break;
        case ShapeType::kHeightField:
        {
            const HeightFieldShapeDesc& field = static_cast<const HeightFieldShapeDesc&>(desc);
            m_HeightField = field.heightField;
            // Rows run along x, heights along y and columns along z; RebuildGeometry passes the
            // scales on in the same order.
            m_HeightFieldScale = Vector3f(field.rowScale, field.heightScale, field.columnScale);
            m_MaterialIndexHighBits = field.materialIndexHighBits;
            m_HoleMaterial = field.holeMaterial;
            m_MeshFlags = field.meshFlags;
            break;
        }
    }
    // Comes last because it reads the fields filled in above.
    RebuildGeometry();
}

Shape::~Shape() = default;

Scene& Shape::GetScene() const
{
    return m_Actor.GetScene();
}

// Bullet's shapes keep their size: a new size is a new geometry in the old one's place.
void Shape::RebuildGeometry()
{
    // The new geometry is built beside the old one, which stays alive until everything that points
    // at it has been switched over.
    KitPtr<btCollisionShape> geometry;
    switch (m_Type)
    {
        case ShapeType::kBox:
            // btBoxShape takes half extents, so dimensions of (1, 2, 3) make a box of 2 by 4 by 6.
            geometry.reset(KitNew<btBoxShape>(ToBullet(m_Dimensions)));
            break;
        case ShapeType::kSphere:
        case ShapeType::kWheel:
            // A wheel's sphere gives it bounds; it never joins the world.
            geometry.reset(KitNew<btSphereShape>(m_Radius));
            break;
        case ShapeType::kCapsule:
            // Bullet's height is the distance between the two cap centres: radius 0.5 and height 1
            // make a capsule 2 long, standing along y.
            geometry.reset(KitNew<btCapsuleShape>(m_Radius, m_Height));
            break;
        case ShapeType::kConvex:
        {
            // A hull of its own: Bullet geometries carry the shape they stand for.
            KitPtr<btConvexHullShape> hull = MakeKitPtr<btConvexHullShape>();
            // Passing false puts off the bounds, which are worked out once after the last point
            // instead of once per point.
            for (uint32_t i = 0; i < m_ConvexMesh->GetVertexCount(); ++i)
                hull->addPoint(ToBullet(m_ConvexMesh->GetPoints()[i]), false);
            hull->recalcLocalAabb();
            hull->setMargin(m_ConvexMesh->GetBulletShape().getMargin());
            geometry = std::move(hull);
            break;
        }
        case ShapeType::kTriangleMesh:
            // An unscaled view of the shared tree, so that the geometry is this shape's own.
            geometry.reset(KitNew<btScaledBvhTriangleMeshShape>(&m_TriangleMesh->GetBulletShape(), btVector3(1, 1, 1)));
            break;
        case ShapeType::kHeightField:
            geometry.reset(m_HeightField->NewScaledGeometry(m_HeightFieldScale.x, m_HeightFieldScale.y, m_HeightFieldScale.z));
            // Contacts name the grid inside the geometry.
            static_cast<btCompoundShape&>(*geometry).getChildShape(0)->setUserPointer(this);
            break;
    }
    // This pointer leads from a Bullet geometry back to its shape, so each rebuilt geometry needs
    // it again.
    geometry->setUserPointer(this);
    if (m_TriggerObject != nullptr)
    {
        m_TriggerObject->setCollisionShape(geometry.get());
        GetScene().MarkFilteringChanged(*m_TriggerObject);
    }
    else if (m_ChildIndex >= 0)
    {
        btCompoundShape& compound = *m_Actor.m_Compound;
        // The child's pointer is replaced in place, which keeps m_ChildIndex and the indices of
        // its siblings. Setting the same transform again makes the compound recompute its bounds
        // for the new size.
        compound.getChildList()[m_ChildIndex].m_childShape = geometry.get();
        compound.updateChildTransform(m_ChildIndex, compound.getChildTransform(m_ChildIndex), true);
        // The actor's object may use this geometry directly instead of the compound; it must be
        // switched as well, or it would point at freed memory.
        if (m_Actor.GetObject().getCollisionShape() == m_Geometry.get())
            m_Actor.GetObject().setCollisionShape(geometry.get());
        m_Actor.FilteringChanged();
    }
    // Assigning last frees the old geometry once neither the compound nor the collision object
    // uses it.
    m_Geometry = std::move(geometry);
}

btCollisionObject& Shape::GetCollisionObject() const
{
    // For a solid shape this is the actor's object, shared with the actor's other solid shapes.
    return m_TriggerObject != nullptr ? *m_TriggerObject : m_Actor.GetObject();
}

void Shape::SetFlag(ShapeFlag flag, bool value)
{
    const bool wasTrigger = IsTrigger();
    m_Flags = value ? (m_Flags | flag) : (m_Flags & ~flag);
    // Other flags need no more than the stored bit. A change of trigger state moves the shape
    // between the compound and an object of its own, so it is detached and attached again.
    if (wasTrigger == IsTrigger())
        return;
    m_Actor.DetachShape(*this);
    m_Actor.AttachShape(*this);
}

void Shape::SetGroup(uint16_t group)
{
    if (group >= 32)
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetGroup: groups are 0 to 31");
        return;
    }
    if (group == m_Group)
        return;
    m_Group = group;
    // Refreshes the whole object, so for a solid shape the pairs of its siblings are found again
    // too.
    GetScene().MarkFilteringChanged(GetCollisionObject());
}

void Shape::SetLocalPose(const Pose& pose)
{
    if (!IsFinite(pose))
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetLocalPose: the pose is not finite");
        return;
    }
    m_LocalPose = pose;
    if (m_TriggerObject != nullptr)
    {
        // A trigger's object is placed in the world directly, so its transform combines the
        // actor's pose with the local one.
        m_TriggerObject->setWorldTransform(ToBullet(m_Actor.GetGlobalPose() * pose));
        // An object without a broadphase handle is not in the world yet and has no bounds there to
        // update.
        if (m_TriggerObject->getBroadphaseHandle() != nullptr)
            GetScene().m_State->world.updateSingleAabb(m_TriggerObject.get());
        return;
    }
    // A shape that is neither a trigger nor a child of the compound just keeps the pose.
    if (m_ChildIndex < 0)
        return;
    // The compound's children are placed in the body's frame, which can differ from the actor's,
    // hence the conversion.
    m_Actor.m_Compound->updateChildTransform(m_ChildIndex, ToBullet(m_Actor.BodyFromShapeLocal(pose)), true);
    m_Actor.UpdateRepresentation();
    btCollisionObject& object = m_Actor.GetObject();
    if (object.getBroadphaseHandle() != nullptr)
        GetScene().m_State->world.updateSingleAabb(&object);
}

void Shape::SetGlobalPose(const Pose& pose)
{
    // Takes the actor's pose out of the wanted one: with an unrotated actor at (10, 0, 0), a
    // global (12, 0, 0) becomes a local (2, 0, 0).
    SetLocalPose(Inverse(m_Actor.GetGlobalPose()) * pose);
}

Pose Shape::GetGlobalPose() const
{
    return m_Actor.GetGlobalPose() * m_LocalPose;
}

Bounds Shape::GetWorldBounds() const
{
    btVector3 min;
    btVector3 max;
    // Computed from the geometry at the current pose, so it does not depend on bounds stored in
    // Bullet's world.
    m_Geometry->getAabb(ToBullet(GetGlobalPose()), min, max);
    return {FromBullet(min), FromBullet(max)};
}

bool Shape::Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, RaycastHit& hit) const
{
    double enter;
    double leave;
    // The negated comparison refuses a NaN distance along with 0 and negative ones. A ray that
    // misses the grown bounds ends here without a Bullet test.
    if (!(maxDistance > 0.0f) || !ClipRayToBounds(origin, direction, maxDistance, GetWorldBounds(), kRayBoundsMargin, enter, leave))
        return false;
    const btVector3 from = ToBullet(origin + direction * static_cast<float>(enter));
    const btVector3 to = ToBullet(origin + direction * static_cast<float>(leave));
    NearestRayHit result(from, to);
    // Passing this shape's geometry and pose, rather than the object's, leaves the actor's other
    // shapes out of the test.
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    &GetCollisionObject(), m_Geometry.get(), ToBullet(GetGlobalPose()), result);
    if (!result.hasHit())
        return false;
    hit.point = FromBullet(result.m_hitPointWorld);
    hit.normal = FromBullet(result.m_hitNormalWorld.normalized());
    // Bullet's fraction runs along the clipped part, so it is mapped back to the whole ray: enter
    // 100, leave 104 and fraction 0.25 give 101. This is a distance because the direction has unit
    // length.
    hit.distance = static_cast<float>(enter + result.m_closestHitFraction * (leave - enter));
    hit.faceIndex = 0;
    hit.u = 0.0f;
    hit.v = 0.0f;
    // The face and its coordinates stay 0 for other shapes, and for an index outside the mesh.
    if (m_Type == ShapeType::kTriangleMesh && result.triangleIndex >= 0 &&
        static_cast<uint32_t>(result.triangleIndex) < m_TriangleMesh->GetTriangleCount())
    {
        hit.faceIndex = static_cast<uint32_t>(result.triangleIndex);
        // Each triangle takes three entries, so face 5 starts at entry 15.
        const int32_t* const corners = m_TriangleMesh->GetTriangles() + 3 * hit.faceIndex;
        const Vector3f* const points = m_TriangleMesh->GetPoints();
        // The mesh's points are in the shape's own frame and the hit is in the world's, so the hit
        // is brought back first.
        const Vector3f local = TransformPoint(Inverse(GetGlobalPose()), hit.point);
        Barycentric(local, points[corners[0]], points[corners[1]], points[corners[2]], hit.u, hit.v);
    }
    return true;
}

void Shape::SetCCDSkeleton(CCDSkeleton* skeleton)
{
    m_Skeleton = skeleton;
}

void Shape::SetDimensions(const Vector3f& dimensions)
{
    // A dimension of 0 is accepted. A refused call leaves the old size and geometry as they were.
    if (m_Type != ShapeType::kBox || !IsFinite(dimensions) || dimensions.x < 0.0f || dimensions.y < 0.0f ||
        dimensions.z < 0.0f)
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetDimensions: box dimensions must be finite and not negative");
        return;
    }
    m_Dimensions = dimensions;
    RebuildGeometry();
}

void Shape::SetRadius(float radius)
{
    // Wheels are refused here even though they have a radius.
    if ((m_Type != ShapeType::kSphere && m_Type != ShapeType::kCapsule) || !std::isfinite(radius) || !(radius > 0.0f))
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetRadius: the radius of a sphere or capsule must be finite and positive");
        return;
    }
    m_Radius = radius;
    RebuildGeometry();
}

void Shape::SetHeight(float height)
{
    // A height of 0 is allowed and leaves the two caps meeting as a sphere.
    if (m_Type != ShapeType::kCapsule || !std::isfinite(height) || !(height >= 0.0f))
    {
        KIT_ERROR(kErrorInvalidParameter, "Shape::SetHeight: the height of a capsule must be finite and not negative");
        return;
    }
    m_Height = height;
    RebuildGeometry();
}
}
