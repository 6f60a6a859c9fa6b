/*
 * Checks the 2D physics settings and material: their defaults, the limits on what setters accept,
 * the effect of gravity on bodies, and the stored binary form and type trees. Tests either change
 * the fixture's settings, which sit in the context slot, or make separate objects to read bytes
 * into. The byte sequences are written by hand in stored field order, so a change to the order or
 * type of a field shows up here.
 */
#include "Physics2DFixture.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "LogCapture.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class Physics2DSettingsTest : public Physics2DFixture
{
};

constexpr uint32_t kInherited = StoredNode::kInheritedFlags;

// Builds the tree from a live object and looks for the listed nodes. The lists are partial:
// m_Gravity.y is named, for example, and m_Gravity.x is not.
void ExpectStoredNodes(Object& object, const std::vector<StoredNode>& nodes)
{
    TypeTree tree;
    BuildObjectTypeTree(object, tree);
    EXPECT_TRUE(HasNodes(tree, nodes));
}

TEST_F(Physics2DSettingsTest, NewSettingsLetEveryLayerCollideAndQueriesHitTriggers)
{
    // A separate object on which Reset is not called here, so the values checked are those it has
    // as soon as it is produced.
    Physics2DSettings& settings = MakeObject<Physics2DSettings>();
    ASSERT_EQ(settings.GetLayerCollisionMatrix().size(), 32u);
    // The matrix has one word per layer and one bit per other layer; a set bit means the two
    // collide.
    for (const uint32_t word : settings.GetLayerCollisionMatrix())
        EXPECT_EQ(word, 0xFFFFFFFFu);
    EXPECT_TRUE(settings.GetRaycastsHitTriggers());
    EXPECT_EQ(settings.GetVelocityIterations(), 8);
    EXPECT_EQ(settings.GetPositionIterations(), 3);
    EXPECT_EQ(settings.GetGravity(), Vector2f(0.0f, -9.81f));
}

TEST_F(Physics2DSettingsTest, IgnoringALayerPairClearsBothBits)
{
    Settings().IgnoreLayerCollision(3, 5, true);
    // The pair is stored twice and both copies must agree: word 3 loses bit 5 and becomes
    // 0xFFFFFFDF, word 5 loses bit 3 and becomes 0xFFFFFFF7.
    EXPECT_EQ(Settings().GetLayerCollisionMask(3), ~(1u << 5));
    EXPECT_EQ(Settings().GetLayerCollisionMask(5), ~(1u << 3));
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(5, 3));
    EXPECT_FALSE(Settings().GetIgnoreLayerCollision(3, 4));
    // Given in the opposite order to the first call, yet it restores both words, so the order of
    // the two layers does not matter.
    Settings().IgnoreLayerCollision(5, 3, false);
    EXPECT_EQ(Settings().GetLayerCollisionMask(3), 0xFFFFFFFFu);
    EXPECT_EQ(Settings().GetLayerCollisionMask(5), 0xFFFFFFFFu);
}

TEST_F(Physics2DSettingsTest, LayersOutOfRangeAreLoggedAndChangeNothing)
{
    // The pairs put the bad layer first, make it negative, and put it second. 32 is already out of
    // range, so valid layers run from 0 to 31.
    for (const auto& [layer1, layer2] : {std::pair(32, 1), std::pair(1, -1), std::pair(3, 40)})
    {
        // A new capture for each pair, so each must log the message itself.
        LogCapture capture;
        Settings().IgnoreLayerCollision(layer1, layer2, true);
        EXPECT_NE(capture.Text().find("layer numbers must be between 0 and 32"), std::string::npos);
        // Asking about a pair that is out of range answers false, that is, not ignored.
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(layer1, layer2));
    }
    // Layer 3 in the last pair is valid by itself, so this also shows that its word was left alone
    // when the other layer was refused.
    for (const uint32_t word : Settings().GetLayerCollisionMatrix())
        EXPECT_EQ(word, 0xFFFFFFFFu);
}

TEST_F(Physics2DSettingsTest, IterationCountsAreAtLeastOne)
{
    // 0 and -4 are raised to 1, 1 is the lowest value kept as given, and 12 passes through
    // unchanged.
    for (const auto& [given, stored] : {std::pair(0, 1), std::pair(-4, 1), std::pair(1, 1), std::pair(12, 12)})
    {
        Settings().SetVelocityIterations(given);
        Settings().SetPositionIterations(given);
        EXPECT_EQ(Settings().GetVelocityIterations(), stored) << given;
        EXPECT_EQ(Settings().GetPositionIterations(), stored) << given;
    }
}

TEST_F(Physics2DSettingsTest, MaterialValuesAreClamped)
{
    PhysicsMaterial2D& material = MakeObject<PhysicsMaterial2D>();
    material.Reset();
    EXPECT_FLOAT_EQ(material.GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(material.GetBounciness(), 0.0f);
    struct Case
    {
        float value;
        float friction;
        float bounciness;
    };
    // Friction is held to 0 to 100000 and bounciness to 0 to 1. The value 1.5 tells the two ranges
    // apart: friction keeps it, bounciness becomes 1.
    for (const Case& c : {Case{200000.0f, 100000.0f, 1.0f}, Case{1.5f, 1.5f, 1.0f}, Case{-2.0f, 0.0f, 0.0f},
                          Case{0.25f, 0.25f, 0.25f}})
    {
        material.SetFriction(c.value);
        material.SetBounciness(c.value);
        EXPECT_FLOAT_EQ(material.GetFriction(), c.friction) << c.value;
        EXPECT_FLOAT_EQ(material.GetBounciness(), c.bounciness) << c.value;
    }
}

TEST_F(Physics2DSettingsTest, AGravityChangeWakesSleepingBodiesUnlessItIsZero)
{
    Tamso::GameObject& sleeper = MakeGameObject("Sleeper");
    Rigidbody2D& sleeping = AddComponent<Rigidbody2D>(sleeper);
    Tamso::GameObject& floater = MakeGameObject("Floater");
    Rigidbody2D& weightless = AddComponent<Rigidbody2D>(floater);
    weightless.SetGravityScale(0.0f);
    // Put to sleep by hand, and no step is run afterwards, so a change in sleep state can come
    // only from SetGravity.
    sleeping.Sleep();
    weightless.Sleep();

    Settings().SetGravity(Vector2f(0.0f, 0.0f));
    // Zero gravity gives a resting body no reason to move, so it sleeps on, but the world still
    // takes the new value.
    EXPECT_TRUE(sleeping.IsSleeping());
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(0.0f, 0.0f));

    Settings().SetGravity(Vector2f(1.0f, -3.0f));
    EXPECT_FALSE(sleeping.IsSleeping());
    // A gravity scale of 0 means the new gravity does not act on this body, so it is not woken.
    EXPECT_TRUE(weightless.IsSleeping());
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(1.0f, -3.0f));
}

TEST_F(Physics2DSettingsTest, TheBinaryFormRoundTripsAndReadsAHandMadeFixture)
{
    Physics2DSettings& settings = MakeObject<Physics2DSettings>();
    ByteWriter bytes;
    // In stored order: gravity x and y, two ints for the empty default material reference,
    // velocity and position iterations, the trigger flag, and the number of matrix words. Align
    // pads after the one-byte bool so that the count starts on a boundary.
    bytes.Float(1.5f).Float(-4.0f).Int(0).Int(0).Int(6).Int(2).Bool(false).Align().Int(32);
    for (int i = 0; i < 32; ++i)
        bytes.UInt(i == 3 ? 0xFFFFFFDFu : 0xFFFFFFFFu);
    ReadObject(settings, bytes.Bytes());
    EXPECT_EQ(settings.GetGravity(), Vector2f(1.5f, -4.0f));
    EXPECT_EQ(settings.GetVelocityIterations(), 6);
    EXPECT_EQ(settings.GetPositionIterations(), 2);
    EXPECT_FALSE(settings.GetRaycastsHitTriggers());
    EXPECT_TRUE(settings.GetIgnoreLayerCollision(3, 5));
    EXPECT_EQ(WriteObject(settings), bytes.Bytes());
}

TEST_F(Physics2DSettingsTest, ALoadedMatrixHoldsExactlyThirtyTwoWords)
{
    Physics2DSettings& shortMatrix = MakeObject<Physics2DSettings>();
    ByteWriter few;
    // The matrix holds just two words, 0 and 1. They are kept, and the size is brought up to 32.
    few.Float(0.0f).Float(-9.81f).Int(0).Int(0).Int(8).Int(3).Bool(true).Align().Int(2).UInt(0).UInt(1);
    ReadObject(shortMatrix, few.Bytes());
    ASSERT_EQ(shortMatrix.GetLayerCollisionMatrix().size(), 32u);
    EXPECT_EQ(shortMatrix.GetLayerCollisionMask(0), 0u);
    EXPECT_EQ(shortMatrix.GetLayerCollisionMask(1), 1u);
    // Layers with no stored word collide with everything, as in new settings.
    EXPECT_EQ(shortMatrix.GetLayerCollisionMask(31), 0xFFFFFFFFu);

    Physics2DSettings& longMatrix = MakeObject<Physics2DSettings>();
    ByteWriter many;
    // Forty words, eight more than there are layers; after the read the size must be 32.
    many.Float(0.0f).Float(-9.81f).Int(0).Int(0).Int(8).Int(3).Bool(true).Align().Int(40);
    for (int i = 0; i < 40; ++i)
        many.UInt(7u);
    ReadObject(longMatrix, many.Bytes());
    EXPECT_EQ(longMatrix.GetLayerCollisionMatrix().size(), 32u);
}

TEST_F(Physics2DSettingsTest, TheMaterialBinaryFormRoundTripsAndReadsAHandMadeFixture)
{
    PhysicsMaterial2D& material = MakeObject<PhysicsMaterial2D>();
    ByteWriter bytes;
    // The name comes first, then friction and bounciness. Both numbers lie within the setters'
    // ranges, so clamping could not change them.
    bytes.String("Ice").Float(0.05f).Float(0.5f);
    ReadObject(material, bytes.Bytes());
    EXPECT_STREQ(material.GetName(), "Ice");
    EXPECT_FLOAT_EQ(material.GetFriction(), 0.05f);
    EXPECT_FLOAT_EQ(material.GetBounciness(), 0.5f);
    EXPECT_EQ(WriteObject(material), bytes.Bytes());
}

// Readers of the type tree see the 2D settings, materials, bodies, colliders and joints with
// their types and flags; the settings' layer matrix is a hidden field.
TEST_F(Physics2DSettingsTest, TheTypeTreesGiveTheStoredFieldsTypesAndFlags)
{
    // Each entry gives a path, a type name and flags. Dots lead into members, and Array.data is
    // the element of a vector. The objects in this test are not added to a game object, as the
    // tree needs only the object itself.
    ExpectStoredNodes(MakeObject<Physics2DSettings>(),
                      {{"m_Gravity", "Vector2f", 0x200000},
                       {"m_Gravity.y", "float", kInherited},
                       {"m_DefaultMaterial", "PPtr<PhysicsMaterial2D>", 0},
                       {"m_DefaultMaterial.m_PathID", "int", kInherited},
                       {"m_VelocityIterations", "int", 0},
                       {"m_PositionIterations", "int", 0},
                       {"m_RaycastsHitTriggers", "bool", 0},
                       {"m_LayerCollisionMatrix", "vector", 0x1},
                       {"m_LayerCollisionMatrix.Array.data", "unsigned int", kInherited}});
    // These two names are stored without the m_ prefix that the other fields carry.
    ExpectStoredNodes(MakeObject<PhysicsMaterial2D>(), {{"friction", "float", 0x800}, {"bounciness", "float", 0x800}});
    // The last three settings are stored as one byte each, so widening one would change the layout
    // of saved bodies.
    ExpectStoredNodes(MakeObject<Rigidbody2D>(), {{"m_Mass", "float", 0},
                                                  {"m_GravityScale", "float", 0},
                                                  {"m_FixedAngle", "bool", 0},
                                                  {"m_IsKinematic", "bool", 0},
                                                  {"m_Interpolate", "UInt8", 0},
                                                  {"m_SleepingMode", "UInt8", 0},
                                                  {"m_CollisionDetection", "UInt8", 0}});
    ExpectStoredNodes(MakeObject<BoxCollider2D>(), {{"m_Material", "PPtr<PhysicsMaterial2D>", 0},
                                                    {"m_IsTrigger", "bool", 0},
                                                    {"m_Size", "Vector2f", 0x200000},
                                                    {"m_Center", "Vector2f", 0x200000}});
    ExpectStoredNodes(MakeObject<CircleCollider2D>(), {{"m_Radius", "float", 0}, {"m_Center", "Vector2f", 0x200000}});
    // The motor and the angle limits are nested structs, so their members are reached by a dotted
    // path, and here those members state flags of 0 themselves instead of the inherited marker.
    ExpectStoredNodes(MakeObject<HingeJoint2D>(), {{"m_CollideConnected", "bool", 0},
                                                   {"m_ConnectedRigidBody", "PPtr<Rigidbody2D>", 0},
                                                   {"m_Anchor", "Vector2f", 0x200000},
                                                   {"m_ConnectedAnchor", "Vector2f", 0x200000},
                                                   {"m_Motor", "JointMotor2D", 0},
                                                   {"m_Motor.m_MaximumMotorForce", "float", 0},
                                                   {"m_AngleLimits", "JointAngleLimit2D", 0},
                                                   {"m_AngleLimits.m_UpperAngle", "float", 0}});
}
}
