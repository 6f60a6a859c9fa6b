#pragma once

#include "Platform/PhysicsKit/KitMemory.h"
#include "Platform/PhysicsKit/PhysicsCallbacks.h"
#include "Platform/PhysicsKit/PhysicsDescs.h"

namespace PhysicsKit
{
class ClothMesh;
class ConvexMesh;
class HeightField;
struct HeightFieldDesc;
class Stream;
class TriangleMesh;

// The root of the kit: its parameter table, its scenes and its continuous-collision skeletons.
// One SDK exists at a time; every allocation made while it exists goes to its allocator.
class SDK
{
public:
    SDK(const SDK&) = delete;
    SDK& operator=(const SDK&) = delete;

    // False, with an error to the output stream, for an index outside the table or a value the
    // parameter does not take.
    bool SetParameter(Parameter parameter, float value);
    // 0 for an index outside the table.
    float GetParameter(Parameter parameter) const;

    // Null, with an error, for a description the SDK refuses.
    Scene* CreateScene(const SceneDesc& desc);
    // Releases the scene with everything in it.
    void ReleaseScene(Scene& scene);
    uint32_t GetSceneCount() const { return static_cast<uint32_t>(m_Scenes.size()); }

    // Null, with an error, for a mesh that is not valid.
    CCDSkeleton* CreateCCDSkeleton(const SimpleTriangleMesh& mesh);
    // Shapes that still name the skeleton lose it.
    void ReleaseCCDSkeleton(CCDSkeleton& skeleton);
    uint32_t GetCCDSkeletonCount() const { return static_cast<uint32_t>(m_Skeletons.size()); }

    // Meshes from cooked data read at the stream's position; null, with an error, for data that
    // is not such a mesh or is damaged. Shapes made from a mesh must go before it.
    TriangleMesh* CreateTriangleMesh(const Stream& stream);
    void ReleaseTriangleMesh(TriangleMesh& mesh);
    uint32_t GetTriangleMeshCount() const { return static_cast<uint32_t>(m_TriangleMeshes.size()); }
    ConvexMesh* CreateConvexMesh(const Stream& stream);
    void ReleaseConvexMesh(ConvexMesh& mesh);
    uint32_t GetConvexMeshCount() const { return static_cast<uint32_t>(m_ConvexMeshes.size()); }
    // Null, with an error, for a description that is not valid.
    HeightField* CreateHeightField(const HeightFieldDesc& desc);
    void ReleaseHeightField(HeightField& heightField);
    uint32_t GetHeightFieldCount() const { return static_cast<uint32_t>(m_HeightFields.size()); }
    // A cloth mesh from cooked data (CookClothMesh); null, with an error, for data that is not
    // such a mesh or is damaged. Refused, with an error, while a cloth made from it exists.
    ClothMesh* CreateClothMesh(const Stream& stream);
    void ReleaseClothMesh(ClothMesh& mesh);
    uint32_t GetClothMeshCount() const { return static_cast<uint32_t>(m_ClothMeshes.size()); }

    const SDKDesc& GetDesc() const { return m_Desc; }
    OutputStream& GetOutputStream() const { return m_Output; }

private:
    friend SDK* CreatePhysicsSDK(uint32_t, Allocator&, OutputStream&, const SDKDesc&);
    friend void ReleasePhysicsSDK(SDK&);

    SDK(OutputStream& output, const SDKDesc& desc);
    ~SDK();

    OutputStream& m_Output;
    SDKDesc m_Desc;
    float m_Parameters[kParameterCount];
    KitVector<Scene*> m_Scenes;
    KitVector<CCDSkeleton*> m_Skeletons;
    KitVector<TriangleMesh*> m_TriangleMeshes;
    KitVector<ConvexMesh*> m_ConvexMeshes;
    KitVector<HeightField*> m_HeightFields;
    KitVector<ClothMesh*> m_ClothMeshes;
};

// Null, with an error to the output stream, when the version is not the kit's, the description is
// refused or an SDK exists already.
SDK* CreatePhysicsSDK(uint32_t version, Allocator& allocator, OutputStream& output, const SDKDesc& desc);
// Releases the scenes, skeletons, meshes, height fields and cloth meshes that are left, then the SDK.
void ReleasePhysicsSDK(SDK& sdk);
// The SDK that exists, or null.
SDK* GetPhysicsSDK();

// Mesh cooking reports to the stream and allocates through the SDK's allocator: false without
// an SDK.
bool InitCooking(OutputStream& output);
void CloseCooking();
bool IsCookingInitialized();
}
