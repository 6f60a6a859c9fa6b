#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Misc/GlobalManagersLoading.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
BundleDescription Parse(const std::string& text)
{
    BundleDescription description;
    EngineString error;
    EXPECT_TRUE(ParseBundleDescription(text, description, error)) << error;
    return description;
}

// The local IDs and classes of a written file, read back through the persistent manager.
std::vector<std::pair<int, int>> FileObjects(const char* name)
{
    std::vector<std::pair<int, int>> objects;
    PersistentManager& manager = *GetPersistentManager();
    manager.Lock();
    if (SerializedFile* file = manager.GetSerializedFile(name))
    {
        dynamic_array<int> pathIDs(kMemTempAlloc);
        file->GetAllFileIDs(pathIDs);
        for (int pathID : pathIDs)
            objects.emplace_back(pathID, file->GetClassID(pathID));
    }
    manager.Unlock();
    return objects;
}

TEST(BundleWriter, TheGameBundleHoldsEveryGlobalManagerAndTheLevelObjects)
{
    TemporaryFolder folder;
    EngineString text;
    ASSERT_TRUE(ReadStringFromFile(&text, TAMSO_BUNDLE_DESCRIPTION));
    BundleDescription description = Parse(std::string(text.c_str(), text.size()));
    // The shader files lie beside the description.
    description.sourceFolder = DeleteLastPathNameComponent(EngineString(TAMSO_BUNDLE_DESCRIPTION));
    ASSERT_TRUE(WriteBundle(description, folder.Path()));
    SetCurrentDirectory(folder.Path());

    dynamic_array<ManagerInFile> managers(kMemTempAlloc);
    CollectGlobalManagersInFile("mainData", managers);
    // Every slot's class that this build registers is stored once.
    int expected = 0;
    for (int slot = 0; slot < kFirstLevelManagerSlot; ++slot)
    {
        const int classID = GetManagerContext().m_ManagerClassIDs[slot];
        if (classID == -1)
            continue;
        ++expected;
        int found = 0;
        for (const ManagerInFile& manager : managers)
            found += manager.classID == classID;
        EXPECT_EQ(found, 1) << Object::ClassIDToString(classID);
    }
    EXPECT_EQ(static_cast<int>(managers.size()), expected);

    Object* buildObject = FindManagerInFile(managers, ClassID(BuildSettings));
    ASSERT_NE(buildObject, nullptr);
    const BuildSettings& build = *static_cast<BuildSettings*>(buildObject);
    EXPECT_EQ(build.GetLevelCount(), 2);
    EXPECT_EQ(build.GetLevelName(0), "Maze");
    EXPECT_EQ(build.GetLevelFileName(1), "level0");
    EXPECT_EQ(build.GetLevelName(1), "Start");

    Object* timeObject = FindManagerInFile(managers, ClassID(TimeManager));
    ASSERT_NE(timeObject, nullptr);
    EXPECT_EQ(static_cast<TimeManager*>(timeObject)->GetFixedDeltaTime(), 0.02F);

    // The maze's objects follow the managers in the main file: its root, the floor, the ball, the
    // two cameras and the three crates.
    const auto mainObjects = FileObjects("mainData");
    ASSERT_GE(mainObjects.size(), 27u);
    std::vector<int> mazeClasses;
    for (size_t i = mainObjects.size() - 27; i < mainObjects.size(); ++i)
        mazeClasses.push_back(mainObjects[i].second);
    std::vector<int> expectedClasses{ClassID(GameObject), ClassID(Transform), ClassID(GameObject), ClassID(Transform),
                                     ClassID(BoxCollider), ClassID(GameObject), ClassID(Transform), ClassID(Rigidbody),
                                     ClassID(SphereCollider), ClassID(GameObject), ClassID(Transform), ClassID(Camera),
                                     ClassID(GameObject), ClassID(Transform), ClassID(Camera)};
    for (int crate = 0; crate < 3; ++crate)
        expectedClasses.insert(expectedClasses.end(),
                               {ClassID(GameObject), ClassID(Transform), ClassID(MeshFilter), ClassID(MeshRenderer)});
    EXPECT_EQ(mazeClasses, expectedClasses);
    // Each level carries its scene settings.
    EXPECT_EQ(FileObjects("level0"), (std::vector<std::pair<int, int>>{{1, ClassID(SceneSettings)}, {2, ClassID(GameObject)},
                                                                        {3, ClassID(Transform)}}));
    int mainSceneSettings = 0;
    for (const auto& object : mainObjects)
        mainSceneSettings += object.second == ClassID(SceneSettings);
    EXPECT_EQ(mainSceneSettings, 1);
    EXPECT_TRUE(FileObjects("sharedassets0.assets").empty());
    EXPECT_NE(GetPersistentManager()->GetSerializedFile("sharedassets0.assets"), nullptr);
    SetCurrentDirectory("");
}

TEST(BundleWriter, ATextAssetKeepsEveryByteOfItsFileUnderTheFilesName)
{
    TemporaryFolder sources;
    const std::string bytes("<maze>\0\xFF</maze>", 16);
    sources.Write("Levels/Maze.xml", bytes);
    TemporaryFolder folder;
    // A file name no other test writes: the persistent manager keeps the files it has read.
    BundleDescription description = Parse("file level7\n textasset Levels/Maze.xml\n");
    description.sourceFolder = sources.Path().c_str();
    ASSERT_TRUE(WriteBundle(description, folder.Path()));
    SetCurrentDirectory(folder.Path());
    std::string name;
    std::string stored;
    int textAssets = 0;
    for (const auto& [pathID, classID] : FileObjects("level7"))
    {
        if (classID != ClassID(TextAsset))
            continue;
        ++textAssets;
        const int instanceID = GetPersistentManager()->GetInstanceIDFromPathAndFileID("level7", pathID);
        if (const TextAsset* asset = dynamic_cast<TextAsset*>(GetPersistentManager()->ReadObject(instanceID)))
        {
            name = asset->GetName();
            stored.assign(asset->GetScript().data(), asset->GetScript().size());
        }
    }
    SetCurrentDirectory("");
    EXPECT_EQ(textAssets, 1);
    EXPECT_EQ(name, "Maze");
    EXPECT_EQ(stored, bytes);

    LogCapture capture;
    EXPECT_FALSE(WriteBundle(Parse("file level8\n textasset Levels/Missing.xml\n"), folder.Path()));
    EXPECT_TRUE(capture.Contains("the text file 'Levels/Missing.xml' cannot be read")) << capture.Text();
}

TEST(BundleWriter, WhatCannotBeBuiltIsRefused)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"file mainData\n manager Transform\n", "'Transform' is not a global manager class"},
        {"file mainData\n manager NoSuchManager\n", "'NoSuchManager' is not a global manager class"},
        {"file mainData\n manager TimeManager\n level Start\n", "levels need a BuildSettings manager"},
        {"file mainData\n assembly A.dll\n", "assemblies need a MonoManager"},
        {"file level0\n gameobject Ball\n script Game.dll Ball\n", "scripts need the scripting runtime"},
        {"file level0\n gameobject Ball\n parent Ball\n", "the parent 'Ball' of 'Ball' is no game object named before it"},
        {"file level0\n gameobject Ball\n component Transform\n", "'Transform' is not a native component class"},
        {"file level0\n gameobject Ball\n component TimeManager\n", "'TimeManager' is not a native component class"},
        {"file level0\n gameobject Ball\n component NoSuchClass\n", "'NoSuchClass' is not a native component class"},
        {"file level0\n gameobject Ball\n component Rigidbody\n value m_Weight 2\n", "Rigidbody has no field 'm_Weight'"},
        {"file level0\n gameobject Ball\n component SphereCollider\n value m_Center 0 1\n",
         "the field 'm_Center' of SphereCollider takes 3 numbers"},
        {"file level0\n gameobject Ball\n component SphereCollider\n value m_Radius big\n",
         "'big' does not fit the field 'm_Radius' of SphereCollider"},
        {"file level0\n gameobject Ball\n component MeshRenderer\n value m_Materials 1\n",
         "the field 'm_Materials' of MeshRenderer takes no numbers"},
        {"file level0\n gameobject Ball\n component SphereCollider\n value m_Material 1\n",
         "the field 'm_Material' of SphereCollider refers to a PhysicMaterial, and no PhysicMaterial of this file is named '1'"},
        {"file level0\n gameobject Ball\n component Rigidbody\n value m_UseGravity 2\n",
         "'2' does not fit the field 'm_UseGravity' of Rigidbody"},
    };
    for (const auto& c : cases)
    {
        TemporaryFolder folder;
        LogCapture capture;
        EXPECT_FALSE(WriteBundle(Parse(c.text), folder.Path())) << c.text;
        EXPECT_TRUE(capture.Contains(c.error)) << capture.Text();
    }
}
}
