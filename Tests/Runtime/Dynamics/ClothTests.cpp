/*
 * Checks the cloth components from their setters down to the kit cloth that simulates them. Most
 * tests make a cloth over a small sheet, change a setting or a state, run fixed steps, and compare
 * the component's stored value with what the kit cloth reports. Some settings only go to the live
 * kit cloth, while others build it anew, and a pointer or reference to the kit cloth must then be
 * fetched again. The later tests cover tearing with the renderer's data, the life of the cloth
 * scenes, and the stored fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "ClothFixture.h"
#include "LogCapture.h"
#include "Platform/PhysicsKit/Cloth.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/ClothRenderer.h"
#include "Runtime/Scene/BehaviourManager.h"

using Tamso::InteractiveCloth;

namespace
{
// The xorshift of the cloth random generator, written out once more.
class ExpectedRandom
{
public:
    // Keeps the low 23 bits of the new state word and scales them by about 1/8388608, which gives
    // a value from 0 to 1. Each call moves the state on by one, so the number of calls matters as
    // much as the start.
    float Next()
    {
        // With the first x of 1, t is 1 ^ 2048 = 2049. The other words then move down one place
        // before w is mixed, so w must be read last.
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return static_cast<float>(w & 0x7FFFFF) * 1.1920930e-07f;
    }

private:
    // This must be the state a level load puts the cloth generator in, or the exact comparison in
    // the random acceleration test fails from its first step.
    uint32_t x = 1, y = 0x6C078966, z = 0x714ACB3F, w = 0xDBFFE6DC;
};
}

TEST_F(ClothTest, SettingsOutOfRangeAreClampedWithTheirMessageAndStored)
{
    InteractiveCloth& cloth = MakeInteractiveCloth(SheetMesh(3, 0.5f));
    // One setter call with the message it has to log and the value the getter has to return
    // afterwards. The name only serves to tell a failed row from the others.
    struct Case
    {
        const char* name;
        std::function<void()> set;
        std::function<float()> get;
        const char* message;
        float stored;
    };
    // The order of the rows counts, since they all act on one cloth. Bending and stretching are
    // first pushed below their range and then above it, so both end at 1, and the kit checks after
    // the loop rely on that. For thickness and stretching the message asks for more than 0, while
    // 0 is what gets stored.
    const Case cases[] = {
        {"thickness -1", [&] { cloth.SetThickness(-1.0f); }, [&] { return cloth.GetThickness(); }, "value must be greater than 0", 0.0f},
        {"bending -1", [&] { cloth.SetBendingStiffness(-1.0f); }, [&] { return cloth.GetBendingStiffness(); },
         "value must be greater than or equal to 0", 0.0f},
        {"bending 2", [&] { cloth.SetBendingStiffness(2.0f); }, [&] { return cloth.GetBendingStiffness(); },
         "value must be smaller than or equal to 1", 1.0f},
        {"stretching 0", [&] { cloth.SetStretchingStiffness(0.0f); }, [&] { return cloth.GetStretchingStiffness(); },
         "value must be greater than 0", 0.0f},
        {"stretching 2", [&] { cloth.SetStretchingStiffness(2.0f); }, [&] { return cloth.GetStretchingStiffness(); },
         "value must be smaller than or equal to 1", 1.0f},
        {"damping 3", [&] { cloth.SetDamping(3.0f); }, [&] { return cloth.GetDamping(); }, "value must be smaller than or equal to 1", 1.0f},
        {"friction -1", [&] { cloth.SetFriction(-1.0f); }, [&] { return cloth.GetFriction(); },
         "value must be greater than or equal to 0", 0.0f},
        {"pressure -2", [&] { cloth.SetPressure(-2.0f); }, [&] { return cloth.GetPressure(); },
         "value must be greater than or equal to 0", 0.0f},
        {"collision response -1", [&] { cloth.SetCollisionResponse(-1.0f); }, [&] { return cloth.GetCollisionResponse(); },
         "value must be greater than or equal to 0", 0.0f},
        {"attachment tear factor -1", [&] { cloth.SetAttachmentTearFactor(-1.0f); },
         [&] { return cloth.GetAttachmentTearFactor(); }, "value must be greater than or equal to 0", 0.0f},
        {"attachment response 2", [&] { cloth.SetAttachmentResponse(2.0f); }, [&] { return cloth.GetAttachmentResponse(); },
         "value must be smaller than or equal to 1", 1.0f},
    };
    for (const Case& c : cases)
    {
        // A new capture for each row: several rows expect the same text, and a shared capture
        // would count the earlier ones too.
        LogCapture capture;
        c.set();
        EXPECT_EQ(capture.Count(c.message), 1) << c.name;
        EXPECT_EQ(c.get(), c.stored) << c.name;
    }
    // The kit takes the clamped values.
    PhysicsKit::Cloth& kit = *cloth.GetPhysicsCloth();
    EXPECT_EQ(kit.GetThickness(), 0.0f);
    // The self collision thickness has no row of its own; it follows the cloth's thickness.
    EXPECT_EQ(kit.GetSelfCollisionThickness(), 0.0f);
    EXPECT_EQ(kit.GetStretchingStiffness(), 1.0f);
    EXPECT_EQ(kit.GetFriction(), 0.0f);
    EXPECT_EQ(kit.GetAttachmentResponseCoefficient(), 1.0f);
    // Bending and damping are both 1 by now, and a value above 0 needs its flag on the kit cloth
    // to have any effect.
    EXPECT_EQ(kit.GetFlags() & PhysicsKit::kClothBending, PhysicsKit::kClothBending);
    EXPECT_EQ(kit.GetFlags() & PhysicsKit::kClothDamping, PhysicsKit::kClothDamping);

    // Density 0 builds the cloth anew with density 0.
    EXPECT_EQ(kit.GetDensity(), 1.0f);
    LogCapture capture;
    // The kit cloth is replaced here, so the reference taken above must not be used any more; the
    // checks below ask the component for the new one.
    cloth.SetDensity(0.0f);
    EXPECT_TRUE(capture.Contains("value must be greater than 0"));
    EXPECT_EQ(cloth.GetDensity(), 0.0f);
    ASSERT_NE(cloth.GetPhysicsCloth(), nullptr);
    EXPECT_EQ(cloth.GetPhysicsCloth()->GetDensity(), 0.0f);
}

TEST_F(ClothTest, AChangedSettingWakesTheClothAtTheNextFixedStepUnlessItIsPaused)
{
    InteractiveCloth& cloth = MakeInteractiveCloth(SheetMesh(3, 0.5f));
    // One step first, so that no wake is left pending from the making of the cloth and the flag
    // seen below comes from the setters.
    cloth.FixedUpdate();
    EXPECT_FALSE(cloth.GetNeedsWakeUp());
    cloth.GetPhysicsCloth()->PutToSleep();
    // Bending stiffness starts at 0, so this call changes nothing and must not ask for a wake.
    cloth.SetBendingStiffness(0.0f);
    EXPECT_FALSE(cloth.GetNeedsWakeUp());  // unchanged
    cloth.SetBendingStiffness(0.5f);
    EXPECT_TRUE(cloth.GetNeedsWakeUp());
    // The setter only notes that a wake is due. The kit cloth sleeps on until FixedUpdate acts on
    // the note and clears it.
    EXPECT_TRUE(cloth.GetPhysicsCloth()->IsSleeping());
    cloth.FixedUpdate();
    EXPECT_FALSE(cloth.GetPhysicsCloth()->IsSleeping());
    EXPECT_FALSE(cloth.GetNeedsWakeUp());

    cloth.SetEnabled(false);
    EXPECT_TRUE(cloth.GetPhysicsCloth()->IsSleeping());
    // Gravity is on by default, so this is a real change, yet the pause of the disabled cloth wins
    // over the wake it asks for.
    cloth.SetUseGravity(false);
    cloth.FixedUpdate();
    EXPECT_TRUE(cloth.GetPhysicsCloth()->IsSleeping());
}

TEST_F(ClothTest, RandomAccelerationVariesAroundTheExternalOneAndRepeatsAfterALevelLoad)
{
    InteractiveCloth& cloth = MakeInteractiveCloth(SheetMesh(3, 0.5f));
    PhysicsKit::Cloth& kit = *cloth.GetPhysicsCloth();
    cloth.SetExternalAcceleration(Vector3f(0.1f, 0.2f, 0.3f));
    // The random part is still zero, so the kit gets the external acceleration exactly.
    cloth.FixedUpdate();
    EXPECT_EQ(kit.GetExternalAcceleration(), Vector3f(0.1f, 0.2f, 0.3f));

    cloth.SetExternalAcceleration(Vector3f(0.0f, 0.0f, 0.0f));
    cloth.SetRandomAcceleration(Vector3f(1.0f, 0.0f, 0.0f));
    // Runs eight fixed steps and collects the x the kit was given at each. The random y is 0, so y
    // has to stay exactly 0 although numbers are drawn.
    const auto sequence = [&] {
        std::vector<float> xs;
        for (int i = 0; i < 8; ++i)
        {
            cloth.FixedUpdate();
            xs.push_back(kit.GetExternalAcceleration().x);
            EXPECT_EQ(kit.GetExternalAcceleration().y, 0.0f);
        }
        return xs;
    };
    // The level load restarts the generator, so the sequence begins at a known state whatever was
    // drawn before.
    GetGlobalCallbacks().didLoadLevel.Invoke();
    const std::vector<float> first = sequence();
    ExpectedRandom expected;
    for (float x : first)
    {
        EXPECT_GE(x, -1.0f);
        EXPECT_LE(x, 1.0f);
        // Each step draws three numbers, one for each axis. Only the first goes into x, but the
        // other two must be drawn as well, or the next step would compare with the wrong number.
        const float h = expected.Next();
        expected.Next();
        expected.Next();
        // A blend from 1 down to -1: h = 0.25 gives 0.75 - 0.25 = 0.5. The comparison is exact, so
        // the arithmetic has to keep this form.
        EXPECT_EQ(x, 1.0f * (1.0f - h) - 1.0f * h);
    }
    EXPECT_NE(first[0], first[1]);
    // Without a restart the generator goes on from where it stood, so the second run differs.
    // After the next level load it repeats the first.
    EXPECT_NE(sequence(), first);
    GetGlobalCallbacks().didLoadLevel.Invoke();
    EXPECT_EQ(sequence(), first);
}

TEST_F(ClothTest, SeamVerticesOfEqualChannelsRenderFromTheSimulationArraysAndDifferentOnesApart)
{
    // A quad of two triangles with their own corners: two corners are shared by position.
    const std::vector<Vector3f> corners = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // Vertices 0 and 3 lie at one position, and so do 2 and 4, which leaves four distinct points
    // out of six.
    const std::vector<uint16_t> triangles = {0, 2, 1, 3, 5, 4};
    const std::vector<Vector2f> sameUV = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    std::vector<Vector2f> otherUV = sameUV;
    // One differing coordinate is enough: vertices 0 and 3 now share a position but not their
    // texture coordinates.
    otherUV[3] = Vector2f(0.5f, 0.5f);

    InteractiveCloth& welded = MakeInteractiveCloth(NewMesh(corners, triangles, true, &sameUV));
    EXPECT_EQ(welded.GetProcessedVertexCount(), 4u);
    EXPECT_TRUE(welded.GetVertexRemap().empty());
    // The addresses are compared, not the contents: the welded cloth has no second array to keep
    // up to date.
    EXPECT_EQ(&welded.GetRenderPositions(), &welded.GetSimPositions());
    EXPECT_EQ(welded.GetRenderVertexCount(), 4u);
    ASSERT_GE(welded.GetUV0().size(), 4u);
    EXPECT_EQ(welded.GetUV0()[2].x, 1.0f);

    InteractiveCloth& separate = MakeInteractiveCloth(NewMesh(corners, triangles, true, &otherUV));
    EXPECT_EQ(separate.GetProcessedVertexCount(), 4u);
    // The remap has an entry for each of the six mesh vertices and names the simulated one it
    // follows. The pair 2 and 4 still agrees in every channel, yet it is kept apart too.
    EXPECT_EQ(separate.GetVertexRemap().size(), 6u);
    EXPECT_NE(&separate.GetRenderPositions(), &separate.GetSimPositions());
    EXPECT_EQ(separate.GetRenderVertexCount(), 6u);
    EXPECT_EQ(separate.GetRenderIndexCount(), 6u);
    EXPECT_EQ(separate.GetUV0()[3].x, 0.5f);
    // The render arrays follow the simulation.
    separate.ProcessMeshData();
    EXPECT_EQ(separate.GetRenderPositions()[3], separate.GetSimPositions()[separate.GetVertexRemap()[3]]);
}

TEST_F(ClothTest, AMeshWithoutNormalsWarnsAndSimulatesWithZeroNormals)
{
    Mesh& mesh = SheetMesh(3, 0.5f, false);
    // The capture has to stand before the cloth is made, because the warning comes while it is
    // being made.
    LogCapture capture;
    InteractiveCloth& cloth = MakeInteractiveCloth(mesh);
    EXPECT_TRUE(capture.Contains("Cloth simulation requires normals!"));
    ASSERT_NE(cloth.GetPhysicsCloth(), nullptr);
    for (const Vector3f& normal : cloth.GetSimNormals())
        EXPECT_EQ(normal, Vector3f(0.0f, 0.0f, 0.0f));
    const float height = cloth.GetSimPositions()[0].y;
    // The missing normals must not stop the simulation: gravity still pulls the sheet down.
    FixedSteps(5);
    EXPECT_LT(cloth.GetSimPositions()[0].y, height);
}

TEST_F(ClothTest, TheVerticesHoldRoomForTornVerticesOnlyWhenTheClothCanTear)
{
    InteractiveCloth& whole = MakeInteractiveCloth(SheetMesh(3, 0.5f));
    EXPECT_EQ(whole.GetSimPositions().size(), 9u);
    EXPECT_TRUE(whole.GetParentIndices().empty());
    // The tear factor is set before the mesh, so the arrays are sized for tearing the first time
    // they are built.
    InteractiveCloth& tearable = MakeInteractiveCloth(SheetMesh(3, 0.5f), [](InteractiveCloth& c) { c.SetTearFactor(0.5f); });
    // Nine vertices and as many again for those that tearing may add. The parent indices cover the
    // same 18 places.
    EXPECT_EQ(tearable.GetSimPositions().size(), 18u);
    EXPECT_EQ(tearable.GetParentIndices().size(), 18u);
    // The kit counts the factor from the unstretched length, so it gets the component's value plus
    // 1: 0.5 becomes 1.5, and below 1 becomes 2 and 3 becomes 4.
    EXPECT_EQ(tearable.GetPhysicsCloth()->GetTearFactor(), 1.5f);
    EXPECT_TRUE((tearable.GetPhysicsCloth()->GetFlags() & PhysicsKit::kClothTearable) != 0);

    // Tear factor 1 on the live whole cloth builds it anew with room to tear.
    whole.SetTearFactor(1.0f);
    ASSERT_NE(whole.GetPhysicsCloth(), nullptr);
    EXPECT_EQ(whole.GetPhysicsCloth()->GetTearFactor(), 2.0f);
    EXPECT_EQ(whole.GetSimPositions().size(), 18u);
    // Only a change of tearability builds anew: the factor alone goes to the kit.
    whole.SetTearFactor(3.0f);
    EXPECT_EQ(whole.GetPhysicsCloth()->GetTearFactor(), 4.0f);
}

TEST_F(ClothTest, AMeshTheKitCannotCookLeavesNoKitCloth)
{
    // Three vertices but no triangle, so there is no surface to cook.
    Mesh& empty = NewMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {}, true);
    LogCapture capture;
    InteractiveCloth& cloth = MakeInteractiveCloth(empty);
    EXPECT_TRUE(capture.Contains("Failed cooking cloth"));
    EXPECT_EQ(cloth.GetPhysicsCloth(), nullptr);
    EXPECT_EQ(GetPhysicsScene().GetClothCount(), 0u);
    // Its setters only store.
    cloth.SetFriction(0.25f);
    EXPECT_EQ(cloth.GetFriction(), 0.25f);
}

TEST_F(ClothTest, DisablingAndInvisibilityEachHoldAPauseOnTheCloth)
{
    InteractiveCloth& cloth = MakeInteractiveCloth(SheetMesh(3, 0.5f));
    // The renderer goes on the cloth's own game object, since its visibility is what pauses that
    // cloth.
    ClothRenderer& renderer = AddComponent<ClothRenderer>(*cloth.GetGameObject());
    PhysicsKit::Cloth& kit = *cloth.GetPhysicsCloth();

    cloth.SetEnabled(false);
    EXPECT_TRUE(kit.IsSleeping());
    EXPECT_TRUE(cloth.IsPausedBySystem());
    // A paused cloth is also made static and taken out of collision, so both bits are asked for
    // together.
    EXPECT_EQ(kit.GetFlags() & (PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision),
              PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision);
    renderer.RendererBecameInvisible();
    // Pauses are counted, one for the disabled component and one for the unseen renderer. Enabling
    // the cloth takes away only the first, so it sleeps on with a count of 1.
    EXPECT_EQ(cloth.GetPauseCount(), 2);
    cloth.SetEnabled(true);
    EXPECT_TRUE(kit.IsSleeping());
    // Turning the option off while invisible keeps the pause until the cloth is seen.
    renderer.SetPauseWhenNotVisible(false);
    FixedSteps(1);
    EXPECT_TRUE(kit.IsSleeping());
    renderer.RendererBecameVisible();
    // Being seen releases the pause taken while the option was still on, although it is off by
    // now. If the release went by the current option, the count would stay at 1.
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(kit.IsSleeping());
    EXPECT_EQ(kit.GetFlags() & (PhysicsKit::kClothStatic | PhysicsKit::kClothDisableCollision), 0u);

    // Without the option the cloth goes on falling off screen.
    renderer.RendererBecameInvisible();
    // With the option off, going out of sight adds no pause.
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    const float height = kit.GetPositions()[0].y;
    FixedSteps(3);
    EXPECT_LT(kit.GetPositions()[0].y, height);
}

TEST_F(ClothTest, AForceWakesASleepingClothUnlessItIsPaused)
{
    InteractiveCloth& cloth = MakeInteractiveCloth(SheetMesh(3, 0.5f));
    PhysicsKit::Cloth& kit = *cloth.GetPhysicsCloth();
    kit.PutToSleep();
    // Vertex 4 is the middle of the 3 x 3 sheet.
    cloth.AddForceAtPosition(Vector3f(0, 100, 0), cloth.GetSimPositions()[4], 1.0f, PhysicsKit::kForceModeForce);
    EXPECT_FALSE(kit.IsSleeping());
    cloth.SetEnabled(false);
    // The same force again, so the pause is the only difference from the call that woke the cloth.
    cloth.AddForceAtPosition(Vector3f(0, 100, 0), cloth.GetSimPositions()[4], 1.0f, PhysicsKit::kForceModeForce);
    EXPECT_TRUE(kit.IsSleeping());
}

TEST_F(ClothTest, ListedAttachmentsComeBackWithEveryRecreationAndOthersDoNot)
{
    // Two bars through the sheet's first and last rows.
    Tamso::GameObject& near = MakeGameObject("Near", Vector3f(0.0f, 1.0f, -0.5f));
    BoxCollider& nearBar = AddComponent<BoxCollider>(near);
    // The sheet's rows lie at z = -0.5, 0 and 0.5. A bar 0.1 deep reaches 0.05 to either side of
    // its own row, so it holds the three vertices there and none of the next row.
    nearBar.SetSize(Vector3f(2.0f, 0.1f, 0.1f));
    Tamso::GameObject& far = MakeGameObject("Far", Vector3f(0.0f, 1.0f, 0.5f));
    BoxCollider& farBar = AddComponent<BoxCollider>(far);
    farBar.SetSize(Vector3f(2.0f, 0.1f, 0.1f));
    InteractiveCloth& cloth = MakeInteractiveCloth(SheetMesh(3, 0.5f), [&](InteractiveCloth& c) {
        Tamso::ClothAttachment attachment;
        attachment.m_Collider = &nearBar;
        // This attachment is put in the component's list before the cloth is built. The far bar is
        // attached later by a call, which does not enter it in the list.
        c.GetAttachedColliders().push_back(attachment);
    });
    EXPECT_EQ(cloth.GetPhysicsCloth()->GetAttachedVertexCount(), 3u);
    EXPECT_TRUE(cloth.AttachToCollider(&farBar, false, false));
    EXPECT_EQ(cloth.GetPhysicsCloth()->GetAttachedVertexCount(), 6u);
    // A new density builds the kit cloth anew. Only the near bar is in the list, so the count
    // falls from 6 to 3.
    cloth.SetDensity(2.0f);
    EXPECT_EQ(cloth.GetPhysicsCloth()->GetAttachedVertexCount(), 3u);
    // Detaching the near bar leaves 0, which also shows that the three vertices counted before
    // were its own and not the far bar's.
    EXPECT_TRUE(cloth.DetachFromCollider(&nearBar));
    EXPECT_EQ(cloth.GetPhysicsCloth()->GetAttachedVertexCount(), 0u);

    // A disabled collider has no shape: nothing is attached.
    farBar.SetEnabled(false);
    EXPECT_FALSE(cloth.AttachToCollider(&farBar, true, true));
    EXPECT_FALSE(cloth.AttachToCollider(nullptr, true, true));
    EXPECT_EQ(cloth.GetPhysicsCloth()->GetAttachedVertexCount(), 0u);
}

TEST_F(ClothTest, AClosedMeshInflatesUntilItFirstTearsAndThenStaysWithoutPressure)
{
    // Makes a configure function for a given tear factor. The factor is captured by value, because
    // the inner function is called after this one has returned.
    const auto inflated = [](float tearFactor) {
        return [tearFactor](InteractiveCloth& c) {
            c.SetUseGravity(false);
            c.SetPressure(2.0f);
            c.SetTearFactor(tearFactor);
        };
    };
    // A tear factor of 0 makes a cloth that cannot tear, so this one can only grow. The other
    // differs from it in nothing but the factor.
    InteractiveCloth& balloon = MakeInteractiveCloth(CubeMesh(), inflated(0.0f));
    InteractiveCloth& bursting = MakeInteractiveCloth(CubeMesh(), inflated(0.05f));
    // The cube has sides of 1 and its triangles close it, so the volume starts at 1.
    EXPECT_NEAR(balloon.GetPhysicsCloth()->GetVolume(), 1.0f, 1e-5f);
    FixedSteps(20);
    EXPECT_GT(balloon.GetPhysicsCloth()->GetVolume(), 1.2f);
    EXPECT_FALSE(balloon.GetIsTeared());

    EXPECT_TRUE(bursting.GetIsTeared());
    PhysicsKit::Cloth& kit = *bursting.GetPhysicsCloth();
    // The first tear takes the pressure flag away, as a torn surface no longer encloses a volume.
    EXPECT_EQ(kit.GetFlags() & PhysicsKit::kClothPressure, 0u);
    // A pressure set after the tear is stored for the getter but does not bring the flag back.
    bursting.SetPressure(1.0f);
    EXPECT_EQ(kit.GetFlags() & PhysicsKit::kClothPressure, 0u);
    EXPECT_EQ(bursting.GetPressure(), 1.0f);
}

TEST_F(ClothTest, ATornClothDrawsWithItsRenderVertexCountGrownAndItsParentsChannels)
{
    // Four rows 0.2 apart lie at z = -0.3, -0.1, 0.1 and 0.3. The bar sits on the first and holds
    // its four vertices.
    Tamso::GameObject& barObject = MakeGameObject("Bar", Vector3f(0.0f, 1.0f, -0.3f));
    BoxCollider& bar = AddComponent<BoxCollider>(barObject);
    bar.SetSize(Vector3f(3.0f, 0.1f, 0.1f));
    InteractiveCloth& cloth = MakeInteractiveCloth(SheetMesh(4, 0.2f), [&](InteractiveCloth& c) {
        c.SetTearFactor(0.1f);
        c.SetStretchingStiffness(0.3f);
        c.SetThickness(0.05f);
        Tamso::ClothAttachment attachment;
        attachment.m_Collider = &bar;
        c.GetAttachedColliders().push_back(attachment);
    });
    ClothRenderer& renderer = AddComponent<ClothRenderer>(*cloth.GetGameObject());
    ASSERT_EQ(cloth.GetPhysicsCloth()->GetAttachedVertexCount(), 4u);
    // The row opposite the bar is pulled away from it until something tears. The limit of 30 steps
    // keeps the loop finite, and the assertion after it reports a cloth that never tore.
    for (int step = 0; step < 30 && !cloth.GetIsTeared(); ++step)
    {
        cloth.AddForceAtPosition(Vector3f(0.0f, 0.0f, 50.0f), Vector3f(0.0f, 1.0f, 0.3f), 0.25f, PhysicsKit::kForceModeForce);
        FixedSteps(1);
    }
    ASSERT_TRUE(cloth.GetIsTeared());
    // The count is read before the renderer takes the data, because UpdateClothData sets it back
    // to 0.
    const uint32_t simulated = cloth.GetSimVertexCount();
    EXPECT_GT(simulated, 16u);
    // Stands in for a draw: the processed and render counts must take over the number the
    // simulation had reached.
    renderer.UpdateClothData();
    EXPECT_EQ(cloth.GetSimVertexCount(), 0u);
    EXPECT_EQ(cloth.GetProcessedVertexCount(), simulated);
    EXPECT_EQ(cloth.GetRenderVertexCount(), simulated);
    // The sheet had 16 vertices, so those torn off start at index 16. A parent always has a lower
    // index, so its channels are already filled in when a child copies them, even if the parent
    // was itself torn off.
    for (uint32_t torn = 16; torn < simulated; ++torn)
    {
        const uint16_t parent = cloth.GetParentIndices()[torn];
        EXPECT_LT(parent, torn);
        EXPECT_EQ(cloth.GetUV0()[torn].x, cloth.GetUV0()[parent].x);
        EXPECT_EQ(cloth.GetUV0()[torn].y, cloth.GetUV0()[parent].y);
    }
    // The renderer draws white where the mesh has no colours, and has no second coordinates.
    EXPECT_TRUE(cloth.GetColors().empty());
    EXPECT_TRUE(cloth.GetUV1().empty());
    EXPECT_FALSE(renderer.GetClothBounds().GetExtent() == Vector3f(0.0f, 0.0f, 0.0f));
}

// Re-creating the scenes of an empty world releases the cloth scenes without cloths only: a
// skinned cloth keeps its scene and its kit cloth.
TEST_F(ClothTest, SceneRecreationKeepsTheClothScenesThatHoldCloths)
{
    Tamso::SkinnedCloth& cloth = MakeSkinnedCloth(SheetMesh(3, 0.5f));
    // Kept to compare the address later: a cloth that had been built anew would also work, but it
    // would not be this one.
    PhysicsKit::Cloth* const kitCloth = cloth.GetPhysicsCloth();
    ASSERT_NE(kitCloth, nullptr);
    PhysicsKit::Scene* const spare = PhysicsManager::FindClothScene();
    ASSERT_NE(spare, nullptr);
    // The spare scene has to be empty, since it is the one the re-creation must release.
    ASSERT_EQ(spare->GetClothCount(), 0);
    std::vector<PhysicsKit::Scene*> holding;
    for (PhysicsKit::Scene* scene : GetClothScenes())
    {
        // The list of scenes can have empty places, so null is skipped before the cloths are
        // counted.
        if (scene != nullptr && scene->GetClothCount() > 0)
            holding.push_back(scene);
    }
    ASSERT_EQ(holding.size(), 1u);

    // From here on the spare scene is gone, and its pointer must not be followed.
    PhysicsManager::RecreateScenesIfEmpty();
    std::vector<PhysicsKit::Scene*> left;
    for (PhysicsKit::Scene* scene : GetClothScenes())
    {
        if (scene != nullptr)
            left.push_back(scene);
    }
    EXPECT_EQ(left, holding) << "the spare cloth scene went, the one holding the cloth stayed";
    EXPECT_EQ(holding[0]->GetClothCount(), 1);
    EXPECT_EQ(cloth.GetPhysicsCloth(), kitCloth);
    // A fixed step and a frame afterwards show that the kept scene still runs and that neither
    // builds the cloth anew.
    FixedSteps(1);
    Frame();
    EXPECT_EQ(cloth.GetPhysicsCloth(), kitCloth);
}

// The stored forms of the three cloth classes: the shared cloth part, the attachments written one
// after another without padding, the hidden coefficient array and the renderer's pause flag.
TEST_F(ClothTest, ClothStoredFormsGiveTheirFieldsTypesAndFlags)
{
    const std::vector<StoredNode> clothPart = {{"m_BendingStiffness", "float", 0},
                                               {"m_StretchingStiffness", "float", 0},
                                               {"m_Damping", "float", 0},
                                               {"m_Thickness", "float", 0},
                                               {"m_UseGravity", "bool", 0},
                                               {"m_SelfCollision", "bool", 0},
                                               {"m_ExternalAcceleration", "Vector3f", 0x200000},
                                               {"m_RandomAcceleration", "Vector3f", 0x200000}};
    // Puts a class's own nodes behind the shared cloth part, in the order they are stored.
    auto with = [&clothPart](std::initializer_list<StoredNode> own) {
        std::vector<StoredNode> nodes = clothPart;
        nodes.insert(nodes.end(), own.begin(), own.end());
        return nodes;
    };
    InteractiveCloth& interactive = MakeObject<InteractiveCloth>();
    const std::vector<std::string> clothNames = {"m_GameObject", "m_Enabled", "m_BendingStiffness",
                                                 "m_StretchingStiffness", "m_Damping", "m_Thickness", "m_UseGravity",
                                                 "m_SelfCollision", "m_ExternalAcceleration", "m_RandomAcceleration"};
    std::vector<std::string> names = clothNames;
    names.insert(names.end(), {"m_Mesh", "m_Friction", "m_Density", "m_Pressure", "m_CollisionResponse",
                               "m_AttachmentTearFactor", "m_AttachmentResponse", "m_TearFactor", "m_AttachedColliders"});
    // The names are compared as a whole list, so a field that is added, dropped or moved fails
    // here. The nodes below also give types and flags but leave out some fields, such as
    // m_Friction.
    EXPECT_EQ(FieldNames(interactive), names);
    ExpectStoredNodes(interactive, 1,
                      with({{"m_Mesh", "PPtr<Mesh>", 0},
                            {"m_TearFactor", "float", 0},
                            {"m_AttachedColliders", "vector", 0},
                            {"m_AttachedColliders.Array.data", "ClothAttachment", 0},
                            {"m_AttachedColliders.Array.data.m_Collider", "PPtr<Collider>", 0},
                            {"m_AttachedColliders.Array.data.m_TwoWayInteraction", "bool", 0},
                            {"m_AttachedColliders.Array.data.m_Tearable", "bool", 0}}));
    // Three sizes, with no, one and two attachments. The second adds 8 bytes for the collider
    // reference and 1 for each of its two flags, which makes 10; padding to four bytes would make
    // it 12. For the first one only a lower bound is checked.
    const size_t withoutAttachments = WriteObject(interactive).size();
    interactive.GetAttachedColliders().push_back(Tamso::ClothAttachment());
    const size_t withOne = WriteObject(interactive).size();
    interactive.GetAttachedColliders().push_back(Tamso::ClothAttachment());
    EXPECT_EQ(WriteObject(interactive).size() - withOne, 10u);
    EXPECT_GE(withOne - withoutAttachments, 8u);

    Tamso::SkinnedCloth& skinned = MakeObject<Tamso::SkinnedCloth>();
    // Starts again from the shared names, because the list now holds the interactive cloth's own
    // fields as well.
    names = clothNames;
    names.insert(names.end(), {"m_WorldVelocityScale", "m_WorldAccelerationScale", "m_Coefficients"});
    EXPECT_EQ(FieldNames(skinned), names);
    ExpectStoredNodes(skinned, 1,
                      with({{"m_WorldVelocityScale", "float", 0},
                            {"m_Coefficients", "vector", 0x1},
                            {"m_Coefficients.Array.data", "ClothConstrainCoefficients", StoredNode::kInheritedFlags},
                            {"m_Coefficients.Array.data.collisionSphereDistance", "float", StoredNode::kInheritedFlags}}));

    ClothRenderer& renderer = MakeObject<ClothRenderer>();
    // The renderer's own field comes after all those it inherits, so the last name is enough.
    EXPECT_EQ(FieldNames(renderer).back(), "m_PauseWhenNotVisible");
    ExpectStoredNodes(renderer, 1, {{"m_PauseWhenNotVisible", "bool", 0}});
}

