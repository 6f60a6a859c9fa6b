#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

// A manager made by its class factory and placed in its manager-context slot, deleted with the test.
template<class T>
class ManagerInSlot
{
public:
    explicit ManagerInSlot(int slot)
        : m_Manager(static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        SetManagerPtrInContext(slot, m_Manager);
    }
    ~ManagerInSlot() { DeleteObject(m_Manager); }
    ManagerInSlot(const ManagerInSlot&) = delete;
    ManagerInSlot& operator=(const ManagerInSlot&) = delete;

    T& operator*() const { return *m_Manager; }
    T* operator->() const { return m_Manager; }

private:
    T* m_Manager;
};

// A fresh Library folder for the standard user defaults, removed with the test.
class TemporaryLibraryFolder
{
public:
    TemporaryLibraryFolder();
    ~TemporaryLibraryFolder();
    TemporaryLibraryFolder(const TemporaryLibraryFolder&) = delete;
    TemporaryLibraryFolder& operator=(const TemporaryLibraryFolder&) = delete;

private:
    EngineString m_Folder;
};

// A controllable real-time clock for the time manager.
void SetFakeRealtime(double seconds);
void AdvanceFakeRealtime(double seconds);
void InstallFakeRealtime();
void UninstallFakeRealtime();
