#pragma once

#include <gtest/gtest.h>

#include "LoadingTestObjects.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"

// A fresh global persistent manager for each test, with a temporary folder as the current
// directory; every test object is deleted before the manager goes.
class PersistentManagerTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterLoadingTestClasses(); }

    void SetUp() override
    {
        CreatePathNamePersistentManager();
        SetCurrentDirectory(m_Folder.Path());
    }

    void TearDown() override
    {
        DeleteAllLoadTestObjects();
        CleanupPersistentManager();
    }

    PersistentManager& Manager() { return *GetPersistentManager(); }

    // The index of a path, created when new.
    int IndexOf(const char* path) { return Manager().InsertPathNameInternal(path, true); }

    SerializedFile* OpenFile(const char* path)
    {
        Manager().Lock();
        SerializedFile* file = Manager().GetSerializedFile(path);
        Manager().Unlock();
        return file;
    }

    LoadTestObject* Load(const char* path, int pathID)
    {
        return dynamic_cast<LoadTestObject*>(PPtrToObject(Manager().GetInstanceIDFromPathAndFileID(path, pathID)));
    }

    TemporaryFolder m_Folder;
};
