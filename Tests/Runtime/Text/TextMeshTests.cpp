#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/RendererComponents.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/BuiltinResourceFunction.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "TextTestSupport.h"

namespace
{
// Stands in for the mesh renderer: the class of its ID, holding the mesh it is handed.
class StandInMeshRenderer : public Tamso::Component
{
public:
    static constexpr int kClassID = ClassID(MeshRenderer);
    StandInMeshRenderer(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }

    Mesh* mesh = nullptr;
    // Counts every handover, also of the same mesh, so a test can tell a rebuild from a setter
    // that did nothing.
    int assignments = 0;
};

// The renderer classes' side as the text mesh uses it: the stand-in takes the mesh.
class StandInRendererComponents final : public IRendererComponents
{
public:
    void SetMeshFilterMesh(Tamso::Component&, Object*) override {}
    void SetMeshRendererMesh(Tamso::Component& renderer, Mesh& mesh) override
    {
        StandInMeshRenderer& standIn = static_cast<StandInMeshRenderer&>(renderer);
        standIn.mesh = &mesh;
        ++standIn.assignments;
    }
    Object* GetDefaultMaterial() override { return nullptr; }
    void SetRendererMaterial(Tamso::Component&, Object*, int) override {}
};
// Of static duration, because the seam is given its address.
StandInRendererComponents s_RendererComponents;

// Null unless a test sets it, in which case the lookup below finds no font.
Font* s_BuiltinFont = nullptr;

Object* FindBuiltin(int classID, const char* name)
{
    return classID == ClassID(Font) && std::string(name) == "Arial.ttf" ? s_BuiltinFont : nullptr;
}
BuiltinResourceFunction s_BuiltinLookup(&FindBuiltin);

struct Extent
{
    float minX, maxX, minY, maxY;
};

// Over the first vertices, or all of them (the layout ends with an empty quad at the pen).
Extent ExtentOf(const Mesh& mesh, uint32_t vertexCount = 0)
{
    // Starts inside out, so the first vertex replaces all four values; with no vertices it would
    // stay that way.
    Extent extent{1e9F, -1e9F, 1e9F, -1e9F};
    // A count of 0 means the whole mesh; 4 limits the extent to the first character's quad.
    const uint32_t count = vertexCount != 0 ? vertexCount : mesh.GetVertexCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const Vector3f p = mesh.GetVertexBegin()[i];
        extent.minX = std::min(extent.minX, p.x);
        extent.maxX = std::max(extent.maxX, p.x);
        extent.minY = std::min(extent.minY, p.y);
        extent.maxY = std::max(extent.maxY, p.y);
    }
    return extent;
}

// Text meshes on active game objects over a bitmap font whose letters are 10 pixels apart with
// 8-pixel quads and lines 20 pixels high (pixel scale 0.1), with a stand-in mesh renderer.
class TextMeshTest : public testing::Test
{
protected:
    static constexpr float kAdvance = 10.0F;
    static constexpr float kLineHeight = 20.0F;

    void SetUp() override
    {
        font = &objects.NewBitmapFont(kAdvance, kLineHeight);
        // Has to be in place before a text mesh is made, since MakeTextMesh's SetFont can already
        // hand a mesh over.
        Seams::Set<IRendererComponents>(&s_RendererComponents);
    }
    void TearDown() override
    {
        // Newest first, so components go before the game object they were added to, and while the
        // renderer seam is still set.
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
        Seams::Set<IRendererComponents>(nullptr);
        Seams::Set<IBuiltinResources>(nullptr);
        s_BuiltinFont = nullptr;
        // Runs before the objects member is destroyed, so no cached layout outlives its font.
        TextMeshGenerator::Flush();
    }

    Tamso::GameObject& MakeGameObject()
    {
        Tamso::GameObject& gameObject =
            static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
        // The transform is added before activation; components that tests add later join an object
        // that is already active.
        Add(gameObject, ClassID(Transform));
        gameObject.Activate();
        return gameObject;
    }
    Tamso::Component& Add(Tamso::GameObject& gameObject, int classID)
    {
        Tamso::Component& component =
            static_cast<Tamso::Component&>(Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault)));
        // Reset comes before attaching, so the game object receives a component with its default
        // values.
        component.Reset();
        gameObject.AddComponentInternal(&component);
        return component;
    }
    // A text mesh with a renderer on a new game object, drawing the font.
    TextMesh& MakeTextMesh(StandInMeshRenderer** renderer = nullptr)
    {
        Tamso::GameObject& gameObject = MakeGameObject();
        // The renderer is added ahead of the text mesh, so the first build finds it;
        // AMeshRendererAddedLaterGetsTheMeshAtOnce covers the opposite order.
        StandInMeshRenderer& added = static_cast<StandInMeshRenderer&>(Add(gameObject, StandInMeshRenderer::kClassID));
        if (renderer != nullptr)
            *renderer = &added;
        TextMesh& textMesh = static_cast<TextMesh&>(Add(gameObject, ClassID(TextMesh)));
        textMesh.SetFont(font);
        return textMesh;
    }
    Object& Track(Object& object)
    {
        // A tracked object belongs to the fixture from here on; a test must not delete it itself.
        m_Objects.push_back(&object);
        return object;
    }

    TextTest::Objects objects;
    Font* font = nullptr;

private:
    std::vector<Object*> m_Objects;
};
}

TEST_F(TextMeshTest, ASetterRebuildsOnlyWhenTheValueChanges)
{
    StandInMeshRenderer* renderer = nullptr;
    TextMesh& textMesh = MakeTextMesh(&renderer);
    // Setting up may already have handed meshes over, so the test counts from here.
    const int before = renderer->assignments;
    textMesh.SetText("Hi");
    textMesh.SetText("Hi");
    EXPECT_EQ(renderer->assignments, before + 1);
    // These three values equal the defaults, so none of them causes a rebuild.
    textMesh.SetColor(ColorRGBA32(255, 255, 255, 255));
    textMesh.SetCharacterSize(1.0F);
    textMesh.SetAnchor(kUpperLeft);
    EXPECT_EQ(renderer->assignments, before + 1);
    textMesh.SetColor(ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(renderer->assignments, before + 2);
    EXPECT_EQ(renderer->mesh, textMesh.GetMesh());
    EXPECT_EQ(textMesh.GetMesh()->GetColorBegin()[0], ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(textMesh.GetMesh()->GetHideFlags(), 13);
}

TEST_F(TextMeshTest, TheAnchorPlacesTheTextsEdgesOnTheOrigin)
{
    TextMesh& centred = MakeTextMesh();
    centred.SetAnchor(kMiddleCenter);
    centred.SetAlignment(kAlignCenter);
    centred.SetText("AB");
    // The closing quad at the pen counts here: the line is 20 pixels or 2 units wide, from -1 to
    // 1. The letters alone would end at 0.8, as a quad is 2 pixels narrower than its advance.
    const Extent middle = ExtentOf(*centred.GetMesh());
    EXPECT_NEAR(middle.minX, -middle.maxX, 1e-5F);
    EXPECT_NEAR(middle.minY, -middle.maxY, 1e-5F);
    EXPECT_GT(middle.maxX, 0.0F);

    // Lower left: the last line stands on the origin and the text grows upwards.
    TextMesh& lowerLeft = MakeTextMesh();
    lowerLeft.SetAnchor(kLowerLeft);
    lowerLeft.SetText("A\nB");
    const Extent grown = ExtentOf(*lowerLeft.GetMesh());
    EXPECT_NEAR(grown.minX, 0.0F, 1e-5F);
    EXPECT_NEAR(grown.minY, 0.0F, 1e-5F);
    // Two lines of 20 pixels at 0.1 units per pixel make 4 units. The mesh's y grows upwards, the
    // reverse of the layout's.
    EXPECT_NEAR(grown.maxY, 2.0F * kLineHeight * 0.1F, 1e-5F);
    // The first character's quad is the upper one.
    EXPECT_GT(lowerLeft.GetMesh()->GetVertexBegin()[0].y, lowerLeft.GetMesh()->GetVertexBegin()[8].y);
}

TEST_F(TextMeshTest, TheCharacterSizeTimesThePixelScaleIsTheSizeOfAFontPixel)
{
    TextMesh& textMesh = MakeTextMesh();
    textMesh.SetText("A");
    textMesh.SetCharacterSize(2.0F);
    textMesh.SetOffsetZ(3.0F);
    // Four vertices are the letter alone. At size 2 a font pixel is 2 * 0.1 = 0.2 units, so the 8
    // by 20 pixel quad becomes 1.6 by 4.
    const Extent glyph = ExtentOf(*textMesh.GetMesh(), 4);
    EXPECT_NEAR(glyph.maxX - glyph.minX, (kAdvance - 2.0F) * 0.2F, 1e-5F);
    EXPECT_NEAR(glyph.maxY - glyph.minY, kLineHeight * 0.2F, 1e-5F);
    EXPECT_FLOAT_EQ(textMesh.GetMesh()->GetVertexBegin()[0].z, 3.0F);
    // The bounds follow the placed vertices, the pen's end quad one advance along included.
    const AABB& bounds = textMesh.GetMesh()->GetBounds();
    const Extent all = ExtentOf(*textMesh.GetMesh());
    EXPECT_NEAR(all.maxX - all.minX, kAdvance * 0.2F, 1e-5F);
    EXPECT_NEAR(bounds.GetMax().x - bounds.GetMin().x, kAdvance * 0.2F, 1e-4F);
    EXPECT_NEAR(bounds.GetMax().y - bounds.GetMin().y, kLineHeight * 0.2F, 1e-4F);
}

TEST_F(TextMeshTest, AMeshRendererAddedLaterGetsTheMeshAtOnce)
{
    Tamso::GameObject& gameObject = MakeGameObject();
    TextMesh& textMesh = static_cast<TextMesh&>(Add(gameObject, ClassID(TextMesh)));
    textMesh.SetFont(font);
    textMesh.SetText("A");
    // No setter runs after this line, so the handover has to come from adding the component.
    StandInMeshRenderer& renderer = static_cast<StandInMeshRenderer&>(Add(gameObject, StandInMeshRenderer::kClassID));
    EXPECT_EQ(renderer.mesh, textMesh.GetMesh());
}

TEST_F(TextMeshTest, AFontRefreshRebuildsEveryTextMeshWithTheFontsNewGlyphs)
{
    TextMesh& first = MakeTextMesh();
    TextMesh& second = MakeTextMesh();
    first.SetText("A");
    second.SetText("A");
    // The glyphs grow to 18 pixels; the refresh lays both texts out again.
    Font::CharacterInfos rects = font->GetCharacterRects();
    for (CharacterInfo& info : rects)
        info.vert.width = 18.0F;
    font->SetCharacterRects(rects);
    // Text and settings are unchanged, so without the flush the rebuild could be served the cached
    // layout with the old 8-pixel quads.
    TextMeshGenerator::Flush();
    Font::RefreshAllTextMeshes();
    for (TextMesh* textMesh : {&first, &second})
    {
        const Extent extent = ExtentOf(*textMesh->GetMesh(), 4);
        // 18 pixels at 0.1 units each.
        EXPECT_NEAR(extent.maxX - extent.minX, 1.8F, 1e-5F);
    }
}

TEST_F(TextMeshTest, WithoutAFontTheBuiltinFontIsUsed)
{
    s_BuiltinFont = font;
    // Set before the text mesh exists, so the fallback can be looked up whenever the component
    // first needs a font.
    Seams::Set<IBuiltinResources>(&s_BuiltinLookup);
    Tamso::GameObject& gameObject = MakeGameObject();
    TextMesh& textMesh = static_cast<TextMesh&>(Add(gameObject, ClassID(TextMesh)));
    EXPECT_EQ(textMesh.GetFont(), font);
    textMesh.SetText("AB");
    // Two letters and the closing quad.
    EXPECT_EQ(textMesh.GetMesh()->GetVertexCount(), 4u * 3u);
}

TEST_F(TextMeshTest, TheStoredFormKeepsTheFieldOrderAndAlignment)
{
    ByteWriter bytes;
    // Two zeros form an empty reference; this text mesh is not attached to a game object.
    bytes.Int(0).Int(0);  // m_GameObject
    bytes.String("Hello").Float(0.5F).Float(2.0F).Float(1.5F);
    // Both fields are 16 bits wide with the low byte first. Together they fill four bytes, so the
    // float after them stays aligned without padding.
    bytes.Byte(4).Byte(0).Byte(1).Byte(0);  // m_Anchor 4, m_Alignment 1
    // The bool takes one byte, and the padding after it brings the font reference back to a
    // multiple of four.
    bytes.Float(8.0F).Int(24).Int(3).Bool(false).Align();
    bytes.Int(0).Int(0);  // m_Font
    // Red is the lowest byte: 0x80402010 reads as red 0x10, green 0x20, blue 0x40 and alpha 0x80.
    bytes.UInt(0x80402010u);
    const std::vector<uint8_t> stored = bytes.Bytes();

    TextMesh& textMesh =
        static_cast<TextMesh&>(Track(*Object::Produce(ClassID(TextMesh), 0, kMemBaseObject, kCreateObjectDefault)));
    textMesh.Reset();
    // Reading must use up exactly the stored bytes; a missing or extra field would change the
    // count.
    EXPECT_EQ(ReadObject(textMesh, stored), stored.size());
    EXPECT_EQ(textMesh.GetText(), "Hello");
    EXPECT_EQ(textMesh.GetOffsetZ(), 0.5F);
    EXPECT_EQ(textMesh.GetCharacterSize(), 2.0F);
    EXPECT_EQ(textMesh.GetLineSpacing(), 1.5F);
    EXPECT_EQ(textMesh.GetAnchor(), 4);
    EXPECT_EQ(textMesh.GetAlignment(), 1);
    EXPECT_EQ(textMesh.GetTabSize(), 8.0F);
    EXPECT_EQ(textMesh.GetFontSize(), 24);
    EXPECT_EQ(textMesh.GetFontStyle(), 3);
    EXPECT_FALSE(textMesh.GetRichText());
    EXPECT_EQ(textMesh.GetColor(), ColorRGBA32(0x10, 0x20, 0x40, 0x80));
    // Writing back has to give the same bytes, padding included.
    EXPECT_EQ(WriteObject(textMesh), stored);

    TypeTree tree;
    BuildObjectTypeTree(textMesh, tree);
    EXPECT_EQ(tree.m_Version, 3);
    // The children come in stored order, so this list and the byte sequence above must change
    // together.
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{"m_GameObject", "m_Text", "m_OffsetZ", "m_CharacterSize", "m_LineSpacing",
                                        "m_Anchor", "m_Alignment", "m_TabSize", "m_FontSize", "m_FontStyle",
                                        "m_RichText", "m_Font", "m_Color"}));
    EXPECT_TRUE(HasTypes(tree, {{"m_Text", "string"},
                                {"m_Text.Array.data", "char"},
                                {"m_Anchor", "SInt16"},
                                {"m_FontSize", "int"},
                                {"m_RichText", "bool"},
                                {"m_Font", "PPtr<Font>"},
                                {"m_Color", "ColorRGBA"},
                                {"m_Color.rgba", "unsigned int"}}));
}

// Outside the unnamed namespace because the test environment, in another source file, declares and
// calls it while the object model starts.
void SupplyTextMeshTestClasses()
{
    RegisterClassImplementation<StandInMeshRenderer>();
    RegisterTextMeshClass();
}
