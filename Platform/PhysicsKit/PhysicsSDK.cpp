/*
 * Runs the life of the one SDK object and of the scenes, meshes, height fields and skeletons it
 * owns, and connects the kit's filtering and materials to Bullet. CreatePhysicsSDK installs the
 * allocator, the error output and Bullet's global callbacks before it builds the SDK, and
 * ReleasePhysicsSDK undoes this after the SDK is destroyed. Created objects go into the SDK's
 * lists, and a release acts only on an object found in its list. During collision Bullet calls
 * back into the functions here to filter compound children and to set friction and restitution on
 * contact points. Cooking only keeps an output pointer, which needs a live SDK to be set.
 */
#include "Platform/PhysicsKit/PhysicsSDK.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysicsKit/CCDSkeleton.h"
#include "Platform/PhysicsKit/ClothMesh.h"
#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/HeightField.h"
#include "Platform/PhysicsKit/KitErrors.h"
#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsMaterial.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"

namespace PhysicsKit
{
namespace
{
// Bullet's own sleep delay, restored when the SDK goes.
constexpr float kBulletSleepDelay = 2.0f;

// Doubles as the guard for a single SDK: the Bullet hooks, the allocator and the error output are
// shared by the whole process, so a second SDK would overwrite the first one's.
SDK* s_SDK = nullptr;
OutputStream* s_CookingOutput = nullptr;

struct ParameterInfo
{
    Parameter parameter;
    float defaultValue;
    float minimum;
    float maximum;
};

// Rows may stand in any order, because FindParameter searches by the parameter value. A parameter
// without a row counts as unknown to SetParameter and GetParameter.
constexpr ParameterInfo kParameters[] = {
    {kParameterSkinWidth, 0.025f, 0.0f, 1e30f},
    {kParameterDefaultSleepLinearVelocitySquared, 0.15f * 0.15f, 0.0f, 1e30f},
    {kParameterDefaultSleepAngularVelocitySquared, 0.14f * 0.14f, 0.0f, 1e30f},
    {kParameterBounceThreshold, -2.0f, -1e30f, 0.0f},
    {kParameterMaxAngularVelocity, 7.0f, 0.0f, 1e30f},
    {kParameterContinuousCollision, 0.0f, 0.0f, 1.0f},
    {kParameterContinuousCollisionEpsilon, 0.01f, 0.0f, 1e30f},
    {kParameterRandomizeSolverOrder, 1.0f, 0.0f, 1.0f},
};

const ParameterInfo* FindParameter(Parameter parameter)
{
    for (const ParameterInfo& info : kParameters)
    {
        if (info.parameter == parameter)
            return &info;
    }
    return nullptr;
}

// Shape-level filtering: the groups of the two shapes collide and the pair is not ignored.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b)
{
    const Shape* first = ShapeOf(a);
    const Shape* second = ShapeOf(b);
    // Filtering needs a kit shape on both sides; a geometry without one is let through to collide.
    return first == nullptr || second == nullptr || ShapesMayCollide(*first, *second);
}

// Velocity of the object's surface at a world-space point, zero for anything that is not a rigid
// body. Bullet wants the offset from the centre of mass: a spin of 2 rad/s about z at an offset of
// 0.5 along x adds 1 unit per second along y.
btVector3 PointVelocity(const btCollisionObject* object, const btVector3& point)
{
    const btRigidBody* body = btRigidBody::upcast(object);
    if (body == nullptr)
        return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// The kit shape a contact side belongs to: a triangle of a mesh names its mesh's geometry as
// its parent.
const Shape* ContactShape(const btCollisionObjectWrapper* wrapper)
{
    // Starts at the innermost wrapper, so a compound's child shape is found before the compound
    // around it.
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
    {
        if (const Shape* shape = ShapeOf(wrapper->getCollisionShape()))
            return shape;
    }
    return nullptr;
}

// A contact on a triangle of a smooth mesh takes the normal of the face it lies on at the
// mesh's inner edges. Bullet finds the mesh through the object's own geometry, which a mesh
// is when it is its static actor's only shape.
void SmoothMeshContact(btManifoldPoint& point, const Shape& shape, const btCollisionObjectWrapper* mesh,
                       const btCollisionObjectWrapper* other, int partId, int index)
{
    // The last test leaves out a mesh held in a compound, since Bullet would treat the object's
    // own geometry as the mesh. The null test of m_parent has to stay ahead of it.
    if (shape.GetType() != ShapeType::kTriangleMesh || (shape.GetMeshFlags() & kMeshShapeSmoothSphereCollisions) == 0 ||
        mesh->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE || mesh->m_parent == nullptr ||
        mesh->getCollisionObject()->getCollisionShape() != mesh->m_parent->getCollisionShape())
        return;
    btAdjustInternalEdgeContacts(point, mesh, other, partId, index);
}

// The combined material of a new or refreshed contact point: static friction while the
// surfaces hardly slide, dynamic friction above.
bool CombineContactMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int partId0, int index0,
                             const btCollisionObjectWrapper* wrapper1, int partId1, int index1)
{
    const Shape* first = ContactShape(wrapper0);
    const Shape* second = ContactShape(wrapper1);
    // Returns before anything is written, so the point keeps the values Bullet gave it.
    if (first == nullptr || second == nullptr)
        return false;
    // Runs before the friction choice because it may turn the contact normal, and the sliding
    // speed below is measured across that normal. Both orders are tried, as either side may be the
    // mesh.
    SmoothMeshContact(point, *first, wrapper0, wrapper1, partId0, index0);
    SmoothMeshContact(point, *second, wrapper1, wrapper0, partId1, index1);
    const Scene& scene = first->GetScene();
    const Material* materialA = scene.GetMaterialFromIndex(first->GetMaterial());
    const Material* materialB = scene.GetMaterialFromIndex(second->GetMaterial());
    // Material 0 stands in for an index that has no material. It is dereferenced without a test,
    // so the scene must have it whenever contacts are made.
    const Material& fallback = *scene.GetMaterialFromIndex(0);
    const CombinedMaterial combined = CombineMaterials(materialA ? *materialA : fallback, materialB ? *materialB : fallback);

    const btVector3 relative = PointVelocity(wrapper0->getCollisionObject(), point.getPositionWorldOnA()) -
                               PointVelocity(wrapper1->getCollisionObject(), point.getPositionWorldOnB());
    const btVector3& normal = point.m_normalWorldOnB;
    // Takes out the part along the normal, so a hard hit is not mistaken for sliding. With normal
    // (0, 1, 0), a relative velocity of (0.005, -3, 0) leaves 0.005, which is below 0.01 and gets
    // static friction.
    const btVector3 sliding = relative - normal * normal.dot(relative);
    const bool atRest = sliding.length2() < kStaticFrictionSpeed * kStaticFrictionSpeed;
    point.m_combinedFriction = atRest ? combined.staticFriction : combined.dynamicFriction;
    point.m_combinedRestitution = combined.restitution;
    return true;
}

// Sets Bullet's global variables, which affect all Bullet worlds in the process. Bullet calls the
// contact callback only for pairs where an object has the CF_CUSTOM_MATERIAL_CALLBACK flag.
void InstallBulletHooks()
{
    gContactAddedCallback = &CombineContactMaterials;
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    gDeactivationTime = kSleepDelay;
}

void RemoveBulletHooks()
{
    gContactAddedCallback = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    gDeactivationTime = kBulletSleepDelay;
}

bool IsPowerOfTwo(uint32_t value)
{
    // Subtracting one and masking clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves
    // 64. Zero would pass the mask, so it is tested separately.
    return value != 0 && (value & (value - 1)) == 0;
}
}

SDK::SDK(OutputStream& output, const SDKDesc& desc) : m_Output(output), m_Desc(desc)
{
    // Clears the whole array first, so slots that have no row in kParameters hold a defined value.
    std::fill(std::begin(m_Parameters), std::end(m_Parameters), 0.0f);
    for (const ParameterInfo& info : kParameters)
        m_Parameters[info.parameter] = info.defaultValue;
}

SDK::~SDK()
{
    // Each release takes its object out of the list, which is what ends these loops. Scenes go
    // first, so their contents are gone before the meshes and skeletons they may use; the skeleton
    // release then has no scenes left to search.
    while (!m_Scenes.empty())
        ReleaseScene(*m_Scenes.back());
    while (!m_Skeletons.empty())
        ReleaseCCDSkeleton(*m_Skeletons.back());
    while (!m_TriangleMeshes.empty())
        ReleaseTriangleMesh(*m_TriangleMeshes.back());
    while (!m_ConvexMeshes.empty())
        ReleaseConvexMesh(*m_ConvexMeshes.back());
    while (!m_HeightFields.empty())
        ReleaseHeightField(*m_HeightFields.back());
    // ReleaseClothMesh refuses a mesh that is still referenced and leaves it listed, so this loop
    // relies on the reference counts having reached zero by now.
    while (!m_ClothMeshes.empty())
        ReleaseClothMesh(*m_ClothMeshes.back());
}

bool SDK::SetParameter(Parameter parameter, float value)
{
    const ParameterInfo* info = FindParameter(parameter);
    if (info == nullptr)
    {
        KIT_ERROR(kErrorInvalidParameter, "SDK::SetParameter: unknown parameter");
        return false;
    }
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well. Both ends of the range are allowed.
    if (!(value >= info->minimum && value <= info->maximum))
    {
        KIT_ERROR(kErrorInvalidParameter, "SDK::SetParameter: the value is out of the parameter's range");
        return false;
    }
    m_Parameters[parameter] = value;
    return true;
}

float SDK::GetParameter(Parameter parameter) const
{
    // The lookup also guards the array: an unknown parameter gives 0 and is never used as an
    // index.
    return FindParameter(parameter) != nullptr ? m_Parameters[parameter] : 0.0f;
}

Scene* SDK::CreateScene(const SceneDesc& desc)
{
    // The negated comparison refuses a NaN time step along with zero and negative ones.
    if (!IsFinite(desc.gravity) || !(desc.maxTimestep > 0.0f) || desc.maxIterations < 1 ||
        (desc.timeStepMethod != kTimeStepFixed && desc.timeStepMethod != kTimeStepVariable))
    {
        KIT_ERROR(kErrorInvalidParameter, "SDK::CreateScene: the scene description is not valid");
        return nullptr;
    }
    // A negative maximum means no limit, and zero allows no scene. The sign is tested before the
    // cast, which would turn -1 into a huge count.
    if (m_Desc.maxSceneCount >= 0 && m_Scenes.size() >= static_cast<size_t>(m_Desc.maxSceneCount))
    {
        KIT_ERROR(kErrorOutOfMemory, "SDK::CreateScene: the SDK holds as many scenes as its description allows");
        return nullptr;
    }
    // Built in place on kit memory, so ReleaseScene has to pair it with an explicit destructor
    // call and KitFree.
    Scene* scene = new (KitAllocate(sizeof(Scene))) Scene(*this, desc);
    m_Scenes.push_back(scene);
    return scene;
}

void SDK::ReleaseScene(Scene& scene)
{
    const auto found = std::find(m_Scenes.begin(), m_Scenes.end(), &scene);
    if (found == m_Scenes.end())
        return;
    // Off the list before the destructor runs, so nothing that walks the SDK's scenes meanwhile
    // meets a half-destroyed one.
    m_Scenes.erase(found);
    scene.~Scene();
    KitFree(&scene);
}

CCDSkeleton* SDK::CreateCCDSkeleton(const SimpleTriangleMesh& mesh)
{
    if (!mesh.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "SDK::CreateCCDSkeleton: the mesh is not valid");
        return nullptr;
    }
    CCDSkeleton* skeleton = KitNew<CCDSkeleton>(mesh);
    m_Skeletons.push_back(skeleton);
    return skeleton;
}

// Skeletons belong to the SDK, and shapes only point at them. Any number of shapes in any scene
// may share one, so all of them are searched and cleared before the delete; otherwise they would
// keep a dangling pointer.
void SDK::ReleaseCCDSkeleton(CCDSkeleton& skeleton)
{
    const auto found = std::find(m_Skeletons.begin(), m_Skeletons.end(), &skeleton);
    if (found == m_Skeletons.end())
        return;
    m_Skeletons.erase(found);
    for (Scene* scene : m_Scenes)
    {
        for (uint32_t a = 0; a < scene->GetActorCount(); ++a)
        {
            Actor& actor = *scene->GetActors()[a];
            for (uint32_t s = 0; s < actor.GetShapeCount(); ++s)
            {
                if (actor.GetShapes()[s]->GetCCDSkeleton() == &skeleton)
                    actor.GetShapes()[s]->SetCCDSkeleton(nullptr);
            }
        }
    }
    KitDelete(&skeleton);
}

namespace
{
// Shared by the mesh and height field releases. An object that is not in the list is left alone
// and no error is reported. The entry is erased before the object is deleted.
template<class T>
void ReleaseListed(KitVector<T*>& list, T& object)
{
    const auto found = std::find(list.begin(), list.end(), &object);
    if (found == list.end())
        return;
    list.erase(found);
    KitDelete(&object);
}
}

TriangleMesh* SDK::CreateTriangleMesh(const Stream& stream)
{
    TriangleMesh* mesh = ReadTriangleMesh(stream);
    // A failed read gives null, which is passed on to the caller and never listed, so the
    // destructor can dereference each entry.
    if (mesh != nullptr)
        m_TriangleMeshes.push_back(mesh);
    return mesh;
}

void SDK::ReleaseTriangleMesh(TriangleMesh& mesh)
{
    ReleaseListed(m_TriangleMeshes, mesh);
}

ConvexMesh* SDK::CreateConvexMesh(const Stream& stream)
{
    ConvexMesh* mesh = ReadConvexMesh(stream);
    if (mesh != nullptr)
        m_ConvexMeshes.push_back(mesh);
    return mesh;
}

void SDK::ReleaseConvexMesh(ConvexMesh& mesh)
{
    ReleaseListed(m_ConvexMeshes, mesh);
}

HeightField* SDK::CreateHeightField(const HeightFieldDesc& desc)
{
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "SDK::CreateHeightField: a height field needs 2 x 2 samples or more");
        return nullptr;
    }
    HeightField* const heightField = KitNew<HeightField>(desc);
    m_HeightFields.push_back(heightField);
    return heightField;
}

void SDK::ReleaseHeightField(HeightField& heightField)
{
    ReleaseListed(m_HeightFields, heightField);
}

ClothMesh* SDK::CreateClothMesh(const Stream& stream)
{
    ClothMesh* mesh = ReadClothMesh(stream);
    if (mesh != nullptr)
        m_ClothMeshes.push_back(mesh);
    return mesh;
}

void SDK::ReleaseClothMesh(ClothMesh& mesh)
{
    // Checked before the list is touched, so a refused mesh stays owned by the SDK and can be
    // released once its cloths are gone.
    if (mesh.GetReferenceCount() != 0)
    {
        KIT_ERROR(kErrorInvalidOperation, "SDK::ReleaseClothMesh: cloths made from the mesh still exist");
        return;
    }
    ReleaseListed(m_ClothMeshes, mesh);
}

SDK* CreatePhysicsSDK(uint32_t version, Allocator& allocator, OutputStream& output, const SDKDesc& desc)
{
    // Failures in this function go straight to the caller's output, because the kit's own error
    // output is only set once all the checks have passed.
    if (s_SDK != nullptr)
    {
        output.ReportError(kErrorInvalidOperation, "CreatePhysicsSDK: an SDK exists already", __FILE__, __LINE__);
        return nullptr;
    }
    // Only the upper 16 bits have to match: 0x00020001 and 0x00020005 would be accepted as the
    // same version.
    if ((version >> 16) != (kVersion >> 16))
    {
        output.ReportError(kErrorInvalidParameter, "CreatePhysicsSDK: the version is not this kit's", __FILE__, __LINE__);
        return nullptr;
    }
    if (desc.workerThreadMask != 0 || !IsPowerOfTwo(desc.manifoldPoolBytes) || desc.collisionAlgorithmPoolSize == 0)
    {
        output.ReportError(kErrorInvalidParameter, "CreatePhysicsSDK: the SDK description is not valid", __FILE__, __LINE__);
        return nullptr;
    }
    // The allocator has to be in place before KitAllocate below asks it for the SDK's memory.
    InstallAllocator(&allocator);
    SetErrorOutput(&output);
    InstallBulletHooks();
    s_SDK = new (KitAllocate(sizeof(SDK))) SDK(output, desc);
    return s_SDK;
}

void ReleasePhysicsSDK(SDK& sdk)
{
    if (&sdk != s_SDK)
        return;
    // The order mirrors creation. The SDK's destructor frees its objects through the kit's
    // allocator, so the allocator goes last, and s_SDK is cleared only afterwards, so
    // GetPhysicsSDK still answers during the teardown.
    CloseCooking();
    sdk.~SDK();
    KitFree(&sdk);
    s_SDK = nullptr;
    RemoveBulletHooks();
    SetErrorOutput(nullptr);
    RemoveAllocator();
}

SDK* GetPhysicsSDK()
{
    return s_SDK;
}

bool InitCooking(OutputStream& output)
{
    if (s_SDK == nullptr)
    {
        output.ReportError(kErrorInvalidOperation, "InitCooking: cooking needs an SDK", __FILE__, __LINE__);
        return false;
    }
    // Only the address is kept, so the stream must live until CloseCooking or the SDK's release. A
    // second call replaces the first output.
    s_CookingOutput = &output;
    return true;
}

void CloseCooking()
{
    s_CookingOutput = nullptr;
}

bool IsCookingInitialized()
{
    return s_CookingOutput != nullptr;
}
}
