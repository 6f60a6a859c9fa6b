/*
 * Turns a terrain asset into physics shapes: one height field for the ground and a separate static
 * capsule actor for each tree with a usable prefab. CreateShape drives the build: it releases what
 * exists, makes the height field, lists the collider with the heightmap and then adds the trees.
 * ReleaseShape undoes all three, and asset changes, destruction and rebuilding go through it. The
 * height-field shape is held by the base class, while the tree shapes are held here and are the
 * only way back to their actors.
 */
#include "Runtime/Terrain/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Lower bound for capsule radius and height, so that a tree scaled to zero still describes a
// capsule of positive size.
constexpr float kMinimumCapsuleSize = 1e-5f;
// The kit has no holes; this material index is kept on the shape and never matched.
constexpr uint16_t kHoleMaterial = 1;

const char kTreePrototypeMissing[] = "Prototype for tree missing.";
const char kTreeCollidersFailed[] =
    "Could not create tree colliders. Maybe there are more Trees then the physics scene can handle?";

void ForwardTerrainChanged(Object* receiver, int, MessageData& data)
{
    // The callback is registered for this class, which is what makes the cast of the receiver
    // valid. The change flags travel in the message's integer.
    static_cast<TerrainCollider*>(receiver)->OnTerrainChanged(static_cast<TerrainData::ChangedFlags>(data.data));
}

// 0 for a flat axis, so that a terrain without extent maps every point to 0.
float Reciprocal(float size)
{
    return size != 0.0f ? 1.0f / size : 0.0f;
}

// The contact-report group a collider's own static actor gets from the game object's messages.
uint16_t TreeActorGroup(uint32_t supportedMessages)
{
    // The lowest bit wins when both are set: a mask of 3 gives 2, a mask of 2 gives 1.
    if ((supportedMessages & 0x1) != 0)
        return 2;
    return (supportedMessages & 0x2) != 0 ? 1 : 0;
}
}

TerrainCollider::TerrainCollider(MemLabelId label, ObjectCreationMode mode)
    : Collider(label, mode), m_TreeShapes(kMemTerrain)
{
}

// The base's destructor would release only the height-field shape.
TerrainCollider::~TerrainCollider()
{
    ReleaseShape();
}

void TerrainCollider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTerrainChanged, &ForwardTerrainChanged, kMessageParamInt);
}

template<class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Pads after the base class's fields, so the reference below starts at an aligned place in the
    // stored data.
    transfer.Align();
    transfer.Transfer(m_TerrainData, "m_TerrainData");
    transfer.Transfer(m_CreateTreeColliders, "m_CreateTreeColliders");
}

IMPLEMENT_OBJECT_SERIALIZE(TerrainCollider)

TerrainData* TerrainCollider::GetTerrainData() const
{
    return m_TerrainData;
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    // Comparing IDs avoids resolving either reference to its object.
    if (terrainData.GetInstanceID() == m_TerrainData.GetInstanceID())
        return;
    m_TerrainData = terrainData;
    if (ShouldHaveShape())
        CreateShape(nullptr);
    else
        ReleaseShape();
}

bool TerrainCollider::CreateShape(const Rigidbody* ignore)
{
    // Done before any check, so a failed build leaves the collider without a shape instead of with
    // an outdated one.
    ReleaseShape();
    TerrainData* const terrainData = m_TerrainData;
    ITerrainManager* const terrains = Seams::Get<ITerrainManager>();
    if (terrainData == nullptr || terrains == nullptr)
        return false;
    Heightmap& heightmap = terrainData->GetHeightmap();
    PhysicsKit::HeightField* const heightField = terrains->GetHeightfield(heightmap);
    if (heightField == nullptr)
        return false;

    const Vector3f scale = heightmap.GetScale();
    PhysicsKit::HeightFieldShapeDesc desc;
    desc.heightField = heightField;
    // Height samples are integers, so the vertical scale is divided by the largest sample value: a
    // sample of kMaxHeight then stands scale.y high.
    desc.heightScale = scale.y / float(Heightmap::kMaxHeight);
    desc.rowScale = scale.x;
    desc.columnScale = scale.z;
    // Drops the low seven bits of the material index: 300 becomes 2.
    desc.materialIndexHighBits = static_cast<uint16_t>(terrains->GetHeightfieldMaterialIndex(heightmap) >> 7);
    desc.holeMaterial = kHoleMaterial;
    desc.meshFlags = PhysicsKit::kMeshShapeSmoothSphereCollisions;
    FinalizeCreate(desc, true, ignore);
    if (GetShape() == nullptr)
        return false;
    const Vector3f size = terrains->GetHeightmapSize(heightmap);
    m_InverseSize = Vector3f(Reciprocal(size.x), Reciprocal(size.y), Reciprocal(size.z));
    // Listed only once a shape exists. The release at the top has already taken the collider off
    // the list, so a rebuild does not enter it twice.
    heightmap.AddCollider(*this);
    if (m_CreateTreeColliders)
        CreateTreeColliders(*terrainData);
    return true;
}

// Expects what CreateShape has already checked: a terrain manager is present and the old tree
// shapes are gone. Trees without a prototype, prefab or capsule are skipped, so an index into
// m_TreeShapes is not a tree index.
void TerrainCollider::CreateTreeColliders(const TerrainData& terrainData)
{
    ITerrainManager& terrains = *Seams::Get<ITerrainManager>();
    const uint16_t actorGroup = TreeActorGroup(GetGameObject()->GetSupportedMessages());
    const Vector3f size = terrains.GetHeightmapSize(terrainData.GetHeightmap());
    const Vector3f position = GetGameObject()->GetTransform()->GetPosition();
    const uint16_t materialIndex = GetMaterialIndex();
    const TreeDatabase& database = terrainData.GetTreeDatabase();
    PhysicsKit::Scene& scene = GetPhysicsScene();
    for (const TreeInstance& tree : database.GetInstances())
    {
        const TreeDatabase::Prototype* const prototype = database.FindPrototype(tree.index);
        if (prototype == nullptr)
        {
            ErrorStringObject(kTreePrototypeMissing, this);
            continue;
        }
        const Tamso::GameObject* const prefab = prototype->prefab;
        const CapsuleCollider* const capsule =
            prefab != nullptr ? static_cast<const CapsuleCollider*>(prefab->QueryComponentDerivedFrom(ClassID(CapsuleCollider)))
                              : nullptr;
        if (capsule == nullptr)
            continue;

        const float ws = tree.widthScale;
        const float hs = tree.heightScale;
        const float radius = std::fabs(ws) * capsule->GetRadius();
        PhysicsKit::CapsuleShapeDesc shape;
        shape.radius = std::max(kMinimumCapsuleSize, radius);
        // The collider's height includes both round ends, while the shape takes only the part
        // between them. Height 4 at scale 1.5 with radius 0.5 at width scale 2 gives 6 - 2 * 1 =
        // 4. A capsule shorter than its two ends falls to the minimum and is practically a sphere.
        shape.height = std::max(kMinimumCapsuleSize, std::max(kMinimumCapsuleSize, std::fabs(hs * capsule->GetHeight())) - 2.0f * radius);
        shape.group = static_cast<uint16_t>(prefab->GetLayer());
        shape.materialIndex = materialIndex;
        shape.userData = this;
        const Vector3f& center = capsule->GetCenter();
        PhysicsKit::ActorDesc actor;
        // Tree positions are fractions of the terrain size: x = 0.5 on a 1000 unit terrain lies
        // 500 units from its position. The capsule's centre is scaled like the tree, with the
        // width scale on x and z and the height scale on y.
        actor.globalPose.position = position + Scale(tree.position, size) + Vector3f(ws * center.x, hs * center.y, ws * center.z);
        actor.group = actorGroup;
        actor.shapes.push_back(&shape);
        PhysicsKit::Actor* const created = scene.CreateActor(actor);
        if (created == nullptr)
        {
            ErrorStringObject(kTreeCollidersFailed, this);
            // All or nothing: the trees made so far are removed too, and stopping here reports the
            // failure once instead of for each remaining tree. The height field stays, and
            // CreateShape still returns true.
            ReleaseTreeColliders();
            return;
        }
        m_TreeShapes.push_back(created->GetShapes()[0]);
    }
}

void TerrainCollider::ReleaseTreeColliders()
{
    // Releases the whole actor through its shape; with one shape per actor, none is released
    // twice. The pointers are dead after the loop, so the list is cleared.
    for (PhysicsKit::Shape* const shape : m_TreeShapes)
    {
        PhysicsKit::Actor& actor = shape->GetActor();
        actor.GetScene().ReleaseActor(actor);
    }
    m_TreeShapes.clear();
}

void TerrainCollider::ReleaseShape()
{
    Collider::ReleaseShape();
    ReleaseTreeColliders();
    GetHeightmapNode().RemoveFromList();
}

Vector2f TerrainCollider::TextureCoordinateAt(const Vector3f& point) const
{
    const Vector3f position = GetGameObject()->GetTransform()->GetPosition();
    // Height is ignored. With the terrain at x = 100 and 500 units wide, a point at x = 350 gives
    // 250 / 500 = 0.5. Points outside the terrain are not clamped.
    return Vector2f((point.x - position.x) * m_InverseSize.x, (point.z - position.z) * m_InverseSize.z);
}

// Needs an existing shape, which TransformChanged checks before it calls this.
void TerrainCollider::UpdateStaticPose()
{
    PhysicsKit::Pose pose;
    pose.position = GetGameObject()->GetTransform()->GetPosition();
    GetShape()->SetGlobalPose(pose);
}

void TerrainCollider::TransformChanged(uint32_t flags)
{
    Collider::TransformChanged(flags);
    if (GetShape() != nullptr)
        UpdateStaticPose();
}

void TerrainCollider::OnTerrainChanged(TerrainData::ChangedFlags flags)
{
    // Other changes need nothing here, as new heights reach the collider through the heightmap's
    // list.
    if (flags == TerrainData::kTerrainDataDestroyed)
        ReleaseShape();
}

void RegisterTerrainColliderClass()
{
    RegisterClassImplementation<TerrainCollider>(&TerrainCollider::InitializeClass);
}
