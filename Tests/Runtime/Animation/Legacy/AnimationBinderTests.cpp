/*
 * Checks how the animation binder turns a curve's path, class and attribute into a bound curve,
 * and what a float written through that curve then does. Binding starts at the root transform,
 * follows the path, finds the component of the class and resolves the attribute to a field, a
 * material property, a blend shape channel or a flag. SetFloatValue stores the number, and
 * NotifyPropertyChanged then wakes the owner of a changed field. Failed binds are checked with a
 * pre-marked output, which must come back as it went in. The later tests cover binding a whole set
 * and curves that name a base class.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LegacyAnimationFixture.h"
#include "Runtime/Animation/Bindings/AnimationBinder.h"
#include "Runtime/Animation/Bindings/CurveID.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// A root with a child "Arm" and a grandchild "Arm/Hand"; fields on the root and on the hand.
class AnimationBinderTest : public LegacyAnimationTest
{
protected:
    // The arm gets no AnimatedFields, so a path that resolves to an object lacking the component
    // can be told apart from a path that does not resolve.
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        root = &MakeGameObject("Root");
        arm = &MakeChild(*root->GetTransform(), "Arm");
        hand = &MakeChild(*arm, "Hand");
        rootFields = &AddComponent<AnimatedFields>(*root);
        handFields = &AddComponent<AnimatedFields>(*hand->GetGameObject());
    }

    // The path is relative to the root, and an empty path means the root itself. The result is
    // that of BindCurve, so a test can check both the refusal and the state of the output.
    bool Bind(const char* path, int classID, const char* attribute, AnimationBoundCurve& out)
    {
        return GetAnimationBinder().BindCurve(CurveID(path, classID, attribute, nullptr), out, *root->GetTransform());
    }

    // Gives an output with recognisable contents. A refused bind must leave the 77 and the 99
    // standing, while the state mask of 5 must outlast even a successful one.
    static AnimationBoundCurve Untouched()
    {
        AnimationBoundCurve marked;
        marked.targetInstanceID = 77;
        marked.type = 99;
        marked.stateMask = 5;
        return marked;
    }

    // The count is set first so that slots 0 to count - 1 exist before they are filled. Each slot
    // gets a material of its own from MakeMaterial.
    MeshRenderer& AddRendererWithMaterials(Tamso::GameObject& gameObject, int count)
    {
        MeshRenderer& renderer = AddComponent<MeshRenderer>(gameObject);
        renderer.SetMaterialCount(count);
        for (int i = 0; i < count; ++i)
            renderer.SetMaterial(&MakeMaterial(), i);
        return renderer;
    }

    Tamso::GameObject* root = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
    AnimatedFields* rootFields = nullptr;
    AnimatedFields* handFields = nullptr;
};

TEST_F(AnimationBinderTest, PathsResolveBelowTheRootAndAnUnknownPathLeavesTheOutputUnwritten)
{
    AnimationBoundCurve bound;
    ASSERT_TRUE(Bind("", AnimatedFields::kClassID, "speed", bound));
    EXPECT_EQ(rootFields, bound.target);
    EXPECT_EQ(rootFields->GetInstanceID(), bound.targetInstanceID);
    EXPECT_EQ(&rootFields->speed, bound.value);
    ASSERT_TRUE(Bind("Arm/Hand", AnimatedFields::kClassID, "speed", bound));
    EXPECT_EQ(handFields, bound.target);

    // "Hand" is refused although a grandchild has that name: a path is walked from the root step
    // by step, not searched for. "Arm/Foot" shows that a path that resolves in part is refused as
    // well.
    for (const char* path : {"Leg", "Arm/Foot", "Hand"})
    {
        SCOPED_TRACE(path);
        AnimationBoundCurve out = Untouched();
        EXPECT_FALSE(Bind(path, AnimatedFields::kClassID, "speed", out));
        EXPECT_EQ(77, out.targetInstanceID);
        EXPECT_EQ(99u, out.type);
    }
    // The arm has no such component.
    AnimationBoundCurve out = Untouched();
    EXPECT_FALSE(Bind("Arm", AnimatedFields::kClassID, "speed", out));
    EXPECT_EQ(99u, out.type);
}

struct AttributeCase
{
    // In these tests 4 stands for the transform and 1 for the game object.
    int classID;
    const char* attribute;
    bool binds;
    uint32_t kind;
};

TEST_F(AnimationBinderTest, TransformGameObjectAndFieldAttributesBindByKind)
{
    // The three whole transform values have kinds of their own, while a single component such as
    // "m_LocalPosition.x" binds as a plain float. Fields that are neither float, bool nor one of
    // the two reference kinds are refused, and so is a component asked of a lone float, as in
    // "speed.x".
    const AttributeCase cases[] = {
        {4, "m_LocalPosition", true, kBindLocalPosition},
        {4, "m_LocalRotation", true, kBindLocalRotation},
        {4, "m_LocalScale", true, kBindLocalScale},
        {4, "m_LocalPosition.x", true, kBindFloat},  // generic: a float of the stored form
        {4, "m_LocalRotation.w", true, kBindFloat},
        {4, "m_Position", false, 0},
        {1, "m_IsActive", true, kBindGameObjectActive},
        {1, "m_Layer", false, 0},  // an unsigned int
        {AnimatedFields::kClassID, "speed", true, kBindFloat},
        {AnimatedFields::kClassID, "flag", true, kBindBool},
        {AnimatedFields::kClassID, "byteAsBool", true, kBindBool},
        {AnimatedFields::kClassID, "plainByte", false, 0},
        {AnimatedFields::kClassID, "count", false, 0},
        {AnimatedFields::kClassID, "material", true, kBindMaterialReference},
        {AnimatedFields::kClassID, "sprite", true, kBindSpriteReference},
        {AnimatedFields::kClassID, "missing", false, 0},
        {AnimatedFields::kClassID, "speed.x", false, 0},
    };
    for (const AttributeCase& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        AnimationBoundCurve bound = Untouched();
        ASSERT_EQ(c.binds, Bind("", c.classID, c.attribute, bound));
        if (!c.binds)
        {
            // The type still holds the mark, so the refused attribute wrote no half-finished
            // result.
            EXPECT_EQ(99u, bound.type);
            continue;
        }
        EXPECT_EQ(c.kind, bound.type);
        EXPECT_EQ(5u, bound.stateMask) << "the state mask is left as it was";
    }
    AnimationBoundCurve bound;
    ASSERT_TRUE(Bind("", 4, "m_LocalRotation", bound));
    EXPECT_EQ(root->GetTransform(), bound.target);
    // The curve points straight at the transform's stored rotation. A write through such a pointer
    // bypasses the setter, which is why the storage accessor is compared here and not the value
    // returned by a getter.
    EXPECT_EQ(&root->GetTransform()->GetLocalRotationStorage(), bound.value);
    ASSERT_TRUE(Bind("", 4, "m_LocalPosition.y", bound));
    EXPECT_TRUE(SetFloatValue(bound, 3.5f));
    EXPECT_EQ(3.5f, root->GetTransform()->GetLocalPosition().y);
}

TEST_F(AnimationBinderTest, FloatAndBoolFieldsAreWrittenAndTheirOwnerWokenWithModeZero)
{
    AnimationBoundCurve speed;
    AnimationBoundCurve flag;
    AnimationBoundCurve byteAsBool;
    ASSERT_TRUE(Bind("", AnimatedFields::kClassID, "speed", speed));
    ASSERT_TRUE(Bind("", AnimatedFields::kClassID, "flag", flag));
    ASSERT_TRUE(Bind("", AnimatedFields::kClassID, "byteAsBool", byteAsBool));
    EXPECT_TRUE(SetFloatValue(speed, 0.5f));
    EXPECT_EQ(0.5f, rootFields->speed);

    // A bool is set when the magnitude of the value exceeds 0.001, whatever its sign: 0.001 and
    // -0.001 clear it, 0.0011 and -0.0011 set it. The byte bound as a bool receives exactly 1 or
    // 0, so 7.0 stores 1.
    const struct
    {
        float value;
        bool set;
    } bools[] = {{0.001f, false}, {0.0011f, true}, {-0.001f, false}, {-0.0011f, true}, {0.0f, false}, {7.0f, true}};
    for (const auto& c : bools)
    {
        SCOPED_TRACE(c.value);
        EXPECT_TRUE(SetFloatValue(flag, c.value));
        EXPECT_TRUE(SetFloatValue(byteAsBool, c.value));
        EXPECT_EQ(c.set, rootFields->flag);
        EXPECT_EQ(c.set ? 1 : 0, rootFields->byteAsBool);
    }

    // Emptied so that just the notifications below are counted. Two curves of the same object give
    // two entries of mode 0; they are not merged into one.
    rootFields->awakeModes.clear();
    NotifyPropertyChanged(speed);
    NotifyPropertyChanged(flag);
    EXPECT_EQ((std::vector<int>{0, 0}), rootFields->awakeModes);
    AnimationBoundCurve position;
    ASSERT_TRUE(Bind("", 4, "m_LocalPosition", position));
    NotifyPropertyChanged(position);  // not a field: nothing
    EXPECT_EQ(2u, rootFields->awakeModes.size());
}

TEST_F(AnimationBinderTest, ObjectReferenceFieldsBindButAreNeverWritten)
{
    AnimationBoundCurve material;
    AnimationBoundCurve sprite;
    ASSERT_TRUE(Bind("", AnimatedFields::kClassID, "material", material));
    ASSERT_TRUE(Bind("", AnimatedFields::kClassID, "sprite", sprite));
    // Binding succeeds but the write reports failure. A stored 1234 would show up as an instance
    // ID, so the IDs still being 0 proves that the number did not reach the reference.
    EXPECT_FALSE(SetFloatValue(material, 1234.0f));
    EXPECT_FALSE(SetFloatValue(sprite, 1234.0f));
    EXPECT_EQ(0, rootFields->material.GetInstanceID());
    EXPECT_EQ(0, rootFields->sprite.GetInstanceID());
    // A curve that was not bound at all is refused in the same way.
    EXPECT_FALSE(SetFloatValue(AnimationBoundCurve(), 1.0f));
}

TEST_F(AnimationBinderTest, AClassTypeTreeIsBuiltOnceForEveryObjectOfTheClass)
{
    AnimationBoundCurve bound;
    const int before = GetAnimationBinder().GetCachedTypeTreeCount();
    ASSERT_TRUE(Bind("", AnimatedFields::kClassID, "speed", bound));
    const int afterFirst = GetAnimationBinder().GetCachedTypeTreeCount();
    // At most one tree is added, not exactly one, because the binder is shared and an earlier test
    // may already have cached this class.
    EXPECT_LE(afterFirst, before + 1);
    ASSERT_TRUE(Bind("Arm/Hand", AnimatedFields::kClassID, "flag", bound));
    // The cache holds offsets within an object, not addresses. Binding a second object of the
    // class must therefore yield a pointer into that object while the tree count stays the same.
    EXPECT_EQ(&handFields->flag, bound.value) << "the offsets of the first object serve the second";
    EXPECT_EQ(afterFirst, GetAnimationBinder().GetCachedTypeTreeCount());
}

TEST_F(AnimationBinderTest, TheActiveFlagOfTheGameObjectFollowsTheSignOfTheValue)
{
    AnimationBoundCurve active;
    ASSERT_TRUE(Bind("Arm", 1, "m_IsActive", active));
    EXPECT_EQ(arm->GetGameObject(), active.target);
    // The same values give the same answers as for bool fields: 0.001 does not pass the threshold
    // and switches the object off, while -0.5 does and switches it on. A negative value does not
    // mean inactive.
    EXPECT_TRUE(SetFloatValue(active, 0.001f));
    EXPECT_FALSE(arm->GetGameObject()->IsSelfActive());
    EXPECT_TRUE(SetFloatValue(active, -0.5f));
    EXPECT_TRUE(arm->GetGameObject()->IsSelfActive());
}

struct MaterialCase
{
    const char* attribute;
    bool binds;
    uint32_t kind;
    uint32_t component;
    // The index of the material slot, which the bound curve carries in its value pointer.
    uintptr_t material;
    const char* property;
};

// The type word packs several parts: the kind in the lowest four bits, the low 20 bits of the
// property name's index from bit 4, and the component from bit 28. "[1]._Color.a" thus has 3 in
// its top bits and slot 1 in the value.
TEST_F(AnimationBinderTest, MaterialAttributesNameTheMaterialThePropertyAndItsComponent)
{
    AddRendererWithMaterials(*root, 2);
    // Colours take r, g, b, a and vectors x, y, z, w as 0 to 3; a texture placement counts
    // scale.x, scale.y, offset.x, offset.y as 0 to 3. A slot prefix needs digits alone, but its
    // closing bracket may be absent. Slot 12 binds on a renderer with two materials, since the
    // slot is not compared with the count at this stage.
    const MaterialCase cases[] = {
        {"_Color.r", true, kBindMaterialVector, 0, 0, "_Color"},
        {"_Color.red", false, 0, 0, 0, ""},
        {"_Color.g", true, kBindMaterialVector, 1, 0, "_Color"},
        {"_Color.b", true, kBindMaterialVector, 2, 0, "_Color"},
        {"_Color.a", true, kBindMaterialVector, 3, 0, "_Color"},
        {"_Offset.x", true, kBindMaterialVector, 0, 0, "_Offset"},
        {"_Offset.w", true, kBindMaterialVector, 3, 0, "_Offset"},
        {"[1]._Color.a", true, kBindMaterialVector, 3, 1, "_Color"},
        {"[1._Color.a", true, kBindMaterialVector, 3, 1, "_Color"},
        {"[12]._Glossiness", true, kBindMaterialFloat, 0, 12, "_Glossiness"},
        {"_MainTex.offset.y", true, kBindMaterialPlacement, 3, 0, "_MainTex"},
        {"_MainTex.offset.x", true, kBindMaterialPlacement, 2, 0, "_MainTex"},
        {"_MainTex.scale.x", true, kBindMaterialPlacement, 0, 0, "_MainTex"},
        {"_MainTex.scale.y", true, kBindMaterialPlacement, 1, 0, "_MainTex"},
        {"_Glossiness", true, kBindMaterialFloat, 0, 0, "_Glossiness"},
        {"_Color.q", false, 0, 0, 0, ""},
        {"[2]", false, 0, 0, 0, ""},
        {"[-1]._Color.r", false, 0, 0, 0, ""},
        {"[x]._Color.r", false, 0, 0, 0, ""},
        {"[]._Color.r", false, 0, 0, 0, ""},
        {"[1x]._Color.r", false, 0, 0, 0, ""},
    };
    for (const MaterialCase& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        AnimationBoundCurve bound = Untouched();
        ASSERT_EQ(c.binds, Bind("", ClassID(Material), c.attribute, bound));
        if (!c.binds)
        {
            EXPECT_EQ(99u, bound.type);
            continue;
        }
        FastPropertyName name;
        name.Init(c.property);
        EXPECT_EQ(c.kind, bound.GetKind());
        EXPECT_EQ(c.component, bound.type >> 28);
        // The name index is masked on both sides because the type word has room for just 20 bits
        // of it.
        EXPECT_EQ(static_cast<uint32_t>(name.index) & 0xFFFFF, (bound.type >> 4) & 0xFFFFF);
        // For material curves the value is a small integer and must not be dereferenced.
        EXPECT_EQ(c.material, reinterpret_cast<uintptr_t>(bound.value));
    }
    // No renderer on the arm: nothing to bind to.
    AnimationBoundCurve bound;
    EXPECT_FALSE(Bind("Arm", ClassID(Material), "_Color.r", bound));
}

TEST_F(AnimationBinderTest, MaterialWritesGoToTheRenderersOwnCopyAndStopAtTheMaterialCount)
{
    MeshRenderer& renderer = AddRendererWithMaterials(*root, 2);
    // Taken before any write, because the same call returns a different material once the renderer
    // has made its own copy.
    Tamso::Material* const shared = renderer.GetMaterial(1);
    ASSERT_NE(nullptr, shared);
    AnimationBoundCurve green;
    AnimationBoundCurve glossiness;
    AnimationBoundCurve offset;
    AnimationBoundCurve past;
    ASSERT_TRUE(Bind("", ClassID(Material), "[1]._Color.g", green));
    ASSERT_TRUE(Bind("", ClassID(Material), "[1]._Glossiness", glossiness));
    ASSERT_TRUE(Bind("", ClassID(Material), "[1]._MainTex.offset.y", offset));
    // Slots 0 and 1 exist, so this one lies past the end. It binds all the same, and the refusal
    // comes with the write below.
    ASSERT_TRUE(Bind("", ClassID(Material), "[2]._Color.g", past));

    EXPECT_TRUE(SetFloatValue(green, 0.25f));
    EXPECT_TRUE(SetFloatValue(glossiness, 0.75f));
    EXPECT_TRUE(SetFloatValue(offset, 0.5f));
    Tamso::Material* const own = renderer.GetMaterial(1);
    ASSERT_NE(nullptr, own);
    EXPECT_NE(shared, own) << "the renderer gets its own copy on the first write";
    FastPropertyName color;
    color.Init("_Color");
    FastPropertyName gloss;
    gloss.Init("_Glossiness");
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    const Tamso::TamsoPropertySheet& saved = own->GetSavedProperties();
    EXPECT_FLOAT_EQ(0.25f, saved.m_Colors.at(color).g);
    // Writing green must keep the other components of the colour: red still has its 1.0, so the
    // stored vector is changed in one place and not replaced.
    EXPECT_FLOAT_EQ(1.0f, saved.m_Colors.at(color).r);
    EXPECT_FLOAT_EQ(0.75f, saved.m_Floats.at(gloss));
    EXPECT_FLOAT_EQ(0.5f, saved.m_TexEnvs.at(mainTex).m_Offset.y);
    EXPECT_FLOAT_EQ(1.0f, shared->GetSavedProperties().m_Colors.at(color).g) << "the shared material keeps its values";
    // The copy was made by the renderer and not through the fixture, so the fixture has to be told
    // of it.
    Track(*own);

    EXPECT_FALSE(SetFloatValue(past, 0.25f));
    // The refused write must not have added a slot to make room.
    EXPECT_EQ(2, renderer.GetMaterialCount());
}

TEST_F(AnimationBinderTest, BlendShapeAttributesBindTheChannelOfTheMeshElseTheGenericWay)
{
    SkinnedMeshRenderer& renderer = AddComponent<SkinnedMeshRenderer>(*hand->GetGameObject());
    AnimationBoundCurve bound = Untouched();
    // Without a mesh there are no channels to look in, and the renderer has no field of that name
    // for the generic way to find.
    EXPECT_FALSE(Bind("Arm/Hand", ClassID(SkinnedMeshRenderer), "blendShape.Smile", bound)) << "no mesh";

    Mesh& mesh = static_cast<Mesh&>(Track(*Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault)));
    const Vector3f positions[1] = {Vector3f(0, 0, 0)};
    mesh.SetVertices(positions, 1);
    BlendShapeData shapes;
    // The order fixes the channel indices: "Blink" is 0 and "Smile" is 1.
    for (const char* name : {"Blink", "Smile"})
    {
        MeshBlendShapeChannel channel;
        channel.name = InternedString(name, kMemGeometry);
        shapes.channels.push_back(channel);
    }
    mesh.SetBlendShapeData(shapes);
    renderer.SetMesh(&mesh);
    ASSERT_TRUE(Bind("Arm/Hand", ClassID(SkinnedMeshRenderer), "blendShape.Smile", bound));
    // The channel index takes the place above the four kind bits, so "Smile" adds 1 << 4, or 16,
    // to the kind.
    EXPECT_EQ(kBindBlendShape | (1u << 4), bound.type);
    EXPECT_EQ(&renderer, bound.target);
    EXPECT_TRUE(SetFloatValue(bound, 40.0f));
    EXPECT_EQ(40.0f, renderer.GetBlendShapeWeight(1));
    bound = Untouched();
    EXPECT_FALSE(Bind("Arm/Hand", ClassID(SkinnedMeshRenderer), "blendShape.Frown", bound));
    EXPECT_EQ(99u, bound.type);
}

// BindCurves keeps the order of the lookup: the curve inserted as number i comes out as entry i,
// bound or not. Code that pairs curves with bound entries by index depends on the failures keeping
// their places.
TEST_F(AnimationBinderTest, BindingASetMarksTheAnimatedTransformsAndCollectsTheTopmostOnes)
{
    Transform& leg = MakeChild(*root->GetTransform(), "Leg");
    Transform& foot = MakeChild(leg, "Foot");
    CurveIDLookup ids;
    ids.Insert(CurveID("Arm/Hand", 4, "m_LocalRotation", nullptr));
    ids.Insert(CurveID("Arm", 4, "m_LocalPosition", nullptr));
    ids.Insert(CurveID("Nowhere", 4, "m_LocalScale", nullptr));
    ids.Insert(CurveID("Leg/Foot", 4, "m_LocalRotation", nullptr));
    ids.Insert(CurveID("", AnimatedFields::kClassID, "speed", nullptr));
    ids.Insert(CurveID("Leg", 4, "m_Bogus", nullptr));
    // A marker left from before is cleared first.
    root->GetTransform()->SetAnimatedMarker(true);

    AnimationBoundCurves bound(kMemAnimation);
    AnimatedTransforms roots(kMemAnimation);
    // Starts with stray bits, so a mask that was merely added to and not set afresh would fail the
    // comparison below.
    uint32_t mask = 77;
    GetAnimationBinder().BindCurves(ids, *root->GetTransform(), bound, roots, mask);
    ASSERT_EQ(6u, bound.size());
    EXPECT_EQ(kBindLocalRotation, bound[0].type);
    EXPECT_EQ(hand, bound[0].target);
    EXPECT_EQ(kBindLocalPosition, bound[1].type);
    // The path "Nowhere" does not resolve. Its entry stays in the list as unbound, with a null
    // target and ID 0.
    EXPECT_EQ(kBindUnbound, bound[2].type);
    EXPECT_EQ(nullptr, bound[2].target);
    EXPECT_EQ(0, bound[2].targetInstanceID);
    EXPECT_EQ(&foot, bound[3].target);
    EXPECT_EQ(kBindFloat, bound[4].type);
    EXPECT_EQ(kBindUnbound, bound[5].type);
    EXPECT_EQ(uint32_t(kAnimatesRotation | kAnimatesPosition), mask) << "scale did not bind";
    // The hand lies below the marked arm.
    EXPECT_EQ((std::vector<Transform*>{arm, &foot}), std::vector<Transform*>(roots.begin(), roots.end()));
    // The curve on the root drives a field and not its transform, so the root carries no marker
    // and is not collected. Leg's one curve did not bind, which leaves the leg unmarked and makes
    // the foot a topmost transform of its own.
    EXPECT_FALSE(root->GetTransform()->HasAnimatedMarker());
    EXPECT_TRUE(hand->HasAnimatedMarker());
    EXPECT_FALSE(leg.HasAnimatedMarker());
}
}

namespace
{
// A renderer curve names a field of the renderer base class (class 25); the component it finds
// may be any renderer, and only the component's own class says where that field lies, or
// whether it has it at all.
TEST_F(AnimationBinderTest, ABaseClassCurveFindsTheFieldWhereTheTargetsOwnClassKeepsIt)
{
    SkinnedMeshRenderer& skinned = AddComponent<SkinnedMeshRenderer>(*root);
    MeshRenderer& plain = AddComponent<MeshRenderer>(*arm->GetGameObject());
    AnimationBoundCurve offscreen;
    // The curve asks for the base class, yet the target is the skinned renderer itself, whose own
    // layout supplies the field.
    ASSERT_TRUE(Bind("", ClassID(Renderer), "m_UpdateWhenOffscreen", offscreen));
    EXPECT_EQ(offscreen.target, &skinned);
    EXPECT_TRUE(SetFloatValue(offscreen, 1.0f));
    EXPECT_TRUE(skinned.GetUpdateWhenOffscreen());
    AnimationBoundCurve missing = Untouched();
    EXPECT_FALSE(Bind("Arm", ClassID(Renderer), "m_UpdateWhenOffscreen", missing)) << "a mesh renderer has no such field";
    EXPECT_EQ(missing.type, 99u);

    AnimationBoundCurve skinnedShadows, plainShadows;
    ASSERT_TRUE(Bind("", ClassID(Renderer), "m_CastShadows", skinnedShadows));
    ASSERT_TRUE(Bind("Arm", ClassID(Renderer), "m_CastShadows", plainShadows));
    EXPECT_EQ(plainShadows.target, &plain);
    // The two renderers get opposite values through the same attribute. Were one layout used for
    // both classes, at least one flag could be written at the wrong place.
    EXPECT_TRUE(SetFloatValue(plainShadows, 0.0f));
    EXPECT_TRUE(SetFloatValue(skinnedShadows, 1.0f));
    EXPECT_FALSE(plain.GetCastShadows());
    EXPECT_TRUE(skinned.GetCastShadows());
}
}

namespace
{
// A collider curve (class 56) on a sphere and on a capsule: the sphere keeps its centre where the
// capsule keeps its height, and only the capsule has a height at all.
TEST_F(AnimationBinderTest, AColliderCurveFindsTheFieldWhereTheTargetsOwnClassKeepsIt)
{
    SphereCollider& sphere = AddComponent<SphereCollider>(*root);
    CapsuleCollider& capsule = AddComponent<CapsuleCollider>(*arm->GetGameObject());
    AnimationBoundCurve sphereCentre, capsuleCentre, capsuleHeight;
    // The same base class and attribute are bound on two different colliders, so an offset found
    // for the sphere must not be reused for the capsule.
    ASSERT_TRUE(Bind("", ClassID(Collider), "m_Center.x", sphereCentre));
    ASSERT_TRUE(Bind("Arm", ClassID(Collider), "m_Center.x", capsuleCentre));
    ASSERT_TRUE(Bind("Arm", ClassID(Collider), "m_Height", capsuleHeight));
    EXPECT_EQ(capsuleCentre.target, &capsule);
    EXPECT_TRUE(SetFloatValue(sphereCentre, 0.75f));
    EXPECT_TRUE(SetFloatValue(capsuleCentre, 0.25f));
    EXPECT_TRUE(SetFloatValue(capsuleHeight, 3.0f));
    EXPECT_EQ(sphere.GetCenter(), Vector3f(0.75f, 0, 0));
    // The radius, height and direction checks guard the neighbours of the centre: a write at the
    // other class's offset would change one of them or miss the centre.
    EXPECT_EQ(sphere.GetRadius(), 0.5f);
    EXPECT_EQ(capsule.GetCenter(), Vector3f(0.25f, 0, 0));
    EXPECT_EQ(capsule.GetHeight(), 3.0f);
    EXPECT_EQ(capsule.GetRadius(), 0.5f);
    EXPECT_EQ(capsule.GetDirection(), 1);
    AnimationBoundCurve missing = Untouched();
    EXPECT_FALSE(Bind("", ClassID(Collider), "m_Height", missing)) << "a sphere has no height";
    EXPECT_EQ(missing.type, 99u);
}
}
