/*
 * Checks the bindings that let animation curves drive renderer materials, material properties and
 * blend shape weights. Each binding works in two steps: ParseAttributeName turns a property path
 * into a 32-bit attribute, and BindToTarget resolves that attribute against a renderer into a
 * BoundCurve used by the getters and setters. The parsing tests need no renderer, while the others
 * build game objects by hand through the fixture. A final test swaps in a recording registry to
 * see which bindings get registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Filters/BlendshapePropertyBinding.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Filters/RendererAnimationBinding.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Renderers on game objects made from code.
class RendererBindingTest : public testing::Test
{
protected:
    // Walks the list backwards: game objects sit at the back and go first, followed by their
    // components and then by objects tracked later.
    void TearDown() override
    {
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
        // The queue of transform changes is shared by all renderers, so it is flushed to leave
        // nothing pending for the next test.
        Renderer::FlushTransformChanges();
    }

    template<class T>
    T& Make(int classID)
    {
        Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        m_Objects.push_back(gameObject);
        Transform* const transform =
            static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        // Inserting at the front puts components ahead of the game objects, which TearDown relies
        // on for its order.
        m_Objects.insert(m_Objects.begin(), transform);
        T* const component = static_cast<T*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        gameObject->AddComponentInternal(component);
        m_Objects.insert(m_Objects.begin(), component);
        return *component;
    }

    // Hands over an object made outside Make. At the front of the list, it is deleted after the
    // components made before it, so a mesh outlives the renderer that shows it.
    Object& Track(Object& object)
    {
        m_Objects.insert(m_Objects.begin(), &object);
        return object;
    }

private:
    // Owned objects, with components and tracked objects at the front and game objects at the
    // back.
    std::vector<Object*> m_Objects;
};

// The bool tells whether the curve holds object references; a material slot is one, so the same
// path is refused for a float curve.
TEST(RendererAnimationBindingParseTest, MaterialSlotsComeFromObjectCurvesOnly)
{
    const RendererAnimationBinding binding;
    uint32_t slot = 0;
    EXPECT_TRUE(binding.ParseAttributeName("m_Materials.Array.data[2]", true, slot));
    EXPECT_EQ(2u, slot);
    EXPECT_FALSE(binding.ParseAttributeName("m_Materials.Array.data[2]", false, slot));
    // A negative index and a path without brackets are refused even for an object curve.
    EXPECT_FALSE(binding.ParseAttributeName("m_Materials.Array.data[-1]", true, slot));
    EXPECT_FALSE(binding.ParseAttributeName("m_Materials.Array.data2", true, slot));
}

// One path and what it should decode to; name, kind and component are compared only when parses is
// true.
struct PropertyCase
{
    const char* attribute;
    bool parses;
    const char* name;
    RendererMaterialAnimationBinding::Kind kind;
    // Position within the four-component value: r or x is 0, a is 3.
    int component;
};

TEST(RendererAnimationBindingParseTest, MaterialPropertiesNameAFloatOrOneComponent)
{
    using Binding = RendererMaterialAnimationBinding;
    // The failing paths have several letters after the dot, a letter that is no component, nothing
    // after the dot, and a wrong prefix.
    const PropertyCase cases[] = {
        {"material._Color.a", true, "_Color", Binding::kColorComponent, 3},
        {"material._Offset.z", true, "_Offset", Binding::kVectorComponent, 2},
        {"material._Glossiness", true, "_Glossiness", Binding::kFloat, 0},
        {"material._Color.rgb", false, "", Binding::kFloat, 0},
        {"material._Color.q", false, "", Binding::kFloat, 0},
        {"material._Color.", false, "", Binding::kFloat, 0},
        {"materials._Color", false, "", Binding::kFloat, 0},
    };
    const Binding binding;
    for (const PropertyCase& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        uint32_t attribute = 0;
        // Stops on a mismatch, because the checks below decode the attribute this call fills in.
        ASSERT_EQ(c.parses, binding.ParseAttributeName(c.attribute, false, attribute));
        if (!c.parses)
            continue;
        // Kind, component and property hash are packed into the one attribute word, and static
        // getters take them apart again.
        EXPECT_EQ(c.kind, Binding::GetKind(attribute));
        EXPECT_EQ(c.component, Binding::GetComponent(attribute));
        EXPECT_EQ(int(GetPropertyNameHash(c.name)), Binding::GetProperty(attribute));
    }
    uint32_t attribute = 0;
    // Without a component the path would parse as a float property, but not when the curve holds
    // object references.
    EXPECT_FALSE(binding.ParseAttributeName("material._Color", true, attribute));
}

TEST_F(RendererBindingTest, SettingAMaterialPastTheSlotsDoesNothing)
{
    Renderer& renderer = Make<Renderer>(ClassID(MeshRenderer));
    renderer.SetMaterialCount(2);
    const RendererAnimationBinding binding;
    BoundCurve bound;
    // Slot 2 is one past the end, yet binding succeeds and returns the material class; the slot
    // range matters only when the curve is read or written.
    EXPECT_EQ(ClassID(Material), binding.BindToTarget(renderer, 2, bound));
    binding.SetObjectReference(bound, 1234);
    EXPECT_EQ(2, renderer.GetMaterialCount());
    // The write neither grew the list nor stored anything, and reading such a slot gives zero.
    EXPECT_EQ(0, binding.GetObjectReference(bound));
    binding.BindToTarget(renderer, 1, bound);
    // The slot stores an instance ID, so no material with ID 1234 has to exist.
    binding.SetObjectReference(bound, 1234);
    EXPECT_EQ(1234, binding.GetObjectReference(bound));
}

TEST_F(RendererBindingTest, AnimatingAColourComponentMakesTheBlockWithThatComponentOnly)
{
    FastPropertyName tint;
    tint.Init("_BindingTint");
    Renderer& renderer = Make<Renderer>(ClassID(MeshRenderer));
    const RendererMaterialAnimationBinding binding;
    uint32_t attribute = 0;
    ASSERT_TRUE(binding.ParseAttributeName("material._BindingTint.r", false, attribute));
    BoundCurve bound;
    EXPECT_EQ(kAnimationBoundFloat, binding.BindToTarget(renderer, attribute, bound));
    // The attribute keeps the low 28 bits of the property index, so the top four are masked off
    // before comparing.
    EXPECT_EQ(tint.index & 0x0FFFFFFF, RendererMaterialAnimationBinding::GetProperty(bound.attribute));

    ASSERT_EQ(nullptr, renderer.GetCustomProperties());
    EXPECT_EQ(0.0f, binding.GetFloatValue(bound));  // neither the block nor a material has it
    // Taken before the write, to show that setting a value also refreshes the block's hash.
    const uint32_t hashBefore = renderer.GetPropertyBlockHash();
    binding.SetFloatValue(bound, 0.5f);
    ASSERT_NE(nullptr, renderer.GetCustomProperties());
    EXPECT_NE(hashBefore, renderer.GetPropertyBlockHash());
    const float* const stored = renderer.GetCustomProperties()->FindVector(tint.index);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(0.5f, stored[0]);
    // With no earlier value to start from, the components that were not animated are zero.
    EXPECT_EQ(0.0f, stored[1]);
    EXPECT_EQ(0.0f, stored[3]);
    EXPECT_EQ(0.5f, binding.GetFloatValue(bound));
}

TEST_F(RendererBindingTest, BlendShapeCurvesBindTheChannelOfTheNamesChecksum)
{
    const BlendshapePropertyBinding binding;
    uint32_t attribute = 0;
    EXPECT_FALSE(binding.ParseAttributeName("blendShape.", false, attribute));
    EXPECT_FALSE(binding.ParseAttributeName("blendShape.Smile", true, attribute));
    // The attribute is a checksum of the name after the prefix, so an empty name has nothing to
    // bind.
    ASSERT_TRUE(binding.ParseAttributeName("blendShape.Smile", false, attribute));
    const char smile[] = "Smile";
    // The length 5 leaves out the terminating zero.
    EXPECT_EQ(uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(smile), 5)), attribute);

    SkinnedMeshRenderer& renderer = Make<SkinnedMeshRenderer>(ClassID(SkinnedMeshRenderer));
    Mesh& mesh = static_cast<Mesh&>(Track(*Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault)));
    const Vector3f positions[1] = {Vector3f(0, 0, 0)};
    mesh.SetVertices(positions, 1);
    BlendShapeData shapes;
    // The wanted channel comes second, so a correct lookup gives index 1 and cannot be mistaken
    // for a default of zero.
    for (uint32_t hash : {7u, attribute})
    {
        MeshBlendShapeChannel channel;
        channel.nameHash = hash;
        shapes.channels.push_back(channel);
    }
    mesh.SetBlendShapeData(shapes);
    renderer.SetMesh(&mesh);
    BoundCurve bound;
    ASSERT_EQ(kAnimationBoundFloat, binding.BindToTarget(renderer, attribute, bound));
    // Binding replaces the name's hash with the channel index, which the setter and the property
    // path then use.
    EXPECT_EQ(1u, bound.attribute);
    binding.SetFloatValue(bound, 40.0f);
    EXPECT_EQ(40.0f, renderer.GetBlendShapeWeight(1));
    EXPECT_EQ("m_BlendShapeWeights.Array.data[1]", std::string(binding.AttributeToPropertyPath(1).c_str()));
    // Neither channel has hash 99, so binding reports failure with -1.
    EXPECT_EQ(-1, binding.BindToTarget(renderer, 99, bound));
}

// Records what is registered.
class RecordingRegistry : public IAnimationBindingRegistry
{
public:
    // Keeps the class and type in order of registration and ignores the binding itself.
    void RegisterBinding(int classID, int type, const IAnimationBinding*) override { bindings.emplace_back(classID, type); }
    std::vector<std::pair<int, int>> bindings;
};

TEST(RendererAnimationBindingRegistryTest, BothRendererBindingsAreRegisteredForRenderers)
{
    RecordingRegistry registry;
    Seams::Set<IAnimationBindingRegistry>(&registry);
    CreateRendererAnimationBindings();
    // The registry is a local variable, so the seam must let go of it before the test returns.
    Seams::Set<IAnimationBindingRegistry>(nullptr);
    const std::vector<std::pair<int, int>> expected = {{25, 21}, {25, 22}};
    // Comparing whole vectors also fixes the order and rules out extra registrations.
    EXPECT_EQ(expected, registry.bindings);
}
}
