/*
 * Samples clips straight onto a small hierarchy with SampleAnimation, with no animation state
 * involved, and reads back what was written. Curve paths are relative to the object passed in: an
 * empty path is the root itself and "Arm" its child. Targets are given starting values that differ
 * from the expected ones where a test has to tell a write from no write.
 */
#include <gtest/gtest.h>

#include "LegacyAnimationFixture.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"

namespace
{
class ClipSamplingTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        // The base class makes the time manager first; the objects made after it are tracked and
        // deleted by the base TearDown.
        LegacyAnimationTest::SetUp();
        root = &MakeGameObject("Root");
        arm = &MakeChild(*root->GetTransform(), "Arm");
    }

    Tamso::GameObject* root = nullptr;
    Transform* arm = nullptr;
};

TEST_F(ClipSamplingTest, CurvesAreSampledAtTheTimeWrappedByTheWrapMode)
{
    AnimationClip& clip = MakeClip("Slide");
    AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(-2, 0, 0)}, {1.0f, Vector3f(2, 0, 0)}}));
    AddScaleCurve(clip, "", VectorKeys({{0.0f, Vector3f(1, 1, 1)}, {1.0f, Vector3f(3, 3, 3)}}));
    // Between the keys x is -2 + 4 * time. Loop takes 2.5 to 0.5, so x is 0; ping-pong takes 1.5
    // to 0.5 as well; once clamps 2.5 to 1, so x is 2. Time -1 in the default mode gives the first
    // key's value.
    const struct
    {
        float time;
        AnimationWrapMode wrapMode;
        float x;
    } cases[] = {{2.5f, kWrapLoop, 0.0f}, {0.75f, kWrapDefault, 1.0f}, {2.5f, kWrapOnce, 2.0f}, {1.5f, kWrapPingPong, 0.0f}, {-1.0f, kWrapDefault, -2.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.time << " mode " << c.wrapMode);
        SampleAnimation(*root, clip, c.time, c.wrapMode);
        EXPECT_NEAR(c.x, arm->GetLocalPosition().x, 1e-5f);
    }
    SampleAnimation(*root, clip, 2.5f, kWrapLoop);
    // The wrapped time is 0.5, halfway from scale 1 to 3.
    EXPECT_FLOAT_EQ(2.0f, root->GetTransform()->GetLocalScale().x);
}

TEST_F(ClipSamplingTest, ZeroRotationKeysStoreTheIdentityAndOthersAreNormalised)
{
    AnimationClip& clip = MakeClip("Turn");
    // A quaternion of length 0 cannot be normalised by dividing by its length, so the identity
    // takes its place.
    AddRotationCurve(clip, "Arm", RotationKeys({{0.0f, Quaternionf(0, 0, 0, 0)}, {1.0f, Quaternionf(0, 0, 0, 0)}}));
    AddRotationCurve(clip, "", RotationKeys({{0.0f, Quaternionf(0, 2, 0, 0)}, {1.0f, Quaternionf(0, 2, 0, 0)}}));
    // A quarter turn about y to start with: finding the identity afterwards proves it was written.
    arm->SetLocalRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    SampleAnimation(*root, clip, 0.5f, kWrapDefault);
    EXPECT_EQ(Quaternionf::identity(), arm->GetLocalRotation());
    const Quaternionf rootRotation = root->GetTransform()->GetLocalRotation();
    // The keys have length 2; halving them gives y = 1.
    EXPECT_FLOAT_EQ(1.0f, rootRotation.y);
}

TEST_F(ClipSamplingTest, ASingleKeyCurveOrAnUnboundOneLeavesItsTarget)
{
    AnimatedFields& fields = AddComponent<AnimatedFields>(*root);
    AnimationClip& clip = MakeClip("Pose");
    // Four curves that must write nothing: two with a single key, one whose path names no child
    // and one whose attribute names no field.
    AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(9, 9, 9)}}));
    AddPositionCurve(clip, "Nowhere", VectorKeys({{0.0f, Vector3f(9, 9, 9)}, {1.0f, Vector3f(9, 9, 9)}}));
    AddFloatCurve(clip, "", AnimatedFields::kClassID, "speed", FloatKeys({{0.0f, 4.0f}}));
    AddFloatCurve(clip, "", AnimatedFields::kClassID, "nothing", FloatKeys({{0.0f, 4.0f}, {1.0f, 4.0f}}));
    arm->SetLocalPosition(Vector3f(1, 2, 3));
    SampleAnimation(*root, clip, 0.5f, kWrapDefault);
    EXPECT_EQ(Vector3f(1, 2, 3), arm->GetLocalPosition());
    EXPECT_EQ(0.0f, fields.speed);
}

TEST_F(ClipSamplingTest, FieldsAndMaterialPropertiesAreWrittenAndTheOwnerWoken)
{
    AnimatedFields& fields = AddComponent<AnimatedFields>(*arm->GetGameObject());
    MeshRenderer& renderer = AddComponent<MeshRenderer>(*root);
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(&MakeMaterial(), 0);
    AnimationClip& clip = MakeClip("Tint");
    AddFloatCurve(clip, "Arm", AnimatedFields::kClassID, "speed", FloatKeys({{0.0f, 0.0f}, {1.0f, 2.0f}}));
    // The suffix picks one channel of the colour. The material starts out white, so red staying at
    // 1 below shows that the other channels are kept.
    AddFloatCurve(clip, "", ClassID(Material), "_Color.g", FloatKeys({{0.0f, 0.0f}, {1.0f, 0.0f}}));
    // Adding the component already recorded a wake-up; clearing it leaves just the one caused by
    // sampling.
    fields.awakeModes.clear();
    SampleAnimation(*root, clip, 0.75f, kWrapDefault);
    EXPECT_FLOAT_EQ(1.5f, fields.speed);
    EXPECT_EQ(std::vector<int>{0}, fields.awakeModes);
    Tamso::Material* const own = renderer.GetMaterial(0);
    ASSERT_NE(nullptr, own);
    // Tracked so that TearDown deletes it. TearDown looks each ID up again, so one that is listed
    // twice does no harm.
    Track(*own);
    FastPropertyName color;
    color.Init("_Color");
    EXPECT_EQ(0.0f, own->GetSavedProperties().m_Colors.at(color).g);
    EXPECT_EQ(1.0f, own->GetSavedProperties().m_Colors.at(color).r);
}
}
