/*
 * Emits particles from the emission shapes and checks where they start and how they move, by
 * reading the particle arrays after Emit. The emitting systems are paused and share one seed, so
 * the arrays still hold what the shape drew. Box, cone and sphere cases change the shape's fields
 * on a system from the fixture; mesh cases also build a mesh and attach it before emitting. Random
 * draws are checked by limits or by shares of a large sample, and exact equality is kept for
 * values no draw can alter. The bounds are computed without emitting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ParticleTestSupport.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
class ShapeModuleTest : public ParticleTests::ParticleSystemTest
{
protected:
    ~ShapeModuleTest() override
    {
        // The vector holds bare pointers, so its own destructor would free no mesh. This body runs
        // before the base fixture's destructor.
        for (Mesh* mesh : m_Meshes)
            DestroyAndDeleteObject(mesh);
    }

    // A paused system with the shape of the given type, fixed seed.
    ParticleSystem& ShapedSystem(ShapeModule::Type type)
    {
        ParticleSystem& system = NewSystem();
        system.Pause();
        // Seed and type are set before Awake, which is handed these settings. A fixed seed other
        // than 0 makes the draws repeat from run to run.
        system.GetSettings().randomSeed = 3;
        system.GetShapeModule().type = type;
        system.GetShapeModule().Awake(system.GetSettings());
        return system;
    }

    // The triangles (or another topology) over the positions, with optional normals and colours.
    Mesh& NewMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices, GfxPrimitiveType topology = kPrimitiveTriangles,
                  const std::vector<Vector3f>& normals = {}, const std::vector<ColorRGBA32>& colors = {})
    {
        Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        // Registered before it is filled, so the destructor finds it however the test ends. A test
        // must not delete the mesh itself.
        m_Meshes.push_back(mesh);
        mesh->SetVertices(positions.data(), positions.size());
        // An empty list leaves the channel unset instead of setting it with no entries; the test
        // of a mesh without normals depends on this.
        if (!normals.empty())
            mesh->SetNormals(normals.data(), normals.size());
        if (!colors.empty())
            mesh->SetColors32(colors.data(), colors.size());
        mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, kIndices16Bit);
        return *mesh;
    }

    static void UseMesh(ParticleSystem& system, Mesh& mesh)
    {
        // ShapedSystem has already run Awake without a mesh, so it has to run again once the
        // pointer is set.
        system.GetShapeModule().m_Mesh = &mesh;
        system.GetShapeModule().Awake(system.GetSettings());
    }

private:
    std::vector<Mesh*> m_Meshes;
};

TEST_F(ShapeModuleTest, TheShapeDefaultsToAConeOfRadiusOne)
{
    // Taken from NewSystem, because ShapedSystem would overwrite the type that is checked here.
    ParticleSystem& system = NewSystem();
    const ShapeModule& shape = system.GetShapeModule();
    EXPECT_TRUE(shape.GetEnabled());
    EXPECT_EQ(ShapeModule::Type::kCone, shape.type);
    EXPECT_EQ(1.0f, shape.radius);
    EXPECT_EQ(25.0f, shape.angle);
    EXPECT_EQ(5.0f, shape.length);
    EXPECT_EQ(1.0f, shape.boxX);
    EXPECT_EQ(1.0f, shape.boxY);
    EXPECT_EQ(1.0f, shape.boxZ);
    EXPECT_FALSE(shape.randomDirection);
}

TEST_F(ShapeModuleTest, ABoxEmitsAlongZFromInsideItselfAndAZeroBoxFromItsCentre)
{
    ParticleSystem& system = ShapedSystem(ShapeModule::Type::kBox);
    // The box is centred on the emitter, so a width of 4 allows x from -2 to 2, while boxY keeps
    // its default of 1 and allows 0.5 either way.
    system.GetShapeModule().boxX = 4.0f;
    system.Emit(200);
    const ParticleArrays& particles = system.GetParticles();
    for (size_t i = 0; i < particles.count(); ++i)
    {
        EXPECT_EQ(Vector3f(0, 0, 1), particles.velocity[i]);
        EXPECT_LE(std::fabs(particles.position[i].x), 2.0f);
        EXPECT_LE(std::fabs(particles.position[i].y), 0.5f);
    }
    ParticleSystem& point = ShapedSystem(ShapeModule::Type::kBox);
    // With no extent on any axis every draw collapses onto the centre, which is why the positions
    // can be compared exactly.
    point.GetShapeModule().boxX = point.GetShapeModule().boxY = point.GetShapeModule().boxZ = 0.0f;
    point.Emit(20);
    for (size_t i = 0; i < point.GetParticles().count(); ++i)
        EXPECT_EQ(Vector3f::zero, point.GetParticles().position[i]);
}

TEST_F(ShapeModuleTest, AConeOfAngleZeroEmitsAlongZFromItsBaseDisc)
{
    ParticleSystem& system = ShapedSystem(ShapeModule::Type::kCone);
    system.GetShapeModule().angle = 0.0f;
    system.GetShapeModule().radius = 2.0f;
    system.Emit(200);
    const ParticleArrays& particles = system.GetParticles();
    for (size_t i = 0; i < particles.count(); ++i)
    {
        EXPECT_EQ(Vector3f(0, 0, 1), particles.velocity[i]);
        EXPECT_EQ(0.0f, particles.position[i].z);
        EXPECT_LE(Magnitude(particles.position[i]), 2.0f + 1e-5f);
    }
}

TEST_F(ShapeModuleTest, AWideConeSpreadsOutwardByThePositionOnTheDisc)
{
    ParticleSystem& system = ShapedSystem(ShapeModule::Type::kCone);
    // At 90 degrees the direction lies in the plane of the disc. The cosine of a float right angle
    // is not exactly 0, hence the tolerance on z.
    system.GetShapeModule().angle = 90.0f;
    system.Emit(50);
    const ParticleArrays& particles = system.GetParticles();
    for (size_t i = 0; i < particles.count(); ++i)
    {
        const Vector3f& p = particles.position[i];
        const Vector3f& v = particles.velocity[i];
        EXPECT_NEAR(0.0f, v.z, 1e-6f);
        // This is the z part of the cross product of position and velocity, which vanishes when
        // the two are parallel.
        EXPECT_NEAR(0.0f, p.x * v.y - p.y * v.x, 1e-5f) << "along the radius";
    }
}

TEST_F(ShapeModuleTest, SpherePointsFillTheVolumeAndConePointsTheDiscUniformly)
{
    // Inside half the radius: an eighth of a ball's volume, a quarter of a disc's area.
    const struct
    {
        ShapeModule::Type type;
        float share;
    } cases[] = {{ShapeModule::Type::kSphere, 0.125f}, {ShapeModule::Type::kCone, 0.25f}, {ShapeModule::Type::kHemisphere, 0.125f}};
    for (const auto& c : cases)
    {
        ParticleSystem& system = ShapedSystem(c.type);
        // Raised before Emit so that the particle limit does not cut the sample; the share below
        // divides by the full 8000.
        system.GetInitialModule().maxNumParticles = 8000;
        system.Emit(8000);
        const ParticleArrays& particles = system.GetParticles();
        int inner = 0;
        for (size_t i = 0; i < particles.count(); ++i)
        {
            const float distance = Magnitude(particles.position[i]);
            EXPECT_LE(distance, 1.0f + 1e-5f);
            if (c.type == ShapeModule::Type::kHemisphere)
            {
                // Halving the ball halves the inner and the whole volume alike, so the hemisphere
                // has the same share as the sphere, 0.125.
                EXPECT_GE(particles.position[i].z, 0.0f);
            }
            inner += distance < 0.5f ? 1 : 0;
        }
        // For 8000 draws the standard deviation of the share is below 0.005, so 0.02 leaves room
        // for chance. A radius drawn linearly would put half the points inside and fail.
        EXPECT_NEAR(c.share, inner / 8000.0f, 0.02f) << static_cast<int>(c.type);
    }
}

TEST_F(ShapeModuleTest, TheShapeKeepsTheSpeedAndTheEmitterScaleStretchesOnlyPositions)
{
    ParticleSystem& system = ShapedSystem(ShapeModule::Type::kSphereShell);
    system.GetShapeModule().randomDirection = true;
    system.GetInitialModule().startSpeed.SetScalar(3.0f);
    system.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2, 1, 1));
    system.Emit(100);
    const ParticleArrays& particles = system.GetParticles();
    float widest = 0.0f;
    for (size_t i = 0; i < particles.count(); ++i)
    {
        // The scale of 2 on x must not reach the velocity: a direction along x would otherwise
        // have a speed of 6.
        EXPECT_NEAR(3.0f, Magnitude(particles.velocity[i]), 1e-5f);
        EXPECT_LE(std::fabs(particles.position[i].y), 1.0f + 1e-5f);
        widest = std::fmax(widest, std::fabs(particles.position[i].x));
    }
    // An unscaled shell of radius 1 ends at x = 1, so passing 1.5 proves the scale was applied.
    // The limit of 2 below rules out applying it twice, which could reach 4.
    EXPECT_GT(widest, 1.5f) << "x is stretched twice";
    EXPECT_LE(widest, 2.0f + 1e-5f);
}

TEST_F(ShapeModuleTest, AMeshWithoutNormalsEmitsWithoutVelocityFromItsTriangles)
{
    ParticleSystem& system = ShapedSystem(ShapeModule::Type::kMesh);
    system.GetShapeModule().placementMode = ShapeModule::PlacementMode::kTriangle;
    UseMesh(system, NewMesh({Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0)}, {0, 1, 2}));
    system.Emit(50);
    const ParticleArrays& particles = system.GetParticles();
    // Stops the test if nothing was emitted, since the loop would then pass without checking a
    // particle.
    ASSERT_EQ(50u, particles.count());
    for (size_t i = 0; i < particles.count(); ++i)
    {
        EXPECT_EQ(Vector3f::zero, particles.velocity[i]);
        const Vector3f& p = particles.position[i];
        EXPECT_GE(p.x, -1e-6f);
        EXPECT_GE(p.y, -1e-6f);
        // The edge between the second and third vertex is the line x + y = 2, so these three
        // limits together describe the triangle.
        EXPECT_LE(p.x + p.y, 2.0f + 1e-5f);
    }
}

TEST_F(ShapeModuleTest, MeshVerticesGiveTheirNormalAndTintTheColour)
{
    ParticleSystem& system = ShapedSystem(ShapeModule::Type::kMesh);
    system.GetShapeModule().placementMode = ShapeModule::PlacementMode::kVertex;
    // White as the start colour leaves the mesh's colour unchanged: for red, (255 + 1) * 128 >> 8
    // = 128.
    system.GetInitialModule().startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
    const std::vector<Vector3f> up(3, Vector3f(0, 1, 0));
    const std::vector<ColorRGBA32> colors(3, ColorRGBA32(128, 0, 255, 255));
    UseMesh(system, NewMesh({Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0)}, {0, 1, 2}, kPrimitiveTriangles, up, colors));
    system.Emit(10);
    const ParticleArrays& particles = system.GetParticles();
    for (size_t i = 0; i < particles.count(); ++i)
    {
        EXPECT_EQ(Vector3f(0, 1, 0), particles.velocity[i]);
        // ((sampled + 1) * colour) >> 8.
        EXPECT_EQ(ColorRGBA32(128, 0, 255, 255), particles.color[i]);
    }
}

TEST_F(ShapeModuleTest, AMeshWithoutUsableTrianglesEmitsFromTheEmitter)
{
    ParticleSystem& lines = ShapedSystem(ShapeModule::Type::kMesh);
    UseMesh(lines, NewMesh({Vector3f(1, 1, 1), Vector3f(2, 1, 1)}, {0, 1}, kPrimitiveLines));
    // This system never gets a mesh, while the other has one with line indices only. Both must
    // take the same fallback.
    ParticleSystem& none = ShapedSystem(ShapeModule::Type::kMesh);
    for (ParticleSystem* system : {&lines, &none})
    {
        system->Emit(5);
        for (size_t i = 0; i < system->GetParticles().count(); ++i)
        {
            EXPECT_EQ(Vector3f::zero, system->GetParticles().position[i]);
            // The fallback still moves along z, unlike a mesh with triangles but no normals, whose
            // particles stand still.
            EXPECT_EQ(Vector3f(0, 0, 1), system->GetParticles().velocity[i]);
        }
    }
}

TEST_F(ShapeModuleTest, TheMeshTellsTheSystemOfItsChangesAndItsDeletion)
{
    ParticleSystem& system = ShapedSystem(ShapeModule::Type::kMesh);
    // All three vertices coincide, so whichever point is drawn, its position is known exactly.
    Mesh& mesh = NewMesh({Vector3f(1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)}, {0, 1, 2});
    UseMesh(system, mesh);
    const Vector3f moved[3] = {Vector3f(5, 0, 0), Vector3f(5, 0, 0), Vector3f(5, 0, 0)};
    // Awake is not called again: the new vertices must reach the system through the mesh's own
    // notification.
    mesh.SetVertices(moved, 3);
    system.Emit(1);
    EXPECT_EQ(5.0f, system.GetParticles().position[0].x);
    // The deletion message is sent by hand while the mesh stays alive, so the fixture can still
    // destroy it afterwards.
    mesh.NotifyUsers(kOnDidModifyMeshDelete);
    system.Emit(1);
    // The paused system keeps its first particle at index 0, so the second emission is at index 1.
    // It starts at the emitter, as without a mesh.
    EXPECT_EQ(Vector3f::zero, system.GetParticles().position[1]);
}

TEST_F(ShapeModuleTest, TheBoundsHoldTheShapeAndWhereItsParticlesCanGo)
{
    ParticleSystem& system = ShapedSystem(ShapeModule::Type::kBox);
    ShapeModule& shape = system.GetShapeModule();
    shape.boxX = shape.boxY = shape.boxZ = 2.0f;
    Vector3f minimum;
    Vector3f maximum;
    // The half size of 1 times the scale (1, 1, 3) gives 1, 1 and 3. A box emits along z, so the 5
    // is added on that side alone: 3 + 5 = 8.
    shape.GetBounds(minimum, maximum, Vector3f(1, 1, 3), 0.0f, 5.0f);
    EXPECT_EQ(Vector3f(-1, -1, -3), minimum);
    EXPECT_EQ(Vector3f(1, 1, 8), maximum);
    shape.type = ShapeModule::Type::kSphere;
    shape.radius = 2.0f;
    // A sphere emits in all directions, so the reach is added on both sides of each axis: 2 + 4 =
    // 6.
    shape.GetBounds(minimum, maximum, Vector3f(1, 1, 1), 1.0f, 4.0f);
    EXPECT_EQ(Vector3f(-6, -6, -6), minimum);
    EXPECT_EQ(Vector3f(6, 6, 6), maximum);
}
}
