#include <gtest/gtest.h>

#include <map>

#include "LogCapture.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/BuiltinResourceFunction.h"
#include "Support/MesaDeviceFixture.h"
#include "Tools/DataBuilder/BuiltinResourcesWriter.h"

namespace
{
BuiltinResourceManager* s_Table = nullptr;

Object* FindInTable(int classID, const char* name)
{
    return s_Table->GetResource(classID, name);
}
BuiltinResourceFunction s_TableLookup(&FindInTable);

// Local ID to class ID of the objects of the file.
std::map<int, int> ObjectTable(const char* name)
{
    std::map<int, int> objects;
    PersistentManager& manager = *GetPersistentManager();
    manager.Lock();
    if (SerializedFile* file = manager.GetSerializedFile(name))
    {
        dynamic_array<int> pathIDs(kMemTempAlloc);
        file->GetAllFileIDs(pathIDs);
        for (int pathID : pathIDs)
            objects[pathID] = file->GetClassID(pathID);
    }
    manager.Unlock();
    return objects;
}

// The built-in textures upload as they load, so the table is read with a device.
class BuiltinResourcesWriter : public MesaDeviceFixture
{
protected:
    BuiltinResourcesWriter() : MesaDeviceFixture(64) {}
};

TEST_F(BuiltinResourcesWriter, WritesTheBuiltClassesUnderTheTableIDs)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteBuiltinResources(folder.Path()));
    const EngineString path = AppendPathName(folder.Path(), "tamso default resources");
    // Read under a name of its own: the persistent manager keeps the table an earlier test read
    // from its folder, with the objects it loaded on that test's device.
    const char* const name = "Library/tamso default resources written";
    GetPersistentManager()->SetPathRemap("library/tamso default resources written", path.c_str());

    const std::map<int, int> objects = ObjectTable(name);
    std::map<int, int> expected = {{11998, ClassID(MonoScript)}, {11999, ClassID(MonoScript)},
                                   {12000, ClassID(MonoScript)}, {12001, ClassID(MonoScript)}};
    for (int localID : {10200, 10202, 10203, 10204, 10205, 10206, 10207, 10208, 10209, 10210, 10211, 10212, 10213})
        expected[localID] = ClassID(Mesh);
    for (int localID : {60, 66, 67, 9000, 9001, 9002, 9003, 10101, 10753})
        expected[localID] = ClassID(Shader);
    expected[10100] = ClassID(Material);
    expected[10754] = ClassID(Material);
    expected[10102] = ClassID(Font);
    expected[10103] = ClassID(Texture2D);
    expected[10001] = ClassID(Texture2D);
    expected[10411] = ClassID(Texture2D);
    // The skin's textures; the skin itself needs the scripting runtime, which this test does not start.
    for (int localID = 11001; localID <= 11026; ++localID)
        expected[localID] = ClassID(Texture2D);
    EXPECT_EQ(objects, expected);

    BuiltinResourceManager table(name);
    RegisterBuiltinResources(table);
    const MonoScript* terrain = dynamic_cast<MonoScript*>(table.GetResource(ClassID(MonoScript), "Terrain"));
    ASSERT_NE(terrain, nullptr);
    EXPECT_STREQ(terrain->GetName(), "Terrain");
    EXPECT_EQ(terrain->GetNameSpace(), "TamsoEngine");
    // The authorization dialog's icon.
    const Texture2D* const warning = dynamic_cast<Texture2D*>(table.GetResource(ClassID(Texture2D), "WarningSign.psd"));
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->GetPixelWidth(), 32);
    EXPECT_EQ(warning->GetPixelHeight(), 32);
    const Mesh* cube = dynamic_cast<Mesh*>(table.GetResource(ClassID(Mesh), "Cube.fbx"));
    ASSERT_NE(cube, nullptr);
    EXPECT_STREQ(cube->GetName(), "Cube.fbx");
    EXPECT_EQ(cube->GetVertexCount(), 24u);
    EXPECT_EQ(cube->GetBounds().GetExtent(), Vector3f(0.5f, 0.5f, 0.5f));
    // An unloaded resource is loaded again from the file when it is next asked for.
    const int unloadedID = cube->GetInstanceID();
    UnloadObject(unloadedID);
    cube = dynamic_cast<Mesh*>(table.GetResource(ClassID(Mesh), "Cube.fbx"));
    ASSERT_NE(cube, nullptr);
    EXPECT_NE(cube->GetInstanceID(), unloadedID);
    EXPECT_EQ(cube->GetVertexCount(), 24u);
    EXPECT_EQ(cube, table.GetResource(ClassID(Mesh), "Cube.fbx"));

    // The built-in font is dynamic over its embedded face and renders into its own texture.
    Font* const font = dynamic_cast<Font*>(table.GetResource(ClassID(Font), "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(font->GetFontSize(), 16);
    EXPECT_GT(font->GetAscent(), 0.0F);
    ASSERT_EQ(font->GetFontNames().size(), 2u);
    EXPECT_EQ(font->GetFontNames()[0], "DejaVu Sans");
    EXPECT_EQ(font->GetFontNames()[1], "Arial");
    EXPECT_EQ(font->GetTexture(), table.GetResource(ClassID(Texture2D), "Arial.ttf"));
    const std::u16string text = u"Hi";
    EXPECT_TRUE(font->CacheFontForText(text.data(), 2, 0, kFontStyleNormal));
    EXPECT_TRUE(font->HasCharacterInTexture('H', 0, kFontStyleNormal));
    EXPECT_GT(font->GetCharacterWidth('H'), 0.0F);

    // Its material draws with the font shader over the font's own texture.
    Tamso::Material* const material = font->GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material, table.GetResource(ClassID(Material), "Arial.ttf"));
    EXPECT_EQ(material->GetShader(), table.GetResource(ClassID(Shader), "Font.shader"));
    EXPECT_TRUE(material->GetShader()->IsSupported());
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    EXPECT_EQ(material->GetTexture(mainTex.index), font->GetTexture());
    for (const char* name : {"Internal-GUITextureBlit.shader", "Internal-GUITextureClip.shader",
                             "Internal-GUITextureClipText.shader", "Internal-GUITexture.shader", "Internal-BlitCopy.shader",
                             "Shadow-ScreenBlur.shader", "Shadow-ScreenBlurRotated.shader", "Sprites-Default.shader"})
    {
        const Shader* const shader = dynamic_cast<Shader*>(table.GetResource(ClassID(Shader), name));
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_TRUE(shader->IsSupported()) << name;
    }

    // The sprite renderers' default material draws with the sprite shader.
    const Tamso::Material* const sprites = dynamic_cast<Tamso::Material*>(table.GetResource(ClassID(Material), "Sprites-Default.mat"));
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->GetShader(), table.GetResource(ClassID(Shader), "Sprites-Default.shader"));

    // Laid-out text drawn through the material shows the vertex colour over the glyph coverage.
    TextLayoutSettings settings;
    settings.fontID = font->GetInstanceID();
    settings.color = ColorRGBA32(255, 0, 0, 255);
    TextMeshGenerator& generator = *TextMeshGenerator::Get(UTF16String("\xE2\x96\x88"), settings);
    ClearTo(0.0F, 0.0F, 1.0F);
    {
        // One layout unit per pixel, y down from the top of the target.
        const DeviceMVPMatricesState saved(*device);
        LoadPixelMatrix(Rectf(0.0F, 0.0F, static_cast<float>(Size()), static_cast<float>(Size())), *device, true, false);
        Matrix4x4f view;
        view.SetTranslate(Vector3f(4.0F, static_cast<float>(Size()) - 4.0F, 0.0F));
        view.Scale(Vector3f(1.0F, -1.0F, 1.0F));
        device->SetViewMatrix(view.GetPtr());
        ASSERT_EQ(material->GetPassCount(), 1);
        const VertexChannelBindings* const channels = material->SetPass(0);
        ASSERT_NE(channels, nullptr);
        generator.Render(*channels);
    }
    // Inside the full block the text colour, around it the clear colour.
    const Vector3f topLeft = generator.GetMesh()->GetVertexBegin()[0];
    const Vector3f bottomRight = generator.GetMesh()->GetVertexBegin()[2];
    const int x = 4 + static_cast<int>((topLeft.x + bottomRight.x) / 2.0F);
    const int y = Size() - 4 - static_cast<int>((topLeft.y + bottomRight.y) / 2.0F);
    EXPECT_TRUE(Near(Read(x, y), 255, 0, 0, 8)) << testing::PrintToString(Read(x, y));
    EXPECT_TRUE(Near(Read(Size() - 1, 0), 0, 0, 255));
    TextMeshGenerator::Flush();

    // The spot lights' default cookie is a soft disc, and the render settings find it once.
    Texture2D* const cookie = dynamic_cast<Texture2D*>(table.GetResource(ClassID(Texture2D), "Soft.psd"));
    ASSERT_NE(cookie, nullptr);
    ASSERT_EQ(cookie->GetTextureFormat(), kTexFormatAlpha8);
    const int side = cookie->GetPixelWidth();
    ASSERT_EQ(side, cookie->GetPixelHeight());
    const uint8_t* const alpha = cookie->GetRawImageData();
    ASSERT_NE(alpha, nullptr);
    EXPECT_GT(alpha[(side / 2) * side + side / 2], 240);
    EXPECT_EQ(alpha[0], 0);
    EXPECT_EQ(alpha[side / 2], 0);
    EXPECT_GT(alpha[(side / 2) * side + side / 4], alpha[(side / 2) * side + side / 8]);
    s_Table = &table;
    Seams::Set<IBuiltinResources>(&s_TableLookup);
    RenderSettings* const renderSettings =
        static_cast<RenderSettings*>(Object::Produce(ClassID(RenderSettings), 0, kMemManager, kCreateObjectDefault));
    EXPECT_EQ(renderSettings->GetSpotCookie(), cookie);
    EXPECT_EQ(renderSettings->GetSpotCookie(), cookie);
    Seams::Set<IBuiltinResources>(nullptr);
    DestroyAndDeleteObject(renderSettings);
}
}
