#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFile.h"
#include "Tools/DataBuilder/BundleWriter.h"

// Bundles written from a description into a folder of their own and read back through the
// persistent manager; the objects read are destroyed after the test, last read first. Each test
// uses file names no other test of its program writes: the manager keeps the files it has read.
class BundleRoundTripTest : public testing::Test
{
protected:
    void TearDown() override
    {
        GetPreloadManager().CompleteAllOperations();
        for (auto object = m_Read.rbegin(); object != m_Read.rend(); ++object)
            DestroyAndDeleteObject(*object);
        SetCurrentDirectory("");
    }

    // Parses and writes the description; the current directory is the folder afterwards.
    bool Write(const std::string& text)
    {
        BundleDescription description;
        EngineString error;
        EXPECT_TRUE(ParseBundleDescription(text, description, error)) << error.c_str();
        description.sourceFolder = m_Folder.Path().c_str();
        const bool written = WriteBundle(description, m_Folder.Path());
        SetCurrentDirectory(m_Folder.Path());
        return written;
    }

    // The file's objects of the class, in path-ID order.
    template<class T>
    std::vector<T*> ReadObjects(const char* file)
    {
        std::vector<T*> objects;
        PersistentManager& manager = *GetPersistentManager();
        dynamic_array<int> pathIDs(kMemTempAlloc);
        manager.Lock();
        if (SerializedFile* serialized = manager.GetSerializedFile(file))
            serialized->GetAllFileIDs(pathIDs);
        manager.Unlock();
        for (const int pathID : pathIDs)
        {
            if (T* object = dynamic_cast<T*>(PPtrToObject(manager.GetInstanceIDFromPathAndFileID(file, pathID))))
            {
                objects.push_back(object);
                m_Read.push_back(object);
            }
        }
        return objects;
    }

    TemporaryFolder m_Folder;
    std::vector<Object*> m_Read;
};
