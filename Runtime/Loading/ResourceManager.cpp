/*
 * Finds assets by path in a multimap and loads their recorded dependencies by a recursive walk
 * over records sorted by instance ID. Transfer sorts the records after reading, and the binary
 * search in VisitDependencies relies on that order. Records filled in through GetDependentAssets
 * must therefore be sorted already.
 */
#include "Runtime/Loading/ResourceManager.h"

#include <algorithm>
#include <set>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Word.h"

namespace
{
typedef std::set<int, std::less<int>, stl_allocator<int, kMemTempAlloc>> VisitedSet;

bool ByObjectID(const ResourceManager_Dependency& a, const ResourceManager_Dependency& b)
{
    return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
}

void VisitDependencies(const ResourceManager::Dependencies& records, int instanceID, VisitedSet& visited)
{
    // Ends cycles: if A needs B and B needs A, the second visit to A returns here.
    if (visited.count(instanceID) != 0)
        return;
    ResourceManager_Dependency key;
    key.m_Object.SetInstanceID(instanceID);
    const auto record = std::lower_bound(records.begin(), records.end(), key, &ByObjectID);
    // The search gives the first record not below the ID, so with records 10 and 20 a search for
    // 15 lands on 20 and must be rejected.
    if (record == records.end() || record->m_Object.GetInstanceID() != instanceID)
        return;
    visited.insert(instanceID);
    for (const PPtr<Object>& dependency : record->m_Dependencies)
    {
        // The dereference is what loads the asset; its result is not needed.
        static_cast<void>(dependency.operator->());
        VisitDependencies(records, dependency.GetInstanceID(), visited);
    }
}
}

template<class TransferFunction>
void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

ResourceManager::ResourceManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

template<class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // Instance IDs are assigned at run time, so the stored order need not match theirs.
    if constexpr (TransferFunction::IsReading())
    {
        if (!m_DependentAssets.empty())
            std::sort(m_DependentAssets.begin(), m_DependentAssets.end(), &ByObjectID);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

ResourceManager::Range ResourceManager::GetPathRange(const EngineString& path) const
{
    // Only the query is lowered, so "UI/Icon" finds the key "ui/icon", while a key stored with
    // capitals is not found. Without a match the two iterators are equal.
    return m_Container.equal_range(ResourcePath{ToLower(path)});
}

void ResourceManager::PreloadDependencies(int instanceID)
{
    VisitedSet visited;
    VisitDependencies(m_DependentAssets, instanceID, visited);
}

ResourceManager& GetResourceManager()
{
    // The manager must already be in its context slot, as the pointer is dereferenced directly.
    return *static_cast<ResourceManager*>(GetManagerFromContext(kResourceManagerSlot));
}

void RegisterResourceManagerClass()
{
    RegisterClassImplementation<ResourceManager>();
}
