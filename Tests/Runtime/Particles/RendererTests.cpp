#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LogCapture.h"
#include "ParticleTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystemUpdate.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"

namespace
{
using ParticleTests::MakeRecord;

class ParticleRendererTest : public ParticleTests::ParticleSystemTest
{
protected:
    ~ParticleRendererTest() override
    {
        for (Mesh* mesh : m_Meshes)
        {
            if (mesh != nullptr)
                DestroyObjectWithChecks(mesh);
        }
    }

    static ParticleSystemRenderer& RendererOf(ParticleSystem& system)
    {
        return *system.GetRenderer();
    }

    // count still particles at the given position.
    static void Fill(ParticleSystem& system, size_t count, const Vector3f& position)
    {
        system.GetEmissionModule().SetEnabled(false);
        std::vector<ScriptParticle> records(count, MakeRecord(10.0f, 10.0f));
        for (ScriptParticle& record : records)
            record.position = position;
        system.SetParticles(records.data(), records.size());
    }

    // A system on a child of the parent's game object, without a renderer of its own.
    ParticleSystem& NewRendererlessChild(ParticleSystem& parent)
    {
        ParticleTests::SetRendererRefused(true);
        ParticleSystem* child;
        {
            const LogCapture quiet;
            child = &NewSystem("Child");
        }
        ParticleTests::SetRendererRefused(false);
        child->GetGameObject()->GetTransform()->SetParent(parent.GetGameObject()->GetTransform());
        return *child;
    }

    // A mesh of a quad's four vertices with one sub-mesh per index list and topology.
    Mesh& NewMesh(const std::vector<std::vector<uint32_t>>& subMeshes, GfxPrimitiveType topology = kPrimitiveTriangles)
    {
        Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Meshes.push_back(mesh);
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh->SetVertices(positions, 4);
        mesh->SetSubMeshCount(static_cast<uint32_t>(subMeshes.size()));
        for (size_t s = 0; s < subMeshes.size(); ++s)
            mesh->SetIndices(subMeshes[s].data(), static_cast<uint32_t>(subMeshes[s].size()), static_cast<uint32_t>(s), topology);
        return *mesh;
    }

    std::vector<Mesh*> m_Meshes;
};

TEST_F(ParticleRendererTest, ConsistencyClampsTheSizeLimitAndTheNormalBlend)
{
    const struct
    {
        float maxParticleSize, normalDirection;
        float expectedSize, expectedNormal;
    } cases[] = {
        {-1.0f, 1.5f, 0.0f, 1.0f},
        {0.25f, -0.2f, 0.25f, 0.0f},
        {NAN, 0.5f, 0.0f, 0.5f},
        {2.0f, 1.0f, 2.0f, 1.0f},
    };
    ParticleSystemRenderer& renderer = RendererOf(NewSystem());
    for (const auto& c : cases)
    {
        renderer.SetMaxParticleSize(c.maxParticleSize);
        renderer.SetNormalDirection(c.normalDirection);
        renderer.CheckConsistency();
        EXPECT_EQ(c.expectedSize, renderer.GetMaxParticleSize()) << c.maxParticleSize;
        EXPECT_EQ(c.expectedNormal, renderer.GetNormalDirection()) << c.normalDirection;
    }
}

TEST_F(ParticleRendererTest, ResetGivesTheDrawingDefaults)
{
    ParticleSystemRenderer& renderer = RendererOf(NewSystem());
    renderer.SetRenderMode(kParticleRenderMesh);
    renderer.SetSortMode(kParticleSortByDepth);
    renderer.SetLengthScale(7.0f);
    renderer.Reset();
    EXPECT_EQ(kParticleRenderBillboard, renderer.GetRenderMode());
    EXPECT_EQ(kParticleSortNone, renderer.GetSortMode());
    EXPECT_EQ(0.5f, renderer.GetMaxParticleSize());
    EXPECT_EQ(2.0f, renderer.GetLengthScale());
    EXPECT_EQ(0.0f, renderer.GetVelocityScale());
    EXPECT_EQ(1.0f, renderer.GetNormalDirection());
    EXPECT_EQ(AABB::zero.GetExtent(), renderer.GetParticleBounds().GetExtent());
}

TEST_F(ParticleRendererTest, ARendererCountsAndBoundsItsRendererlessChildSystems)
{
    ParticleSystem& parent = NewSystem();
    ParticleSystem& child = NewRendererlessChild(parent);
    Fill(parent, 10, Vector3f(0, 0, 0));
    Fill(child, 5, Vector3f(0, 0, 0));
    child.GetGameObject()->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    // The child simulates in world space at (20, 0, 0); the parent's box stays around its origin.
    child.SetSimulationSpace(kParticleSimulationWorld);
    std::vector<ScriptParticle> far(5, MakeRecord(10.0f, 10.0f));
    for (ScriptParticle& record : far)
        record.position = Vector3f(20, 0, 0);
    child.SetParticles(far.data(), far.size());

    EXPECT_EQ(15u, ParticleSystemRenderer::CountMergedParticles(parent));
    EXPECT_EQ(5u, ParticleSystemRenderer::CountMergedParticles(child));

    ComputeBounds(parent);
    ComputeBounds(child);
    parent.FinishUpdate();
    const AABB& bounds = RendererOf(parent).GetParticleBounds();
    EXPECT_TRUE(bounds.Contains(Vector3f(0, 0, 0)));
    EXPECT_TRUE(bounds.Contains(Vector3f(20, 0, 0)));
    EXPECT_FALSE(bounds.Contains(Vector3f(30, 0, 0)));
}

TEST_F(ParticleRendererTest, AChildWithItsOwnRendererIsDrawnOnlyThere)
{
    ParticleSystem& parent = NewSystem();
    ParticleSystem& child = NewSystem("Child");
    child.GetGameObject()->GetTransform()->SetParent(parent.GetGameObject()->GetTransform());
    ParticleSystem& grandchild = NewRendererlessChild(child);
    Fill(parent, 10, Vector3f::zero);
    Fill(child, 5, Vector3f::zero);
    Fill(grandchild, 3, Vector3f::zero);
    EXPECT_EQ(10u, ParticleSystemRenderer::CountMergedParticles(parent));
    EXPECT_EQ(8u, ParticleSystemRenderer::CountMergedParticles(child));
}

TEST_F(ParticleRendererTest, ASystemUnderAGameObjectWithoutOneIsNotMerged)
{
    ParticleSystem& parent = NewSystem();
    Tamso::GameObject& plain = CreateGameObject("Plain", "Transform", nullptr);
    plain.GetTransform()->SetParent(parent.GetGameObject()->GetTransform());
    ParticleSystem& below = NewRendererlessChild(parent);
    below.GetGameObject()->GetTransform()->SetParent(plain.GetTransform());
    Fill(parent, 2, Vector3f::zero);
    Fill(below, 4, Vector3f::zero);
    EXPECT_EQ(2u, ParticleSystemRenderer::CountMergedParticles(parent));
    DestroyObjectWithChecks(&plain);
}

TEST_F(ParticleRendererTest, OnlyMeshesOfOneSubMeshAreCachedAndTheCacheIsCompact)
{
    ParticleSystemRenderer& renderer = RendererOf(NewSystem());
    Mesh& twoSubMeshes = NewMesh({{0, 1, 2}, {0, 2, 3}});
    Mesh& quad = NewMesh({{0, 1, 2, 0, 2, 3}});
    renderer.SetMeshField(0, PPtr<Mesh>(&twoSubMeshes));
    renderer.RebuildMeshCache();
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(0));

    renderer.SetMeshField(1, PPtr<Mesh>(&quad));
    renderer.RebuildMeshCache();
    EXPECT_EQ(&quad, renderer.GetCachedMesh(0));
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(1));
    EXPECT_EQ(6u, renderer.GetCachedIndices(0).size());

    // The script setter rebuilds at once.
    renderer.SetMesh(PPtr<Mesh>(&quad));
    EXPECT_EQ(&quad, renderer.GetCachedMesh(0));
    EXPECT_EQ(&quad, renderer.GetCachedMesh(1));
}

TEST_F(ParticleRendererTest, StripsAreCachedAsTriangleListsWithoutDegenerateTriangles)
{
    ParticleSystemRenderer& renderer = RendererOf(NewSystem());
    // Triangles (0 1 2), (1 2 3) flipped, then degenerate (2 3 3) and (3 3 0).
    Mesh& strip = NewMesh({{0, 1, 2, 3, 3, 0}}, kPrimitiveTriangleStrip);
    renderer.SetMesh(PPtr<Mesh>(&strip));
    const dynamic_array<uint16_t>& indices = renderer.GetCachedIndices(0);
    ASSERT_EQ(6u, indices.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), std::vector<uint16_t>(indices.begin(), indices.begin() + 3));
    std::vector<uint16_t> odd(indices.begin() + 3, indices.end());
    EXPECT_NE((std::vector<uint16_t>{1, 2, 3}), odd) << "the odd triangle's winding is flipped";
    std::sort(odd.begin(), odd.end());
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 3}), odd);
}

TEST_F(ParticleRendererTest, DeletingACachedMeshRebuildsTheCacheCompactly)
{
    ParticleSystemRenderer& renderer = RendererOf(NewSystem());
    Mesh& first = NewMesh({{0, 1, 2}});
    Mesh& second = NewMesh({{0, 2, 3}});
    renderer.SetMeshField(0, PPtr<Mesh>(&first));
    renderer.SetMeshField(1, PPtr<Mesh>(&second));
    renderer.SetMeshField(2, PPtr<Mesh>(&first));
    renderer.RebuildMeshCache();
    ASSERT_EQ(&first, renderer.GetCachedMesh(0));
    ASSERT_EQ(&second, renderer.GetCachedMesh(1));
    ASSERT_EQ(&first, renderer.GetCachedMesh(2));

    DestroyObjectWithChecks(&first);
    m_Meshes[0] = nullptr;
    EXPECT_EQ(&second, renderer.GetCachedMesh(0));
    EXPECT_EQ((std::vector<uint16_t>{0, 2, 3}),
              std::vector<uint16_t>(renderer.GetCachedIndices(0).begin(), renderer.GetCachedIndices(0).end()));
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(1));
    EXPECT_EQ(nullptr, renderer.GetCachedMesh(2));
}
}
