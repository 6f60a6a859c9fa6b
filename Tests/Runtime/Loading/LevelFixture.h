#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Settings/BuildSettings.h"

class Transform;

// An active game object with a transform, under the parent's transform when one is given.
Tamso::GameObject& CreateSceneGameObject(const char* name, Tamso::GameObject* parent = nullptr);

// Runs preload steps as frames do until the loading thread waits for an operation's scene
// activation; false when it never does.
bool StepPreloadingUntilWaitingForActivation();

// The objects of one level file, built in memory and written with path IDs from 1 in the order
// they were added; written objects are destroyed again.
class LevelFileBuilder
{
public:
    // As CreateSceneGameObject.
    Tamso::GameObject& AddGameObject(const char* name, Tamso::GameObject* parent = nullptr);
    template<class T>
    T& AddComponent(Tamso::GameObject& gameObject)
    {
        T& component = *static_cast<T*>(Produce(T::kClassID));
        gameObject.AppendComponent(&component);
        return component;
    }
    // A manager or an asset.
    Object& AddObject(int classID) { return *Produce(classID); }
    bool Write(const std::string& path);

private:
    Object* Produce(int classID);

    std::vector<Object*> m_Objects;
};

// A fresh persistent manager over a temporary data folder, build settings with the levels
// "Start", "Forest", "Cave", "Lake" (files mainData, level0, level1, level2), a script manager
// and an empty level state per test; everything loaded is unloaded afterwards.
class LevelFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string PathOf(const char* file) const { return m_Folder.Path() + "/" + file; }
    // Loads through the preload manager and completes every queued operation.
    void LoadAndWait(const char* name, int index, bool additive);

    static Tamso::GameObject* FindGameObject(const char* name);
    static std::vector<std::string> GameObjectNames();

    TemporaryFolder m_Folder;
    BuildSettings* m_BuildSettings = nullptr;
};
