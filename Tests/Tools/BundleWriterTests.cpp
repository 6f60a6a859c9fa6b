/*
 * Builds bundles from text descriptions, reads them back and checks what was stored. The first
 * test inspects the game's prebuilt bundle, the next two write small bundles into temporary
 * folders, and the last feeds in descriptions that parse but cannot be written. Reading goes
 * through the shared persistent manager, which looks files up by name under the current directory,
 * so the tests that read loose files set that directory first and reset it afterwards. Refusals
 * are checked by a false result together with the logged message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/GlobalManagersLoading.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
// Parses a description that is expected to be well formed. A parse error is reported as a test
// failure, but the description is still returned and the caller goes on, since a function with a
// result cannot use the fatal macros. The refusal tests rely on this too: their texts must parse,
// so that the error comes from WriteBundle.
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
    // Pairs of local ID and class ID. The list stays empty when the manager has no such file, so a
    // missing file shows up as wrong counts and not as a crash.
    std::vector<std::pair<int, int>> objects;
    PersistentManager& manager = *GetPersistentManager();
    // The lock is held for as long as the file pointer is used. The pairs are copied out, so
    // callers need no lock for them.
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

// The game's bundle as the build wrote it from Assets/Bundle.txt with the data builder program,
// which hosts the scripting runtime its script components need.
TEST(BundleWriter, TheGameBundleHoldsEveryGlobalManagerAndTheLevelObjects)
{
    SetCurrentDirectory(TAMSO_BUILT_BUNDLE);

    dynamic_array<ManagerInFile> managers(kMemTempAlloc);
    CollectGlobalManagersInFile("mainData", managers);
    // Every slot's class that this build registers is stored once.
    int expected = 0;
    // Walks the slots below the first level manager, which are the ones expected in the main file.
    // The managers that belong to a level are not counted here.
    for (int slot = 0; slot < kFirstLevelManagerSlot; ++slot)
    {
        const int classID = GetManagerContext().m_ManagerClassIDs[slot];
        // No class is registered for this slot, so the file need not hold one.
        if (classID == -1)
            continue;
        ++expected;
        int found = 0;
        // Adds one for a match and zero otherwise, so both a missing manager and a doubled one
        // differ from 1.
        for (const ManagerInFile& manager : managers)
            found += manager.classID == classID;
        EXPECT_EQ(found, 1) << Object::ClassIDToString(classID);
    }
    // With each registered class found once, equal totals also rule out a stored manager that
    // belongs to none of these slots.
    EXPECT_EQ(static_cast<int>(managers.size()), expected);

    // The three scenes in the order the game plays them: the splash in the main file, then the
    // menu and the maze.
    Object* buildObject = FindManagerInFile(managers, ClassID(BuildSettings));
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(buildObject, nullptr);
    const BuildSettings& build = *static_cast<BuildSettings*>(buildObject);
    EXPECT_EQ(build.GetLevelCount(), 3);
    EXPECT_EQ(build.GetLevelName(0), "Splash");
    // File names run one behind the level numbers: level 0 lives in mainData, level 1 in level0
    // and level 2 in level1.
    EXPECT_EQ(build.GetLevelFileName(1), "level0");
    EXPECT_EQ(build.GetLevelName(1), "Menu");
    EXPECT_EQ(build.GetLevelFileName(2), "level1");
    EXPECT_EQ(build.GetLevelName(2), "Maze");
    EXPECT_TRUE(build.usesOnMouseEvents);

    Object* timeObject = FindManagerInFile(managers, ClassID(TimeManager));
    ASSERT_NE(timeObject, nullptr);
    // An exact comparison works because the value is expected to be the very float that 0.02F
    // gives, with no arithmetic in between.
    EXPECT_EQ(static_cast<TimeManager*>(timeObject)->GetFixedDeltaTime(), 0.02F);

    // What each file holds, counted by class.
    const auto count = [](const char* file, int classID) {
        // Lists the file's objects again on every call. That is slow but keeps each expectation
        // independent of the others.
        int found = 0;
        for (const auto& object : FileObjects(file))
            found += object.second == classID;
        return found;
    };
    for (const char* scene : {"mainData", "level0", "level1"})
    {
        // Settings are stored once per scene, and the main file counts as a scene because it holds
        // the splash.
        EXPECT_EQ(count(scene, ClassID(SceneSettings)), 1) << scene;
        EXPECT_EQ(count(scene, ClassID(RenderSettings)), 1) << scene;
    }
    // The splash: its picture and the camera with its GUI layer.
    EXPECT_EQ(count("mainData", ClassID(GUITexture)), 1);
    EXPECT_EQ(count("mainData", ClassID(GUILayer)), 1);
    EXPECT_EQ(count("mainData", ClassID(Camera)), 1);
    // The menu: its camera and light, the state, the quitter, the four advertising scripts, the
    // 30 buttons with their sprite buttons and 34 sprites, 31 colliders with the panel's back.
    EXPECT_EQ(count("level0", ClassID(Camera)), 1);
    EXPECT_EQ(count("level0", ClassID(Light)), 1);
    // The sum is 1 state + 1 quitter + 4 advertising scripts + 30 buttons + 30 sprite buttons + 34
    // sprites = 100. Adding one button with its sprite raises it by 3 and the collider count below
    // by 1.
    EXPECT_EQ(count("level0", ClassID(MonoBehaviour)), 100);
    EXPECT_EQ(count("level0", ClassID(BoxCollider)), 31);
    // The maze: the main and screen cameras, the sun, the ball's body and sound, seven scripts
    // with the three buttons, their three sprite buttons and seven sprites.
    EXPECT_EQ(count("level1", ClassID(Camera)), 2);
    EXPECT_EQ(count("level1", ClassID(Light)), 1);
    EXPECT_EQ(count("level1", ClassID(Rigidbody)), 1);
    EXPECT_EQ(count("level1", ClassID(SphereCollider)), 1);
    EXPECT_EQ(count("level1", ClassID(AudioSource)), 1);
    // The seven scripts already include the three buttons, so the sum is 7 + 3 sprite buttons + 7
    // sprites = 17.
    EXPECT_EQ(count("level1", ClassID(MonoBehaviour)), 17);
    // The shared assets: shaders, materials and pictures (the menus' in the menu atlas's page), the
    // four sounds, the levels document, the three prefabs (two with a disc below) and the atlas.
    EXPECT_EQ(count("sharedassets0.assets", ClassID(Shader)), 4);
    EXPECT_EQ(count("sharedassets0.assets", ClassID(Material)), 7);
    EXPECT_EQ(count("sharedassets0.assets", ClassID(Texture2D)), 8);
    EXPECT_EQ(count("sharedassets0.assets", ClassID(AudioClip)), 4);
    EXPECT_EQ(count("sharedassets0.assets", ClassID(TextAsset)), 1);
    // Three prefab roots, two discs below them and the atlas make 6.
    EXPECT_EQ(count("sharedassets0.assets", ClassID(GameObject)), 6);
    EXPECT_EQ(count("sharedassets0.assets", ClassID(BoxCollider)), 3);
    SetCurrentDirectory("");
}

TEST(BundleWriter, ATextAssetKeepsEveryByteOfItsFileUnderTheFilesName)
{
    TemporaryFolder sources;
    // The explicit length is needed because construction from a plain literal would stop at the
    // zero after <maze>. The 16 bytes are 6 + 1 + 1 + 7 = 15 written characters and the literal's
    // own closing zero, so the data has a zero both inside and at its end.
    const std::string bytes("<maze>\0\xFF</maze>", 16);
    sources.Write("Levels/Maze.xml", bytes);
    TemporaryFolder folder;
    // A file name no other test writes: the persistent manager keeps the files it has read.
    BundleDescription description = Parse("file level7\n textasset Levels/Maze.xml\n");
    // Paths in the description are relative to this folder, which is separate from the one written
    // to.
    description.sourceFolder = sources.Path().c_str();
    ASSERT_TRUE(WriteBundle(description, folder.Path()));
    SetCurrentDirectory(folder.Path());
    std::string name;
    std::string stored;
    int textAssets = 0;
    // The file may hold objects of other classes, so the loop filters by class and does not assume
    // a local ID.
    for (const auto& [pathID, classID] : FileObjects("level7"))
    {
        if (classID != ClassID(TextAsset))
            continue;
        // Counted before the read, so a stored asset that fails to load still counts and then
        // shows as a wrong name and content.
        ++textAssets;
        // ReadObject takes an instance ID, so the file name and local ID are turned into one
        // first.
        const int instanceID = GetPersistentManager()->GetInstanceIDFromPathAndFileID("level7", pathID);
        if (const TextAsset* asset = dynamic_cast<TextAsset*>(GetPersistentManager()->ReadObject(instanceID)))
        {
            name = asset->GetName();
            // Copies by pointer and length, because reading the script as a C string would cut it
            // at the first zero.
            stored.assign(asset->GetScript().data(), asset->GetScript().size());
        }
    }
    SetCurrentDirectory("");
    EXPECT_EQ(textAssets, 1);
    // The stored name drops both the folder and the extension of Levels/Maze.xml.
    EXPECT_EQ(name, "Maze");
    EXPECT_EQ(stored, bytes);

    LogCapture capture;
    // The text itself parses. The missing source is noticed when the file is written, and the
    // message quotes the path as the description spells it.
    EXPECT_FALSE(WriteBundle(Parse("file level8\n textasset Levels/Missing.xml\n"), folder.Path()));
    EXPECT_TRUE(capture.Contains("the text file 'Levels/Missing.xml' cannot be read")) << capture.Text();
}

TEST(BundleWriter, ABundleBlockWritesItsMembersIntoOneUncompressedBundle)
{
    TemporaryFolder sources;
    sources.Write("Notes/Readme.txt", "hello");
    TemporaryFolder folder;
    // The bundle line gives the output path, the raw storage and the main asset's name, and the
    // file line after it becomes a member of that bundle. The asset is named Readme after its
    // source file, which is what the main asset refers to.
    BundleDescription description = Parse("bundle Raw/Notes.bundle raw Readme\nfile CAB-notes\n textasset Notes/Readme.txt\n");
    description.sourceFolder = sources.Path().c_str();
    ASSERT_TRUE(WriteBundle(description, folder.Path()));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "CAB-notes")) << "a member is written into its bundle only";

    const std::string path = (std::filesystem::path(folder.Path()) / "Raw" / "Notes.bundle").string();
    AssetBundle* bundle = LoadAssetBundleFromFile(path.c_str());
    ASSERT_NE(bundle, nullptr);
    // The member is found by its own name once the bundle is loaded, although no file of that name
    // exists on disk and this test sets no current directory.
    EXPECT_EQ(bundle->GetInstanceID(), GetPersistentManager()->GetInstanceIDFromPathAndFileID("CAB-notes", 1))
        << "the bundle object is local ID 1 of the first member";
    // Fatal, because the next line dereferences the first entry and an empty container has none.
    ASSERT_EQ(bundle->m_Container.size(), 1u);
    const auto& [key, entry] = *bundle->m_Container.begin();
    // The key is the lower-case form of the asset name Readme.
    EXPECT_EQ(key, "readme");
    // Index and size describe a run of preload entries: starting at 0 and 1 long, it covers a
    // single object.
    EXPECT_EQ(entry.preloadIndex, 0);
    EXPECT_EQ(entry.preloadSize, 1) << "the asset itself";
    // The main asset and the container entry must refer to the same object, not to two copies.
    EXPECT_EQ(bundle->m_MainAsset.asset.GetInstanceID(), entry.asset.GetInstanceID());
    // Checked before the element access below, which needs at least one entry.
    ASSERT_EQ(bundle->m_ClassCompatibility.size(), 1u);
    EXPECT_EQ(bundle->m_ClassCompatibility[0].first, ClassID(TextAsset));
    EXPECT_EQ(bundle->m_RuntimeCompatibility, 1u);
    // The static cast turns the entry's reference into an object pointer, and the dynamic cast
    // then gives null if it is no text asset.
    const TextAsset* asset = dynamic_cast<TextAsset*>(static_cast<Object*>(entry.asset));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(std::string(asset->GetScript().data(), asset->GetScript().size()), "hello");
    // Comes last, after the final use of entry and asset, which belong to the bundle.
    UnloadAssetBundle(*bundle, true);

    LogCapture capture;
    // The name is reported in lower case, as container keys are: Missing in the description
    // becomes 'missing' in the message.
    EXPECT_FALSE(WriteBundle(Parse("bundle Raw/Other.bundle raw Missing\nfile CAB-other\n"), folder.Path()));
    EXPECT_TRUE(capture.Contains("the main asset 'missing' is no root game object or asset of the bundle's members")) << capture.Text();
}

TEST(BundleWriter, WhatCannotBeBuiltIsRefused)
{
    // Each row pairs a description with the message its writing must log. Class names, field
    // names, value types and references are checked by the writer and not by the parser, so a row
    // whose text did not parse would fail for the wrong reason.
    const struct
    {
        const char* text;
        // Searched for as a part of the log, so it may be shortened. The m_Weight row spells out
        // the whole list of fields, while the m_SleepVelocity row stops before it.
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
        {"file level0\n gameobject Ball\n component Rigidbody\n value m_Weight 2\n",
         "Rigidbody has no field 'm_Weight' (it serializes m_Mass, m_Drag, m_AngularDrag, m_UseGravity, m_IsKinematic, "
         "m_Interpolate, m_Constraints, m_CollisionDetection)"},
        {"file level0\n gameobject Ball\n component Rigidbody\n value m_SleepVelocity 0.2\n",
         "Rigidbody has no field 'm_SleepVelocity'"},
        {"file mainData\n manager PhysicsManager\n setting m_SolverIterationCount many\n",
         "'many' does not fit the field 'm_SolverIterationCount' of PhysicsManager"},
        {"file level0\n gameobject Ball\n component SphereCollider\n value m_Center 0 1\n",
         "the field 'm_Center' of SphereCollider takes 3 numbers"},
        {"file level0\n gameobject Ball\n component SphereCollider\n value m_Radius big\n",
         "'big' does not fit the field 'm_Radius' of SphereCollider"},
        {"file level0\n gameobject Ball\n component MeshRenderer\n value m_Materials 1\n",
         "'1' names no Material for the field 'm_Materials' of MeshRenderer"},
        {"file level0\n gameobject Ball\n component SphereCollider\n value m_Material 1\n",
         "'1' names no PhysicMaterial for the field 'm_Material' of SphereCollider"},
        {"file level0\n gameobject Ball\n component Rigidbody\n value m_UseGravity 2\n",
         "'2' does not fit the field 'm_UseGravity' of Rigidbody"},
    };
    for (const auto& c : cases)
    {
        // A new folder and capture for each row, so neither a file nor a message left by an
        // earlier row can make a later one pass.
        TemporaryFolder folder;
        LogCapture capture;
        EXPECT_FALSE(WriteBundle(Parse(c.text), folder.Path())) << c.text;
        EXPECT_TRUE(capture.Contains(c.error)) << capture.Text();
    }
}
}
