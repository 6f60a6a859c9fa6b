/*
 * Checks shaders, materials and the script mapper after a trip through the bundle writer, loading
 * them onto a Mesa device. A test writes shader sources into its folder, has description lines
 * turned into files with Write or WriteFiles, and fetches single objects by file name and path ID
 * with ReadBack. Sources have to be on disk before the description is written. Loading is where an
 * unusable shader is reported and a fallback is looked up, so the log capture and the mapper's
 * registration are placed around the reads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Support/MesaDeviceFixture.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
// The constant colour comes from the _Color property, whose default is white in all four channels.
const char kGood[] = "Shader \"Tinted\" { Properties { _Color (\"C\", Color) = (1,1,1,1) } SubShader { Pass { "
                     "SetTexture[_Dummy] { constantColor [_Color] combine constant } } } }";
// "Sideways" is no value that Cull takes, yet the name before it can be read. The shader can thus
// be written and found by name while being unsupported.
const char kBroken[] = "Shader \"Broken\" { SubShader { Pass { Cull Sideways } } }";

// A file of shaders, materials and a script mapper written from their description lines and read
// back onto a Mesa device.
class BundleShaderTest : public MesaDeviceFixture
{
protected:
    // The objects go first, while the device still exists; the base class takes that down last.
    void TearDown() override
    {
        // ReadBack lists its result on every call, so a test must ask for each object only once or
        // it would be deleted twice here.
        for (Object* object : read)
            DestroyAndDeleteObject(object);
        ReleaseErrorShader();
        SetCurrentDirectory("");
        MesaDeviceFixture::TearDown();
    }

    void WriteSource(const char* name, const char* text)
    {
        // The temporary stream closes the file at the end of the statement, so the text is
        // complete when the bundle is written.
        std::ofstream(AppendPathName(folder.Path().c_str(), name).c_str()) << text;
    }

    // For a single file: puts the heading before lines that have none. Descriptions of several
    // files go straight to WriteFiles.
    bool Write(const std::string& fileName, const std::string& lines) { return WriteFiles("file " + fileName + "\n" + lines); }

    bool WriteFiles(const std::string& text)
    {
        BundleDescription description;
        EngineString error;
        // The description is expected to parse even in tests of refusals; the returned value tells
        // only whether the writer accepted it.
        EXPECT_TRUE(ParseBundleDescription(text, description, error)) << error;
        description.sourceFolder = folder.Path().c_str();
        return WriteBundle(description, folder.Path());
    }

    // Path IDs count a file's objects from 1 in the order of their description lines. With a
    // mapper, two shaders and two materials, the mapper is 1, the shaders 2 and 3, the materials 4
    // and 5. An object of another class gives null and is not listed for destruction.
    template<class T>
    T* ReadBack(const std::string& fileName, int pathID)
    {
        SetCurrentDirectory(folder.Path());
        PersistentManager& manager = *GetPersistentManager();
        T* const object = dynamic_cast<T*>(manager.ReadObject(manager.GetInstanceIDFromPathAndFileID(fileName.c_str(), pathID)));
        if (object != nullptr)
            read.push_back(object);
        return object;
    }

    // Material values are looked up by the index of a property name and not by its text.
    static int Name(const char* name)
    {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    }

    TemporaryFolder folder;
    std::vector<Object*> read;
};

TEST_F(BundleShaderTest, ShadersMaterialsAndTheScriptMapperAreWrittenAndReadBack)
{
    WriteSource("Good.shader", kGood);
    WriteSource("Broken.shader", kBroken);
    ASSERT_TRUE(Write("sharedassets7.assets", "  manager ScriptMapper\n  shader Good.shader\n  shader Broken.shader\n"
                                              "  material Ball\n  shadername Tinted\n  color _Color 0 1 0 1\n"
                                              "  float _Gloss 0.5\n  keyword SHINY\n  keyword ROUGH\n  queue 2100\n"
                                              "  material Wall\n  shadername Broken\n"));
    // Begins after the writing, so the count below covers only what loading the shaders logs.
    LogCapture log;
    ScriptMapper* const mapper = ReadBack<ScriptMapper>("sharedassets7.assets", 1);
    ASSERT_NE(mapper, nullptr);
    Shader* const good = ReadBack<Shader>("sharedassets7.assets", 2);
    Shader* const broken = ReadBack<Shader>("sharedassets7.assets", 3);
    ASSERT_NE(good, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(good->IsSupported());
    EXPECT_EQ(good->GetDefinedName(), "Tinted");
    EXPECT_EQ(good->GetScript(), kGood);
    // A shader that cannot be used still loads as an object, stays in the mapper and can be a
    // material's shader, as the checks on "Broken" and "Wall" show.
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(log.Count("Unsupported: Broken\n"), 1);
    EXPECT_FALSE(log.Contains("Unsupported: Tinted"));
    EXPECT_EQ(mapper->FindShader("Tinted"), good);
    EXPECT_EQ(mapper->FindShader("Broken"), broken);

    Tamso::Material* const ball = ReadBack<Tamso::Material>("sharedassets7.assets", 4);
    ASSERT_NE(ball, nullptr);
    EXPECT_STREQ(ball->GetName(), "Ball");
    EXPECT_EQ(ball->GetShader(), good);
    EXPECT_EQ(ball->GetCustomRenderQueue(), 2100);
    EXPECT_EQ(ball->GetShaderKeywords(), (std::vector<EngineString>{"SHINY", "ROUGH"}));
    EXPECT_FLOAT_EQ(ball->GetColor(Name("_Color")).g, 1.0f);
    // Red tells the material's value from the shader's default: the default is 1, the material
    // line says 0.
    EXPECT_FLOAT_EQ(ball->GetColor(Name("_Color")).r, 0.0f);
    // The shader declares no _Gloss, so the value is looked for among the material's saved
    // properties, which keep it all the same.
    EXPECT_FLOAT_EQ(ball->GetSavedProperties().m_Floats.at(FastPropertyName{Name("_Gloss")}), 0.5f);
    Tamso::Material* const wall = ReadBack<Tamso::Material>("sharedassets7.assets", 5);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetShader(), broken);
}

TEST_F(BundleShaderTest, TheScriptMapperFindsTheShadersOfTheOtherFilesSoThatAFallbackThereIsFound)
{
    WriteSource("Good.shader", kGood);
    WriteSource("Leaning.shader", "Shader \"Leaning\" { SubShader { Pass { SetTexture[_Dummy] { combine primary } } } "
                                  "Fallback \"Tinted\" }");
    // The mapper's file comes first and holds no shader itself, so it has to learn of shaders
    // described after it, in another file.
    ASSERT_TRUE(WriteFiles("file globalgamemanagers7\n  manager ScriptMapper\n"
                           "file sharedassets10.assets\n  shader Leaning.shader\n  shader Good.shader\n"));
    LogCapture log;
    ScriptMapper* const mapper = ReadBack<ScriptMapper>("globalgamemanagers7", 1);
    ASSERT_NE(mapper, nullptr);
    // The fallback is resolved while the shader loads, so the mapper has to be registered before
    // that read.
    SetManagerPtrInContext(kScriptMapperSlot, mapper);
    // The shader that falls back is read first: the lookup loads the other one.
    Shader* const leaning = ReadBack<Shader>("sharedassets10.assets", 1);
    // Taken out before the next assertion, which could end the test early and leave the context
    // pointing at a mapper that TearDown deletes.
    SetManagerPtrInContext(kScriptMapperSlot, nullptr);
    ASSERT_NE(leaning, nullptr);
    Shader* const good = mapper->FindShader("Tinted");
    ASSERT_NE(good, nullptr);
    // Loaded by the fallback's lookup and not by ReadBack, so it is listed by hand.
    read.push_back(good);
    EXPECT_EQ(mapper->FindShader("Leaning"), leaning);
    EXPECT_FALSE(log.Contains("not found")) << log.Text();
    ASSERT_EQ(leaning->GetDependencies().size(), 1u);
    EXPECT_EQ(leaning->GetDependencies()[0].GetInstanceID(), good->GetInstanceID());
    // One subshader of its own and one taken over from "Tinted".
    EXPECT_EQ(leaning->GetRuntimeShader()->GetSubShaderCount(), 2);
}

TEST_F(BundleShaderTest, AMaterialOfAnUnknownShaderAndAShaderWithoutANameAreRefused)
{
    WriteSource("Good.shader", kGood);
    // Has a subshader but no Shader heading with a quoted name, so there is nothing the mapper
    // could list it under.
    WriteSource("Nameless.shader", "SubShader { }");
    LogCapture log;
    // The only shader of this file is "Tinted"; a material has to name one by its defined name.
    EXPECT_FALSE(Write("sharedassets8.assets", "  shader Good.shader\n  material Lost\n  shadername Nowhere\n"));
    EXPECT_TRUE(log.Contains("the material 'Lost' names no shader of this file ('Nowhere')")) << log.Text();
    EXPECT_FALSE(Write("sharedassets9.assets", "  shader Nameless.shader\n"));
    EXPECT_TRUE(log.Contains("names no shader")) << log.Text();
}
}
