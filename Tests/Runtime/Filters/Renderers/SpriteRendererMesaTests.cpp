/*
 * Draws sprites through the device set up by the base fixture and reads back pixels and draw call
 * counts, and also checks the renderer's property block, bounds, stored bytes, default material
 * and animation binding. The helpers build on each other: a texture goes into a sprite, the sprite
 * into a renderer, and Draw binds a material pass and the object matrix before it renders. Objects
 * made directly through Object::Produce are entered in the inherited m_Objects list. The default
 * material test also swaps process-wide state, the built-in resource lookup and the default
 * material, and puts the lookup back before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "MeshDrawingFixture.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Filters/SpriteRenderer.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/BuiltinResourceFunction.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/VertexColourShader.h"

namespace
{
// Null outside the default material test, which points it at a material of its own and clears it
// again as its last step.
Object* s_BuiltinMaterial = nullptr;
Object* FindTestMaterial(int, const char* name)
{
    // The class argument is ignored and the name must match exactly; other names get null.
    return std::strcmp(name, "Sprites-Default.mat") == 0 ? s_BuiltinMaterial : nullptr;
}
BuiltinResourceFunction s_MaterialLookup(&FindTestMaterial);

// A camera three units in front of the origin looking at it, with a 60 degree field of view.
class SpriteRendererTest : public MeshDrawingTest
{
protected:
    void SetUp() override
    {
        MeshDrawingTest::SetUp();
        Matrix4x4f view;
        // The view matrix moves the world rather than the camera, so the origin lands at z = -3.
        // At that distance half the view is 3 · tan 30° = 1.73 units high, so a 4 x 4 sprite,
        // reaching 2 units each way, fills the target.
        view.SetTranslate(Vector3f(0, 0, -3));
        device->SetViewMatrix(view.GetPtr());
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.1f, 100.0f);
        device->SetProjectionMatrix(projection);
    }

    Texture2D& NewTexture(int width, int height, const ColorRGBA32& color)
    {
        Texture2D* const texture =
            static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        m_Objects.push_back(texture);
        EXPECT_TRUE(texture->AllocateImage(width, height, kTexFormatRGBA32, 0, 1));
        const std::vector<ColorRGBA32> pixels(static_cast<size_t>(width) * height, color);
        texture->SetPixels32(0, pixels.data(), width * height);
        texture->SetFilterMode(kTexFilterNearest);
        texture->Apply(false, false);
        return *texture;
    }
    // A quad over the whole texture at one pixel per unit, centred.
    Sprite& NewSprite(Texture2D& texture)
    {
        Sprite* const sprite = static_cast<Sprite*>(Object::Produce(ClassID(Sprite), 0, kMemBaseObject, kCreateObjectDefault));
        sprite->Reset();
        m_Objects.push_back(sprite);
        // The rectangle covers the texture and the pivot is its middle, so a 4 x 2 texture gives a
        // quad from (-2, -1) to (2, 1). The bounds test relies on these numbers.
        sprite->Initialize(&texture, Rectf(0, 0, float(texture.GetPixelWidth()), float(texture.GetPixelHeight())),
                           Vector2f(0.5f, 0.5f), 1.0f, 0, kSpriteMeshTypeFullRect);
        return *sprite;
    }
    // A sprite of three vertices and indexCount indices, as loaded.
    Sprite& NewSpriteWithIndices(int indexCount)
    {
        // The sprite is written by hand as a byte stream and read back, which gives exact control
        // over the index count. The order and width of the fields here must match what Sprite's
        // TransferRead expects. indexCount has to be a multiple of three.
        std::vector<uint8_t> bytes;
        AppendInt(bytes, 0);
        for (const float f : {0.0f, 0.0f, 4.0f, 4.0f, 0.0f, 0.0f, 1.0f})
        {
            // The float's bits are copied unchanged into an integer, because AppendInt writes
            // whole words; a cast would convert 4.0 to the integer 4 instead.
            int32_t word;
            std::memcpy(&word, &f, 4);
            AppendInt(bytes, word);
        }
        for (int i = 0; i < 3; ++i)
            AppendInt(bytes, 0);  // extrude, texture
        // The vertex count, followed by zeros for the vertex data. All three vertices coincide, so
        // the triangles have no area; these sprites serve for counting calls, not for looking at
        // pixels.
        AppendInt(bytes, 3);
        for (int i = 0; i < 15; ++i)
            AppendInt(bytes, 0);
        AppendInt(bytes, indexCount);
        // Two triangles over the three vertices per three words.
        for (int i = 0; i < indexCount; i += 6)
        {
            // Each word packs two 16-bit indices, the low half first. The three words read 0, 1 /
            // 2, 0 / 1, 2, which is the triangle 0, 1, 2 twice.
            AppendInt(bytes, 0 | (1 << 16));
            AppendInt(bytes, 2 | (0 << 16));
            AppendInt(bytes, 1 | (2 << 16));
        }
        // The loop above writes whole groups of six, so a count with a remainder of three has
        // three 16-bit indices too many. For 2043 it wrote 341 groups, or 2046 indices, and
        // dropping 6 bytes leaves 2043.
        if (indexCount % 6 != 0)
            bytes.resize(bytes.size() - 6);
        // An odd number of indices ends in the middle of a word. 2043 indices take 4086 bytes, so
        // two zero bytes follow to bring the next field back to a multiple of four.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        for (int i = 0; i < 7; ++i)
            AppendInt(bytes, 0);
        Sprite* const sprite = static_cast<Sprite*>(Object::Produce(ClassID(Sprite), 0, kMemBaseObject, kCreateObjectDefault));
        sprite->Reset();
        m_Objects.push_back(sprite);
        ReadBytesWith(bytes, [sprite](StreamedBinaryRead& transfer) { sprite->TransferRead(transfer); });
        sprite->AwakeAfterLoad(kDefaultAwakeFromLoad);
        // Guards the hand-written layout: a field of the wrong width ahead of the indices would
        // shift the count that is read.
        EXPECT_EQ(sprite->GetRenderData().indices.size(), size_t(indexCount));
        return *sprite;
    }
    SpriteRenderer& NewSpriteRenderer(Sprite* sprite)
    {
        // The null pointer ends the variable list of component names.
        Tamso::GameObject& gameObject = NewGameObject("SpriteRenderer", nullptr);
        SpriteRenderer& renderer = *static_cast<SpriteRenderer*>(gameObject.QueryComponentExactType(ClassID(SpriteRenderer)));
        // The sprite may be null, which gives a renderer with nothing to draw.
        renderer.SetSprite(PPtr<Sprite>(sprite));
        return renderer;
    }
    Tamso::Material& SpriteMaterial()
    {
        return NewMaterial(NewShader(TestSupport::VertexColourShaderText("Test/Sprite", true)));
    }
    void Draw(SpriteRenderer& renderer, Tamso::Material& material)
    {
        // The pass comes first because it yields the channel bindings that Render needs. The
        // object matrix is then set from the renderer's own transform info, so the sprite is drawn
        // where its game object stands.
        const VertexChannelBindings& channels = Pass(material);
        const TransformInfo& info = renderer.GetTransformInfo();
        SetupObjectMatrix(info.worldMatrix, info.transformType);
        renderer.Render(0, channels);
    }
};

TEST_F(SpriteRendererTest, TheSpriteDrawsItsTextureTintedByTheColour)
{
    Texture2D& texture = NewTexture(4, 4, ColorRGBA32(255, 255, 0, 255));
    SpriteRenderer& renderer = NewSpriteRenderer(&NewSprite(texture));
    // Texture and colour multiply per channel: 255 · 1, 255 · 0.5 = 127.5, which rounds to 128,
    // and 0 · 1.
    renderer.SetColor(ColorRGBAf(1.0f, 0.5f, 1.0f, 1.0f));
    Tamso::Material& material = SpriteMaterial();
    // Blue is absent from the expected result, so a sprite that was not drawn at all shows up as
    // (0, 0, 255).
    ClearTo(0, 0, 1);
    Draw(renderer, material);
    EXPECT_TRUE(Near(Read(), 255, 128, 0)) << testing::PrintToString(Read());

    // Without a sprite nothing is drawn.
    renderer.SetSprite(PPtr<Sprite>());
    ClearTo(0, 0, 1);
    Draw(renderer, material);
    EXPECT_TRUE(Near(Read(), 0, 0, 255)) << testing::PrintToString(Read());
}

TEST_F(SpriteRendererTest, RunsOfSpritesShareBatchesOfAtMost2048Indices)
{
    // A batch is filled until the next sprite would take it past 2048 indices. 2040 + 6 = 2046
    // fits, while 2043 + 6 = 2049 starts a second batch, which then also takes the last 6 of the
    // fourth case. A sprite of 2052 is over the limit by itself and still goes out in one call,
    // but shares it with neither neighbour.
    const struct
    {
        std::vector<int> indexCounts;
        int drawCalls;
    } cases[] = {
        {{6, 6, 6}, 1},
        {{2040, 6}, 1},
        {{2043, 6}, 2},
        {{2043, 6, 6}, 2},
        {{6, 2052, 6}, 3},
        {{2052}, 1},
    };
    Tamso::Material& material = SpriteMaterial();
    for (const auto& c : cases)
    {
        std::vector<BatchInstance> instances;
        for (const int count : c.indexCounts)
        {
            BatchInstance instance{};
            // With equal transforms, one material and no textures, the index counts are what sets
            // the cases apart.
            instance.xform.SetIdentity();
            instance.renderer = &NewSpriteRenderer(&NewSpriteWithIndices(count));
            instances.push_back(instance);
        }
        // A renderer without a sprite in the run draws nothing and takes no call.
        BatchInstance empty{};
        empty.xform.SetIdentity();
        empty.renderer = &NewSpriteRenderer(nullptr);
        // Second place puts the empty renderer between two sprites in the longer runs, where it
        // must not split the batch: 6, empty, 6, 6 is still one call. In the run of one sprite it
        // comes last.
        instances.insert(instances.begin() + 1, empty);
        const VertexChannelBindings& channels = Pass(material);
        // Reset after the pass is bound, so that the count covers RenderMultiple alone.
        ResetStats();
        SpriteRenderer::RenderMultiple(instances.data(), instances.size(), channels);
        EXPECT_EQ(Stats().drawCalls, c.drawCalls) << testing::PrintToString(c.indexCounts);
    }
}

TEST_F(SpriteRendererTest, TheTextureAndItsTexelSizeGoIntoThePropertyBlock)
{
    Texture2D& texture = NewTexture(8, 4, ColorRGBA32(255, 255, 255, 255));
    // Made without a sprite, so that the property block can be seen to appear when the sprite is
    // set.
    SpriteRenderer& renderer = NewSpriteRenderer(nullptr);
    FastPropertyName mainTex, texelSize;
    mainTex.Init("_MainTex");
    texelSize.Init("_MainTex_TexelSize");
    EXPECT_EQ(renderer.GetCustomProperties(), nullptr);
    renderer.SetSprite(PPtr<Sprite>(&NewSprite(texture)));
    const MaterialPropertyBlock* const block = renderer.GetCustomProperties();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->FindTexture(mainTex.index), texture.GetTextureID());
    const float* const size = block->FindVector(texelSize.index);
    ASSERT_NE(size, nullptr);
    // The vector is 1 / width, 1 / height, width, height: for 8 x 4 that is 1/8, 1/4, 8, 4.
    EXPECT_EQ(std::vector<float>(size, size + 4), (std::vector<float>{0.125f, 0.25f, 8.0f, 4.0f}));
    EXPECT_NE(renderer.GetPropertyBlockHash(), 0u);

    // A texel size stored as a float keeps its shape; the block says why.
    SpriteRenderer& other = NewSpriteRenderer(nullptr);
    // Stores the name as a single float first, so the four-component texel size meets an entry of
    // another shape.
    other.GetOrCreatePropertyBlock().AddFloat(texelSize.index, 3.0f);
    // The capture has to exist before SetSprite, which is the call that logs.
    const LogCapture log;
    other.SetSprite(PPtr<Sprite>(&NewSprite(texture)));
    EXPECT_TRUE(log.Contains("The material property is different from already stored property.")) << log.Text();
    EXPECT_EQ(*other.GetCustomProperties()->FindFloat(texelSize.index), 3.0f);
}

TEST(SpriteColor, BytesInGammaAndLinearSpace)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Channels are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.25
    // gives 63.75 and so 64. With linear set, red, green and blue go through the sRGB curve first,
    // where 0.5 becomes about 0.214 and so 55, while alpha keeps its plain value of 128. NaN ends
    // up as 0.
    const struct
    {
        ColorRGBAf color;
        bool linear;
        int r, g, b, a;
    } cases[] = {
        {ColorRGBAf(1.0f, 0.5f, 0.0f, 0.25f), false, 255, 128, 0, 64},
        {ColorRGBAf(1.0f, 0.5f, 0.0f, 0.25f), true, 255, 55, 0, 64},
        {ColorRGBAf(-1.0f, 2.0f, nan, nan), false, 0, 255, 0, 0},
        {ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), true, 55, 55, 55, 128},
    };
    for (const auto& c : cases)
    {
        const ColorRGBA32 bytes = ConvertSpriteColor(c.color, c.linear);
        // The bytes are widened to int so that a failure prints numbers rather than characters.
        EXPECT_EQ((std::vector<int>{bytes.r, bytes.g, bytes.b, bytes.a}), (std::vector<int>{c.r, c.g, c.b, c.a}))
            << c.color.r << " " << c.linear;
    }
}

TEST_F(SpriteRendererTest, TheTransformTypeIsAlwaysNonUniformAndTheBoundsAreTheSprites)
{
    Texture2D& texture = NewTexture(4, 2, ColorRGBA32(255, 255, 255, 255));
    SpriteRenderer& renderer = NewSpriteRenderer(&NewSprite(texture));
    Transform& transform = *renderer.GetGameObject()->GetTransform();
    for (const Vector3f& scale : {Vector3f(1, 1, 1), Vector3f(2, 2, 2), Vector3f(1, 3, 1)})
    {
        transform.SetLocalScale(scale);
        transform.SetLocalRotation(EulerToQuaternion(Vector3f(0, 0, 0.5f)));
        // Marked dirty after the scale and rotation change and before the info is read, so that
        // the read works from the new transform.
        renderer.SetTransformDirty();
        const TransformInfo& info = renderer.GetTransformInfo();
        // The low two bits hold the scale kind. It is 2 even for the scales (1, 1, 1) and (2, 2,
        // 2), and invScale stays 1, so code that reads them must not expect a uniform case from
        // sprites.
        EXPECT_EQ(info.transformType & 3, 2) << scale.y;
        EXPECT_EQ(info.invScale, 1.0f);
    }
    // Half of 4 x 2 at one pixel per unit, with a depth of 0.1. The scale (1, 3, 1) and the
    // rotation left by the loop do not show, since these bounds are local.
    EXPECT_EQ(renderer.GetLocalAABB().GetExtent(), Vector3f(2, 1, 0.1f));
    renderer.SetSprite(PPtr<Sprite>());
    renderer.SetTransformDirty();
    // Called for its effect on the bounds; the returned info is not used.
    renderer.GetTransformInfo();
    EXPECT_EQ(renderer.GetLocalAABB().GetExtent(), Vector3f(0, 0, 0));
}

// The stored form: after the renderer's fields the sprite reference and the colour, which a
// renderer read from the bytes takes back.
TEST_F(SpriteRendererTest, TheStoredFormEndsWithTheSpriteAndTheColour)
{
    Texture2D& texture = NewTexture(2, 2, ColorRGBA32(255, 255, 255, 255));
    Sprite& sprite = NewSprite(texture);
    SpriteRenderer& renderer = NewSpriteRenderer(&sprite);
    renderer.SetColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 0.25f));

    TypeTree tree;
    BuildObjectTypeTree(renderer, tree);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "SpriteRenderer");
    EXPECT_EQ(tree.m_Version, 1);
    // The two nodes below are taken from the end of the list, which needs at least two children.
    ASSERT_GE(tree.m_Children.size(), 2u);
    const TypeTree& color = tree.m_Children.back();
    const TypeTree& spriteNode = *std::prev(tree.m_Children.end(), 2);
    EXPECT_EQ(std::string(spriteNode.m_Name.c_str()), "m_Sprite");
    EXPECT_EQ(std::string(spriteNode.m_Type.c_str()), "PPtr<Sprite>");
    EXPECT_EQ(std::string(color.m_Name.c_str()), "m_Color");
    EXPECT_EQ(std::string(color.m_Type.c_str()), "ColorRGBA");
    std::vector<std::string> channels;
    for (const TypeTree& child : color.m_Children)
        channels.push_back(std::string(child.m_Name.c_str()) + " " + child.m_Type.c_str());
    EXPECT_EQ(channels, (std::vector<std::string>{"r float", "g float", "b float", "a float"}));

    const std::vector<uint8_t> bytes = WriteObject(renderer);
    // The tail is 24 bytes: two 32-bit words for the reference and four floats for the colour.
    ASSERT_GE(bytes.size(), 24u);
    float stored[4];
    // Copied out rather than read through a cast pointer, as the tail of a byte vector need not be
    // aligned for floats.
    std::memcpy(stored, bytes.data() + bytes.size() - 16, sizeof(stored));
    EXPECT_EQ(std::vector<float>(stored, stored + 4), (std::vector<float>{1.0f, 0.5f, 0.0f, 0.25f}));
    // Written without a file, the reference holds the instance ID as memory does.
    int32_t reference[2];
    std::memcpy(reference, bytes.data() + bytes.size() - 24, sizeof(reference));
    EXPECT_EQ(reference[0], sprite.GetInstanceID());
    EXPECT_EQ(reference[1], 0);

    SpriteRenderer& loaded = *static_cast<SpriteRenderer*>(
        Object::Produce(ClassID(SpriteRenderer), 0, kMemBaseObject, kCreateObjectDefault));
    m_Objects.push_back(&loaded);
    // The reader has to use up exactly the bytes that were written; a field missing on either side
    // would change the count.
    EXPECT_EQ(ReadObject(loaded, bytes), bytes.size());
    EXPECT_EQ(loaded.GetColor(), ColorRGBAf(1.0f, 0.5f, 0.0f, 0.25f));
    EXPECT_EQ(loaded.GetSprite().GetInstanceID(), sprite.GetInstanceID());
}

TEST_F(SpriteRendererTest, ANewRendererGetsTheDefaultSpriteMaterialOnceGraphicsIsUp)
{
    bool hooked = false;
    // The callback may sit in any slot, so all of them are searched.
    for (int i = 0; i < CallbackArray::kSlotCount; ++i)
        hooked = hooked || GetGlobalCallbacks().didInitializeEngineGraphics.GetSlot(i) == &SpriteRenderer::LoadDefaultSpriteMaterial;
    EXPECT_TRUE(hooked);

    Tamso::Material& builtin = SpriteMaterial();
    s_BuiltinMaterial = &builtin;
    // The lookup is process-wide, so the previous one is kept to be put back.
    IBuiltinResources* const saved = Seams::Get<IBuiltinResources>();
    Seams::Set<IBuiltinResources>(&s_MaterialLookup);
    // The default is fetched here, before the renderer is made, because a new renderer takes
    // whatever default is loaded at that moment.
    SpriteRenderer::LoadDefaultSpriteMaterial();
    SpriteRenderer& renderer = NewSpriteRenderer(nullptr);
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
    EXPECT_EQ(renderer.GetMaterial(0), PPtr<Tamso::Material>(&builtin));
    Seams::Set<IBuiltinResources>(saved);
    // Loading again through the restored lookup replaces the default, so renderers made later do
    // not point at this test's material. The lookup has none to offer here, and a new renderer
    // gets a null reference.
    SpriteRenderer::LoadDefaultSpriteMaterial();
    EXPECT_EQ(NewSpriteRenderer(nullptr).GetMaterial(0), PPtr<Tamso::Material>());
    s_BuiltinMaterial = nullptr;
}

TEST_F(SpriteRendererTest, TheSpriteBindingTakesOnlyObjectCurvesNamedMSprite)
{
    const SpriteRendererAnimationBinding binding;
    // Starts at a value other than the expected 0, which proves that a successful parse writes it.
    uint32_t attribute = 7;
    EXPECT_TRUE(binding.ParseAttributeName("m_Sprite", true, attribute));
    EXPECT_EQ(attribute, 0u);
    EXPECT_FALSE(binding.ParseAttributeName("m_Sprite", false, attribute));
    EXPECT_FALSE(binding.ParseAttributeName("m_Sprites", true, attribute));
    // The whole name has to match; neither a longer name nor a component suffix is accepted.
    EXPECT_FALSE(binding.ParseAttributeName("m_Sprite.x", true, attribute));

    Texture2D& texture = NewTexture(4, 4, ColorRGBA32(255, 255, 255, 255));
    Sprite& first = NewSprite(texture);
    Sprite& second = NewSprite(texture);
    SpriteRenderer& renderer = NewSpriteRenderer(&first);
    BoundCurve bound;
    // Binding reports the class of the objects the curve holds, here Sprite, rather than that of
    // the renderer.
    EXPECT_EQ(binding.BindToTarget(renderer, 0, bound), ClassID(Sprite));
    EXPECT_EQ(binding.GetObjectReference(bound), first.GetInstanceID());
    // The reference travels as an instance ID and reaches the renderer at once, without a further
    // apply step.
    binding.SetObjectReference(bound, second.GetInstanceID());
    EXPECT_EQ(renderer.GetSprite(), PPtr<Sprite>(&second));
    // A bound sprite has no number to give, so the float read yields 0.
    EXPECT_EQ(binding.GetFloatValue(bound), 0.0f);
}
}
