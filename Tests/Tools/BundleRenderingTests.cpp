/*
 * Checks that description lines for render settings, meshes, materials, text and textures reach
 * the objects loaded from a written level. Write parses the lines and puts the level and the
 * built-in resource file into a temporary folder; ReadFirst then loads the first object of a class
 * from that level. A test therefore writes before it reads, and both steps use the same file name
 * from the fixture. Loaded objects gather in one list, which is worked off before the device is
 * torn down. The last test stops at the refusals and checks their messages.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <string>

#include "LogCapture.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Word.h"
#include "Support/MesaDeviceFixture.h"
#include "Tools/DataBuilder/BuiltinResourcesWriter.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
// A drawn object and the render settings written from their description lines, with the
// built-in resource file beside them, and read back through the persistent manager.
class BundleRenderingTest : public MesaDeviceFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in here keeps the test body from running, while TearDown still runs.
        MesaDeviceFixture::SetUp();
        // The engine's start-up finishes the message tables that loading game objects uses.
        ASSERT_TRUE(InitializeEngineGraphics());
    }
    void TearDown() override
    {
        // Last in, first out: a mesh added after its filter is destroyed before it. An object
        // listed twice would be deleted twice, so each must be in the list once.
        for (auto object = read.rbegin(); object != read.rend(); ++object)
            DestroyAndDeleteObject(*object);
        ReleaseErrorShader();
        // ReadFirst left the current directory inside the test's folder. The folder member still
        // exists here, since members are destroyed only after TearDown.
        SetCurrentDirectory("");
        MesaDeviceFixture::TearDown();
    }

    // The lines must not begin with a file line, as the heading with the fixture's file name is
    // put before them. The result is false when either the level or the resource file could not be
    // written.
    bool Write(const std::string& lines)
    {
        // The stream is a temporary, so it is closed at the end of this statement and the source
        // is complete on disk before the writer needs it.
        std::ofstream(AppendPathName(folder.Path().c_str(), "Solid.shader").c_str())
            << "Shader \"Solid\" { SubShader { Pass { SetTexture[_Dummy] { constantColor (1,0,0,1) combine constant } } } }";
        BundleDescription description;
        EngineString error;
        // A parse error counts as a test failure but does not stop the function. Tests that expect
        // false from here must therefore use lines that parse and are refused by the writer.
        EXPECT_TRUE(ParseBundleDescription("file " + file + "\n" + lines, description, error)) << error;
        description.sourceFolder = folder.Path().c_str();
        // When the bundle is refused, the built-in resources are not written at all.
        return WriteBundle(description, folder.Path()) && WriteBuiltinResources(folder.Path());
    }

    // The first object of the class in the written level.
    template<class T>
    T* ReadFirst()
    {
        // The level is asked for by its bare name below, so the folder has to be the current
        // directory first.
        SetCurrentDirectory(folder.Path());
        PersistentManager& manager = *GetPersistentManager();
        // Requests for the built-in resource file, keyed by its lower-case name, go to the copy in
        // the test's folder. This has to be in place before an object that refers to a built-in
        // mesh or material is loaded.
        manager.SetPathRemap(ToLower(EngineString(BuiltinResourceManager::kResourceFile)).c_str(),
                             AppendPathName(folder.Path(), "tamso default resources").c_str());
        // 0 stands for "none found yet" in the loop below.
        int pathID = 0;
        // The lock covers the whole use of the serialized file's pointer and is given back before
        // the object itself is loaded.
        manager.Lock();
        if (SerializedFile* const serialized = manager.GetSerializedFile(file.c_str()))
        {
            dynamic_array<int> pathIDs(kMemTempAlloc);
            serialized->GetAllFileIDs(pathIDs);
            for (const int candidate : pathIDs)
            {
                // The class must match exactly; a derived class does not count. The test for 0
                // keeps the first match: with matches at 4 and 6, pathID becomes 4 and stays 4.
                if (pathID == 0 && serialized->GetClassID(candidate) == T::kClassID)
                    pathID = candidate;
            }
        }
        manager.Unlock();
        T* const object = dynamic_cast<T*>(PPtrToObject(manager.GetInstanceIDFromPathAndFileID(file.c_str(), pathID)));
        // Reading the same class twice may give the same object, which must be listed only once
        // for TearDown.
        if (object != nullptr && std::find(read.begin(), read.end(), object) == read.end())
            read.push_back(object);
        return object;
    }

    TemporaryFolder folder;
    // The written file; the persistent manager keeps a file it has read open under its name.
    std::string file = "level9";
    // Objects for TearDown to destroy. A test adds those it reached through a reference itself.
    std::vector<Object*> read;
};

TEST_F(BundleRenderingTest, AFilterNamesABuiltInMeshAndARendererItsMaterials)
{
    // A line belongs to the nearest fitting line above it: the settings to RenderSettings, the
    // mesh to the filter, the materials to the renderer. Red is named twice to fill two slots.
    ASSERT_TRUE(Write("  manager RenderSettings\n  setting m_Fog 1\n  setting m_AmbientLight 0.4 0.3 0.2 1\n"
                      "  shader Solid.shader\n  material Red\n  shadername Solid\n"
                      "  gameobject Box\n  position 1 2 3\n  scale 2 2 2\n"
                      "  component MeshFilter\n  mesh Cube.fbx\n  component MeshRenderer\n  materials Red Red\n"));
    const RenderSettings* const settings = ReadFirst<RenderSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->GetUseFog());
    EXPECT_EQ(settings->GetAmbientLight(), ColorRGBAf(0.4f, 0.3f, 0.2f, 1));

    const MeshFilter* const filter = ReadFirst<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    Mesh* const mesh = filter->GetSharedMesh();
    ASSERT_NE(mesh, nullptr);
    // The mesh came in through the filter's reference and not through ReadFirst, so it is listed
    // by hand.
    read.push_back(mesh);
    EXPECT_STREQ(mesh->GetName(), "Cube.fbx");
    EXPECT_EQ(mesh->GetVertexCount(), 24u);

    const MeshRenderer* const renderer = ReadFirst<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 2);
    // The second slot is checked, to see that a repeated name fills its own slot.
    const Tamso::Material* const material = renderer->GetMaterial(1);
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "Red");
}

// A value line gives a text field its whole text and a reference field the named asset of the
// file; a renderer's material may be the built-in font's.
TEST_F(BundleRenderingTest, ValuesFillTextAndReferenceFieldsAndMaterialsMayBeBuiltIn)
{
    // Has to change before Write, because the heading of the description and the later reads both
    // take the name from this field.
    file = "level8";
    // The pixels are never set; only the name and the class of the resulting texture are checked.
    ImageBuffer picture(2, 2, kTexFormatARGB32);
    ASSERT_TRUE(EncodeImageToPNGFile(picture, AppendPathName(folder.Path().c_str(), "Square.png").c_str()));
    ASSERT_TRUE(Write("  texture2d Square.png\n"
                      "  gameobject Sign\n  component TextMesh\n  value m_Text A MAZE\n  component MeshRenderer\n"
                      "  materials Arial.ttf\n"
                      "  gameobject Square\n  component GUITexture\n  value m_Texture Square\n"));
    const TextMesh* const text = ReadFirst<TextMesh>();
    ASSERT_NE(text, nullptr);
    // The space matters: a value cut at the first word would read "A".
    EXPECT_EQ(text->GetText(), "A MAZE");

    const GUITexture* const square = ReadFirst<GUITexture>();
    ASSERT_NE(square, nullptr);
    Texture* const texture = square->GetTexture();
    ASSERT_NE(texture, nullptr);
    read.push_back(texture);
    // The asset goes by the picture's file name without its extension, which is also how the
    // m_Texture line refers to it.
    EXPECT_STREQ(texture->GetName(), "Square");
    EXPECT_EQ(texture->GetClassID(), ClassID(Texture2D));

    const MeshRenderer* const renderer = ReadFirst<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    const Tamso::Material* const material = renderer->GetMaterial(0);
    ASSERT_NE(material, nullptr);
    // The description has no material line, so this material can only come from the built-in
    // resources.
    EXPECT_STREQ(material->GetName(), "Arial.ttf");
}

TEST_F(BundleRenderingTest, MeshAndMaterialLinesNeedTheRightComponentsAndKnownNames)
{
    // All of these parse and fail in the writer. The last two expect the same kind of message for
    // different reasons: "Missing" names nothing, while "Red" exists but is a material and not a
    // texture.
    const struct
    {
        const char* lines;
        const char* message;
    } cases[] = {{"  gameobject A\n  component MeshRenderer\n  mesh Cube.fbx\n", "a 'mesh' line needs a mesh filter"},
                 {"  gameobject A\n  component MeshFilter\n  mesh Teapot.fbx\n", "'Teapot.fbx' is no built-in mesh"},
                 {"  gameobject A\n  component MeshRenderer\n  materials Missing\n",
                  "no material of this file is named 'Missing'"},
                 {"  gameobject A\n  component GUITexture\n  value m_Texture Missing\n",
                  "'Missing' names no Texture for the field 'm_Texture' of GUITexture"},
                 {"  shader Solid.shader\n  material Red\n  shadername Solid\n  gameobject A\n  component GUITexture\n  value m_Texture Red\n",
                  "'Red' names no Texture for the field 'm_Texture' of GUITexture"}};
    for (const auto& test : cases)
    {
        // A new capture for each case, so that a message logged by an earlier case cannot satisfy
        // a later one.
        const LogCapture log;
        EXPECT_FALSE(Write(test.lines));
        EXPECT_TRUE(log.Contains(test.message)) << log.Text();
    }
    // This error comes from the parser, so the test calls it directly; Write would report the
    // failed parse as a failure of the test.
    BundleDescription description;
    EngineString error;
    EXPECT_FALSE(ParseBundleDescription("file a\n  setting m_Fog 1\n", description, error));
    // Searched for as a part of the text, since the parser puts the line number before its
    // message.
    EXPECT_NE(error.find("a 'setting' line must follow a 'manager' line"), EngineString::npos) << error.c_str();
}
}
