#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "LogCapture.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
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
        MesaDeviceFixture::SetUp();
        // The engine's start-up finishes the message tables that loading game objects uses.
        ASSERT_TRUE(InitializeEngineGraphics());
    }
    void TearDown() override
    {
        for (auto object = read.rbegin(); object != read.rend(); ++object)
            DestroyAndDeleteObject(*object);
        ReleaseErrorShader();
        SetCurrentDirectory("");
        MesaDeviceFixture::TearDown();
    }

    bool Write(const std::string& lines)
    {
        std::ofstream(AppendPathName(folder.Path().c_str(), "Solid.shader").c_str())
            << "Shader \"Solid\" { SubShader { Pass { SetTexture[_Dummy] { constantColor (1,0,0,1) combine constant } } } }";
        BundleDescription description;
        EngineString error;
        EXPECT_TRUE(ParseBundleDescription("file level9\n" + lines, description, error)) << error;
        description.sourceFolder = folder.Path().c_str();
        return WriteBundle(description, folder.Path()) && WriteBuiltinResources(folder.Path());
    }

    // The first object of the class in the written level.
    template<class T>
    T* ReadFirst()
    {
        SetCurrentDirectory(folder.Path());
        PersistentManager& manager = *GetPersistentManager();
        manager.SetPathRemap(ToLower(EngineString(BuiltinResourceManager::kResourceFile)).c_str(),
                             AppendPathName(folder.Path(), "tamso default resources").c_str());
        int pathID = 0;
        manager.Lock();
        if (SerializedFile* const file = manager.GetSerializedFile("level9"))
        {
            dynamic_array<int> pathIDs(kMemTempAlloc);
            file->GetAllFileIDs(pathIDs);
            for (const int candidate : pathIDs)
            {
                if (pathID == 0 && file->GetClassID(candidate) == T::kClassID)
                    pathID = candidate;
            }
        }
        manager.Unlock();
        T* const object = dynamic_cast<T*>(manager.ReadObject(manager.GetInstanceIDFromPathAndFileID("level9", pathID)));
        if (object != nullptr)
            read.push_back(object);
        return object;
    }

    TemporaryFolder folder;
    std::vector<Object*> read;
};

TEST_F(BundleRenderingTest, AFilterNamesABuiltInMeshAndARendererItsMaterials)
{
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
    read.push_back(mesh);
    EXPECT_STREQ(mesh->GetName(), "Cube.fbx");
    EXPECT_EQ(mesh->GetVertexCount(), 24u);

    const MeshRenderer* const renderer = ReadFirst<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 2);
    const Tamso::Material* const material = renderer->GetMaterial(1);
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "Red");
}

TEST_F(BundleRenderingTest, MeshAndMaterialLinesNeedTheRightComponentsAndKnownNames)
{
    const struct
    {
        const char* lines;
        const char* message;
    } cases[] = {{"  gameobject A\n  component MeshRenderer\n  mesh Cube.fbx\n", "a 'mesh' line needs a mesh filter"},
                 {"  gameobject A\n  component MeshFilter\n  mesh Teapot.fbx\n", "'Teapot.fbx' is no built-in mesh"},
                 {"  gameobject A\n  component MeshRenderer\n  materials Missing\n", "no material of this file is named 'Missing'"}};
    for (const auto& test : cases)
    {
        const LogCapture log;
        EXPECT_FALSE(Write(test.lines));
        EXPECT_TRUE(log.Contains(test.message)) << log.Text();
    }
    BundleDescription description;
    EngineString error;
    EXPECT_FALSE(ParseBundleDescription("file a\n  setting m_Fog 1\n", description, error));
    EXPECT_NE(error.find("a 'setting' line must follow a 'manager' line"), EngineString::npos) << error.c_str();
}
}
