/*
 * Builds scene objects and level files for the loading tests and sets up the managers they run
 * against. LevelFileBuilder collects live objects, writes them as one serialized file and destroys
 * them, so that a later load has to bring them back from disk. LevelFixture points the current
 * directory at a temporary folder, fills the build settings and resets the level state before a
 * test, then takes everything down afterwards. LoadAndWait and the name helpers let a test run a
 * load and compare the scene that results.
 */
#include "LevelFixture.h"

#include <algorithm>

#include "LoadingTestClasses.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"

Tamso::GameObject& CreateSceneGameObject(const char* name, Tamso::GameObject* parent)
{
    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    gameObject.SetName(name);
    Transform& transform = *static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
    transform.Reset();
    gameObject.AppendComponent(&transform);
    if (parent != nullptr)
        transform.SetParent(parent->GetTransform());
    // Activation comes last, when the transform and the parent are already in place.
    gameObject.Activate();
    return gameObject;
}

bool StepPreloadingUntilWaitingForActivation()
{
    PreloadManager& manager = GetPreloadManager();
    // The frame limit turns a load that never reaches the waiting point into a false result
    // instead of a hang; the sleep gives the loading thread time to advance between steps.
    for (int frame = 0; frame < 100000 && !manager.IsWaitingForSceneActivation(); ++frame)
    {
        manager.UpdatePreloading();
        Thread::Sleep(0.001);
    }
    return manager.IsWaitingForSceneActivation();
}

Tamso::GameObject& LevelFileBuilder::AddGameObject(const char* name, Tamso::GameObject* parent)
{
    Tamso::GameObject& gameObject = CreateSceneGameObject(name, parent);
    m_Objects.push_back(&gameObject);
    // The transform is recorded right after its object, so one call uses two path IDs: a first
    // object gets 1 and its transform 2, and a component added next gets 3.
    m_Objects.push_back(gameObject.GetTransform());
    return gameObject;
}

Object* LevelFileBuilder::Produce(int classID)
{
    Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    m_Objects.push_back(object);
    return object;
}

bool LevelFileBuilder::Write(const std::string& path)
{
    SerializedFileWriter writer;
    for (size_t i = 0; i < m_Objects.size(); ++i)
        writer.AddObject(*m_Objects[i], static_cast<int>(i) + 1);
    const bool written = writer.WriteToFile(path.c_str());
    // Instance IDs are gathered before anything is destroyed, because destroying a root also frees
    // its transform and children and leaves their entries in m_Objects dangling.
    std::vector<int> instanceIDs;
    for (Object* object : m_Objects)
        instanceIDs.push_back(object->GetInstanceID());
    // Roots take their hierarchies with them; each ID is looked up again.
    for (const int instanceID : instanceIDs)
        DestroyObjectWithChecks(Object::IDToPointer(instanceID));
    // Objects are destroyed and forgotten even when writing failed, so references handed out by
    // the builder end with Write.
    m_Objects.clear();
    return written;
}

void LevelFixture::SetUp()
{
    CreatePathNamePersistentManager();
    // Levels resolve to relative names such as "level0", which now refer to the folder that PathOf
    // writes to.
    SetCurrentDirectory(m_Folder.Path());
    m_BuildSettings = static_cast<BuildSettings*>(Object::Produce(ClassID(BuildSettings), 0, kMemBaseObject, kCreateObjectDefault));
    // The position in this list is the build index that the tests expect, so reordering it changes
    // their file names and numbers.
    for (const char* scene : {"Assets/Start.tamso", "Assets/Forest.tamso", "Assets/Cave.tamso", "Assets/Lake.tamso"})
        m_BuildSettings->levels.push_back(ScenePath{scene});
    m_BuildSettings->AwakeAfterLoad(kDefaultAwakeFromLoad);
    SetManagerPtrInContext(kBuildSettingsSlot, m_BuildSettings);
    // Made from code by a level switch otherwise, the script manager would start loading
    // assemblies without a scripting runtime.
    SetManagerPtrInContext(kMonoManagerSlot, Object::Produce(ClassID(MonoManager), 0, kMemBaseObject, kCreateObjectDefault));
    // Tests that leave the current level alone expect to read this 0 back.
    ResetLevelState(0);
    // The message list is shared by all tests of the process and would otherwise carry over
    // entries.
    TestLevelRenderer::ReceivedLevelMessages().clear();
}

void LevelFixture::TearDown()
{
    // The preload manager goes first, so no load is still running when the objects and the
    // persistent manager it uses are taken away.
    DestroyPreloadManager();
    UnloadAllObjects();
    CleanupPersistentManager();
    ResetLevelState(-1);
}

void LevelFixture::LoadAndWait(const char* name, int index, bool additive)
{
    PreloadLevelOperation* operation = LoadLevelAsync(name, index, additive, false);
    ASSERT_NE(operation, nullptr);
    GetPreloadManager().CompleteAllOperations();
    EXPECT_TRUE(operation->IsDone());
    // The caller owns a reference to the operation, which keeps its state readable after
    // completion until this release.
    operation->Release();
}

Tamso::GameObject* LevelFixture::FindGameObject(const char* name)
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(GameObject), &gameObjects, 0);
    for (Object* object : gameObjects)
    {
        if (std::string(object->GetName()) == name)
            return static_cast<Tamso::GameObject*>(object);
    }
    return nullptr;
}

std::vector<std::string> LevelFixture::GameObjectNames()
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(GameObject), &gameObjects, 1);
    std::vector<std::string> names;
    for (Object* object : gameObjects)
        names.emplace_back(object->GetName());
    // Sorting makes the result independent of the search order; duplicate names are kept.
    std::sort(names.begin(), names.end());
    return names;
}
