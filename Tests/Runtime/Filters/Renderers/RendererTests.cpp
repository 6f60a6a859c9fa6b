/*
 * Tests the renderer base class through a small subclass that draws nothing and has a fixed unit
 * box. An environment starts the object model once, with that subclass registered under the mesh
 * renderer's class ID, and the fixture then builds game objects around it. Changes to a renderer
 * are queued, and UpdateAllRenderers flushes them into the global renderer scene, so many tests
 * call it before looking at handles. Messages and events land in file-level vectors that are
 * cleared before each test. The rest covers material slots, property blocks, bounds, static
 * batching, sorting and the serialized layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Camera/Culling/SceneSettings.h"
#include "Runtime/Filters/LODGroup.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Filters/WindZone.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Support/ObjectModelStartup.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "TestAnimator.h"

namespace
{
// Names of the visibility messages received, filled by BoxRenderer::Record.
std::vector<std::string> s_Messages;

// A drawing renderer with a unit box around its origin.
class BoxRenderer : public Renderer
{
public:
    // Registered under this ID, the class is what Object::Produce creates when asked for a mesh
    // renderer.
    static constexpr int kClassID = ClassID(MeshRenderer);
    BoxRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    // Empty, so these tests need no graphics device.
    void Render(int, const VertexChannelBindings&) override {}
    // The second argument is the half size, so 0.5 gives a box with edges of length 1.
    void UpdateLocalAABB() override { m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)); }

    // Handed to the class registration, which runs it to attach the two visibility callbacks.
    static void InitializeClass()
    {
        RegisterMessageCallback(kClassID, kOnBecameVisible, &Record);
        RegisterMessageCallback(kClassID, kOnBecameInvisible, &Record);
    }

private:
    // Stores the name instead of the numeric ID, so expected lists read as text.
    static void Record(Object*, int messageID, MessageData&) { s_Messages.push_back(GetMessageHandler().GetMessageName(messageID)); }
};

// The renderer base comes before the subclasses that build on it.
void SupplyClasses()
{
    RegisterSceneSettingsClass();
    RegisterRendererClass();
    RegisterShaderClass();
    Tamso::RegisterMaterialClass();
    RegisterClassImplementation<BoxRenderer>(&BoxRenderer::InitializeClass);
    RegisterLODGroupClass();
    RegisterMeshClass();
    RegisterSkinnedMeshRendererClass();
    RegisterWindZoneClass();
    RegisterClassImplementation<TestAnimator>();
}

// Starts the object model once for the whole program, since the tests share its class and message
// tables.
class RendererEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Created before the start so that it sees whatever is logged; a clean start logs nothing.
        LogCapture capture;
        TestSupport::StartObjectModel({&RegisterSceneClasses, &SupplyClasses}, {&CreateMessageHandler, &FinishMessageRegistration});
        EXPECT_EQ(capture.Text(), "");
    }
    void TearDown() override { TestSupport::StopObjectModel(); }
};

// GoogleTest takes ownership of the environment and deletes it.
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new RendererEnvironment);

// Event types in the order they arrived, filled by RecordEvent.
std::vector<int> s_Events;
// Has the signature AddEvent expects; only the event type matters here.
void RecordEvent(void*, Object*, ObjectEventType eventType)
{
    s_Events.push_back(eventType);
}

// Builds box renderers on active game objects and deletes everything it made after each test.
class RendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Messages.clear();
        s_Events.clear();
    }
    void TearDown() override
    {
        // Backwards through the list, game objects are deleted before the transforms and renderers
        // they held.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
        Renderer::FlushTransformChanges();
    }
    // Returns a renderer that is attached but not yet in the scene; it enters at the next flush.
    // The fixture owns it.
    BoxRenderer& MakeRenderer(const Vector3f& scale = Vector3f(1, 1, 1))
    {
        Tamso::GameObject* const gameObject = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        m_Objects.push_back(gameObject);
        Object* const transform = Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault);
        static_cast<Transform*>(transform)->Reset();
        gameObject->AddComponentInternal(static_cast<Tamso::Component*>(transform));
        m_Objects.insert(m_Objects.begin(), transform);
        // The object is active and scaled before the renderer joins, so the renderer needs no
        // further call to be queued with the right transform.
        gameObject->Activate();
        gameObject->GetTransform()->SetLocalScale(scale);
        Object* const produced = Object::Produce(BoxRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        // The unchecked cast holds because BoxRenderer is the implementation registered for this
        // ID.
        BoxRenderer& renderer = *static_cast<BoxRenderer*>(produced);
        renderer.Reset();
        gameObject->AddComponentInternal(&renderer);
        m_Objects.insert(m_Objects.begin(), &renderer);
        return renderer;
    }
    static RendererScene& Scene() { return GetRendererScene(); }

private:
    // Components at the front, game objects at the back, as TearDown expects.
    std::vector<Object*> m_Objects;
};

TEST_F(RendererTest, ARendererDisabledAndEnabledWithinAFrameEntersTheSceneOnceAtTheFlush)
{
    // The scene is global and may already hold nodes, so the test compares against the count at
    // its start.
    const size_t before = Scene().GetNodeCount();
    BoxRenderer& renderer = MakeRenderer();
    renderer.SetEnabled(false);
    renderer.SetEnabled(true);
    // Toggling only queues the renderer: there is no scene node yet, just a pending change.
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    EXPECT_TRUE(renderer.IsTransformChangePending());
    UpdateAllRenderers();
    ASSERT_EQ(Scene().GetNodeCount(), before + 1);
    // A new node is appended, so its index equals the old node count.
    EXPECT_EQ(renderer.GetSceneHandle(), static_cast<int>(before));
    // Nodes hold the BaseRenderer part of the object, so the pointer is converted before
    // comparing.
    EXPECT_EQ(Scene().GetNode(renderer.GetSceneHandle()).renderer, static_cast<BaseRenderer*>(&renderer));
    // With nothing pending, a second flush must not add the renderer again.
    UpdateAllRenderers();
    EXPECT_EQ(Scene().GetNodeCount(), before + 1);
}

TEST_F(RendererTest, DisablingAVisibleRendererSendsOneInvisibleMessageAndTwoEvents)
{
    BoxRenderer& renderer = MakeRenderer();
    UpdateAllRenderers();
    // Attached after the flush, so the list starts with the change of visibility.
    renderer.AddEvent(&RecordEvent, nullptr);
    // Handles count static nodes first, while NotifyVisible wants an index among the dynamic ones.
    // With 3 static nodes, handle 5 becomes dynamic index 2.
    const int dynamicIndex = renderer.GetSceneHandle() - Scene().GetStaticNodeCount();
    Scene().NotifyVisible(nullptr, 0, &dynamicIndex, 1);
    EXPECT_TRUE(renderer.IsVisibleInScene());
    EXPECT_EQ(s_Messages, std::vector<std::string>{"OnBecameVisible"});
    renderer.SetEnabled(false);
    EXPECT_EQ(s_Messages, (std::vector<std::string>{"OnBecameVisible", "OnBecameInvisible"}));
    // Becoming visible raises event 0 once. Disabling raises event 1 twice, although only one
    // message is sent.
    EXPECT_EQ(s_Events, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
    Scene().UpdateDirtyRenderers();
}

TEST_F(RendererTest, SubsetIndicesFollowTheMaterialSlots)
{
    BoxRenderer& three = MakeRenderer();
    three.SetMaterialCount(3);
    three.SetSubsetIndex(1, 5);
    // The first explicit index creates the list, and the untouched slots are filled with their own
    // number: {0, 5, 2}.
    EXPECT_EQ(std::vector<uint32_t>(three.GetSubsetIndices().begin(), three.GetSubsetIndices().end()), (std::vector<uint32_t>{0, 5, 2}));
    EXPECT_EQ(three.GetSubsetIndex(1), 5);

    BoxRenderer& growing = MakeRenderer();
    growing.SetMaterialCount(2);
    growing.SetSubsetIndex(0, 7);
    // Growing keeps the 7 and gives each new slot its own number.
    growing.SetMaterialCount(4);
    EXPECT_EQ(std::vector<uint32_t>(growing.GetSubsetIndices().begin(), growing.GetSubsetIndices().end()), (std::vector<uint32_t>{7, 1, 2, 3}));

    BoxRenderer& plain = MakeRenderer();
    plain.SetMaterialCount(4);
    // Until an index is set no list is stored, and a slot simply maps to itself.
    EXPECT_TRUE(plain.GetSubsetIndices().empty());
    EXPECT_EQ(plain.GetSubsetIndex(3), 3);
}

TEST_F(RendererTest, SlotsPastTheListAreRefusedWithAnError)
{
    BoxRenderer& renderer = MakeRenderer();
    renderer.SetMaterialCount(2);
    // The reference is only an instance ID, so no material 42 has to exist for it to be read back.
    renderer.SetMaterial(PPtr<Tamso::Material>(42), 1);
    EXPECT_EQ(renderer.GetMaterial(1).GetInstanceID(), 42);
    // The first index past the end, and a negative one.
    for (const int index : {2, -1})
    {
        // A fresh capture for each index; the two refused calls log one error each.
        LogCapture log;
        renderer.SetMaterial(PPtr<Tamso::Material>(44), index);
        renderer.SetSubsetIndex(index, 3);
        EXPECT_EQ(log.Count("out of range of the renderer's materials"), 2) << index;
    }
    EXPECT_EQ(renderer.GetMaterialCount(), 2);
    // A refused index must not create the list either, since that would make the renderer look
    // statically batched.
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
}

TEST_F(RendererTest, AnInstantiatedMaterialIsTheSlotsOwnCopyMadeOnce)
{
    BoxRenderer& renderer = MakeRenderer();
    Tamso::Material* const shared = Tamso::Material::CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    shared->SetName("Ball");
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(shared, 0);

    Tamso::Material* const own = renderer.GetInstantiatedMaterial(0);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, shared);
    EXPECT_STREQ(own->GetName(), "Ball (Instance)");
    // The slot now refers to the copy, which is why the next call finds it and copies nothing.
    EXPECT_EQ(renderer.GetMaterial(0).GetInstanceID(), own->GetInstanceID());
    EXPECT_EQ(renderer.GetInstantiatedMaterial(0), own) << "copied once";

    // Slot 2 of a one-slot list: the list grows to three, slot 1 stays empty with ID 0, and slot 2
    // gets a copy of the default diffuse material.
    Tamso::Material* const past = renderer.GetInstantiatedMaterial(2);
    ASSERT_NE(past, nullptr);
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
    EXPECT_EQ(renderer.GetMaterial(1).GetInstanceID(), 0);
    EXPECT_EQ(renderer.GetMaterial(2).GetInstanceID(), past->GetInstanceID());
    EXPECT_EQ(EngineString(past->GetName()), EngineString(Tamso::Material::GetDefaultDiffuseMaterial()->GetName()) + " (Instance)");
    // None of these materials is in m_Objects, so TearDown would miss them.
    DeleteObject(own);
    DeleteObject(past);
    DeleteObject(shared);
}

TEST_F(RendererTest, ThePropertyBlockIsCopiedOutAndMadeOnDemand)
{
    BoxRenderer& renderer = MakeRenderer();
    MaterialPropertyBlock out;
    // Filled beforehand, so an empty result shows that it was cleared and not just left as it was.
    out.AddFloat(1, 1.0f);
    renderer.GetPropertyBlock(out);
    EXPECT_TRUE(out.IsEmpty()) << "no block empties the caller's";

    MaterialPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(&renderer.GetOrCreatePropertyBlock(), &block);
    block.AddFloat(2, 2.0f);
    // The block is edited directly through the reference, so the renderer has to be told to
    // recompute its hash.
    renderer.UpdatePropertyBlockHash();
    EXPECT_NE(renderer.GetPropertyBlockHash(), 0u);
    renderer.GetPropertyBlock(out);
    // One property, although the caller's block is used again: copying replaces its contents.
    EXPECT_EQ(out.GetProperties().size(), 1u);
    // Clearing also removes the block itself, so the reference taken above must not be used past
    // this point.
    renderer.ClearPropertyBlock();
    EXPECT_EQ(renderer.GetPropertyBlockHash(), 0u);
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
}

TEST_F(RendererTest, LightmapIndicesOutOfRangeStoreNone)
{
    BoxRenderer& renderer = MakeRenderer();
    renderer.SetLightmapIndexInt(4);
    // The valid index set just before shows that minus one really replaces it.
    renderer.SetLightmapIndexInt(-1);
    EXPECT_EQ(renderer.GetLightmapIndexInt(), -1);
    renderer.SetLightmapIndexInt(4);
    // Starts after the valid calls, so it counts errors of the next one only.
    LogCapture log;
    renderer.SetLightmapIndexInt(300);
    EXPECT_EQ(log.Count("Lightmap index must be less than 256"), 1);
    // The index is stored in one byte, where 300 would wrap to 44; the renderer stores none
    // instead, read back as -1.
    EXPECT_EQ(renderer.GetLightmapIndexInt(), -1);
}

TEST_F(RendererTest, NonUniformScaleSplitsTheMatrixButNotTheWorldBounds)
{
    BoxRenderer& renderer = MakeRenderer(Vector3f(1, 2, 3));
    renderer.GetRenderingTransform().SetPosition(Vector3f(10, 0, 0));
    // Recomputes the transform info, which would otherwise still describe the old position.
    renderer.TransformChanged();
    const TransformInfo& info = renderer.GetTransformInfo();
    EXPECT_EQ(info.worldAABB.GetCenter(), Vector3f(10, 0, 0));
    // Half sizes of 0.5 times the scale (1, 2, 3) give 0.5, 1 and 1.5.
    EXPECT_EQ(info.worldAABB.GetExtent(), Vector3f(0.5f, 1.0f, 1.5f));
    // The scale is already baked into the local bounds, so applying it again through the matrix
    // would count it twice.
    EXPECT_EQ(info.localAABB.GetExtent(), Vector3f(0.5f, 1.0f, 1.5f));
    // The matrix carries no scale: (1, 1, 1) comes back unchanged, where a scaled matrix would
    // give (1, 2, 3).
    EXPECT_EQ(info.worldMatrix.MultiplyVector3(Vector3f(1, 1, 1)), Vector3f(1, 1, 1));
    EXPECT_EQ(info.worldMatrix.GetPosition(), Vector3f(10, 0, 0));
    EXPECT_NE(info.transformType & TransformTypeNonUniformScale, 0);
}

TEST_F(RendererTest, AStaticallyBatchedRendererWithoutItsRootDrawsWithTheHiddenFallback)
{
    BoxRenderer& renderer = MakeRenderer();
    EXPECT_EQ(&renderer.GetRenderingTransform(), renderer.GetGameObject()->GetTransform());
    renderer.SetMaterialCount(1);
    // Even an index equal to the slot number counts as setting one, and so marks the renderer as
    // statically batched.
    renderer.SetSubsetIndex(0, 0);
    // No transform has this ID, so the root cannot be resolved and the fallback steps in.
    renderer.SetStaticBatchRoot(PPtr<Transform>(123456));
    Transform& fallback = renderer.GetRenderingTransform();
    EXPECT_NE(&fallback, renderer.GetGameObject()->GetTransform());
    EXPECT_EQ(fallback.GetGameObject()->GetHideFlags(), 13);
    EXPECT_EQ(fallback.GetPosition(), Vector3f(0, 0, 0));
    // A second request returns the same fallback instead of creating another hidden object.
    EXPECT_EQ(&renderer.GetRenderingTransform(), &fallback);

    // Destroyed with everything else, it is made anew rather than used again.
    const int first = fallback.GetInstanceID();
    DestroyGameObjectHierarchy(*fallback.GetGameObject());
    Transform& remade = renderer.GetRenderingTransform();
    EXPECT_NE(remade.GetInstanceID(), first);
    EXPECT_EQ(remade.GetGameObject()->GetHideFlags(), 13);
}

TEST_F(RendererTest, TheFlushVisitsTheLatestFirstAndRelinkedRenderersAtTheNextFlush)
{
    BoxRenderer& first = MakeRenderer();
    BoxRenderer& second = MakeRenderer();
    UpdateAllRenderers();
    const int firstHandle = first.GetSceneHandle();
    // The second renderer was queued last but visited first, so it took the lower handle.
    EXPECT_EQ(second.GetSceneHandle(), firstHandle - 1);
    first.SetTransformChangePending(true);
    // Marking a renderer that is already pending must leave the list intact, so that the flush
    // still ends and clears the flag.
    first.SetTransformChangePending(true);
    EXPECT_TRUE(first.IsTransformChangePending());
    UpdateAllRenderers();
    EXPECT_FALSE(first.IsTransformChangePending());
}

// The bytes are written by hand in field order, so a change in layout fails here even if reading
// and writing still agree with each other.
TEST_F(RendererTest, TheSerializedFormMatchesAHandMadeFixtureAndRoundTrips)
{
    ByteWriter w;
    w.Int(0).Int(0);                                   // the game object
    // Four single bytes fill one word, so no padding is needed before the floats.
    w.Bool(true).Bool(false).Bool(true).Byte(7);       // enabled, cast, receive, lightmap index
    w.Float(2).Float(3).Float(0.5f).Float(0.25f);      // tiling and offset
    // A count, then two zero words for each empty material reference.
    w.Int(2).Int(0).Int(0).Int(0).Int(0);              // two material slots
    w.Int(2).UInt(1).UInt(0);                          // subset indices
    w.Int(0).Int(0);                                   // static batch root
    // The lone bool is padded to four bytes.
    w.Bool(true).Align();                              // light probes
    w.Int(0).Int(0).Align();                           // light probe anchor
    const int16_t layer = -1, order = 9;
    // The low byte goes first: layer -1 becomes FF FF and order 9 becomes 09 00.
    w.Byte(static_cast<uint8_t>(layer & 0xFF)).Byte(static_cast<uint8_t>(layer >> 8 & 0xFF));
    w.Byte(static_cast<uint8_t>(order)).Byte(0);
    const std::vector<uint8_t> fixture = w.Bytes();

    BoxRenderer& renderer = MakeRenderer();
    // Kept because the fixture holds a null game object reference, which overwrites the renderer's
    // own on reading.
    Tamso::GameObject* const owner = renderer.GetGameObject();
    EXPECT_EQ(ReadObject(renderer, fixture), fixture.size());
    EXPECT_FALSE(renderer.GetCastShadows());
    EXPECT_EQ(renderer.GetLightmapIndexInt(), 7);
    EXPECT_EQ(renderer.GetLightmapST().y, 3.0f);
    EXPECT_EQ(renderer.GetMaterialCount(), 2);
    EXPECT_EQ(renderer.GetSubsetIndex(0), 1);
    EXPECT_TRUE(renderer.GetUseLightProbes());
    EXPECT_EQ(renderer.GetSortingLayer(), -1);
    EXPECT_EQ(renderer.GetSortingOrder(), 9);
    EXPECT_EQ(WriteObject(renderer), fixture);

    // The key follows the stored layer and order after load; layer value -1 with order 3.
    renderer.SetGameObjectInternal(owner);
    renderer.AwakeAfterLoad(kDidLoadFromDisk);
    // The order fills the upper 16 bits and the layer the lower 16: 9 gives 0009 and -1 gives
    // FFFF.
    EXPECT_EQ(renderer.GetSortingData(), 0x0009FFFFu);
    renderer.SetSortingOrder(3);
    // Changing the order rewrites the upper half and leaves the layer bits alone.
    EXPECT_EQ(renderer.GetSortingData(), 0x0003FFFFu);
    EXPECT_EQ(renderer.GetSortingLayerID(), 0u);
}

TEST_F(RendererTest, TheTypeTreeNamesTheTwelveFieldsWithTheirFlags)
{
    BoxRenderer& renderer = MakeRenderer();
    TypeTree tree;
    BuildObjectTypeTree(renderer, tree);
    // The game object reference is inherited and comes first, ahead of the renderer's twelve. The
    // comparison also fixes their order, which is the order of the stored bytes.
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_CastShadows", "m_ReceiveShadows", "m_LightmapIndex",
                                        "m_LightmapTilingOffset", "m_Materials", "m_SubsetIndices", "m_StaticBatchRoot",
                                        "m_UseLightProbes", "m_LightProbeAnchor", "m_SortingLayer", "m_SortingOrder"}));
    EXPECT_TRUE(HasTypes(tree, {{"m_LightmapIndex", "UInt8"},
                                {"m_LightmapTilingOffset", "Vector4f"},
                                {"m_Materials.Array.data", "PPtr<Material>"},
                                {"m_SubsetIndices.Array.data", "unsigned int"},
                                {"m_StaticBatchRoot", "PPtr<Transform>"},
                                {"m_SortingLayer", "SInt16"},
                                {"m_SortingOrder", "SInt16"}}));
    // Both masked bits must be set, hence the comparison with the whole mask and not with zero.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_LightmapIndex")->m_MetaFlags & 0x800001u, 0x800001u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Enabled")->m_MetaFlags & 1u, 1u);
    // The same bit is clear on this field, so the flag is not simply set everywhere.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_CastShadows")->m_MetaFlags & 1u, 0u);
}

TEST_F(RendererTest, TheDefaultSortingLayerHasIDZeroAndNoName)
{
    BoxRenderer& renderer = MakeRenderer();
    EXPECT_EQ(renderer.GetSortingLayerID(), 0u);
    EXPECT_EQ(std::string(renderer.GetSortingLayerName().c_str()), "");
    // An unknown layer name falls back to the default layer, which leaves the sorting key at zero.
    renderer.SetSortingLayerName("Nowhere");
    EXPECT_EQ(renderer.GetSortingLayer(), 0);
    EXPECT_EQ(renderer.GetSortingData(), 0u);
}
}
