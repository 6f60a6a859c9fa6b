#pragma once

#include <map>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// A resource path as the container stores it: a string followed by alignment to 4 bytes.
// Ordered as plain bytes.
struct ResourcePath
{
    EngineString path;

    friend bool operator<(const ResourcePath& a, const ResourcePath& b) { return a.path < b.path; }
};

template<>
struct SerializeTraits<ResourcePath>
{
    static const char* GetTypeString() { return "string"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSize = 4;

    template<class TransferFunction>
    static void Transfer(ResourcePath& data, TransferFunction& transfer)
    {
        transfer.TransferString(data.path);
        transfer.Align();
    }
};

// One asset of the resources container and the assets that must be in memory with it.
struct ResourceManager_Dependency
{
    PPtr<Object> m_Object;
    std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemResource>> m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The build's table of assets that scripts load by path (class 147, manager-context slot 12), and
// the dependency records of those assets. Loaded from "mainData"; unchanged afterwards. Main
// thread only. The unused-asset collection marks it live without following its references.
class ResourceManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(ResourceManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Keys in plain byte order; equal keys keep their insertion order.
    typedef std::multimap<ResourcePath, PPtr<Object>, std::less<ResourcePath>,
                          stl_allocator<std::pair<const ResourcePath, PPtr<Object>>, kMemResource>>
        Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;
    typedef std::vector<ResourceManager_Dependency, stl_allocator<ResourceManager_Dependency, kMemResource>> Dependencies;

    ResourceManager(MemLabelId label, ObjectCreationMode mode);

    // The entries stored under the path lowered (ASCII A-Z only); nothing else is done to it.
    Range GetPathRange(const EngineString& path) const;
    Range GetAllEntries() const { return {m_Container.begin(), m_Container.end()}; }
    // Loads what the asset depends on, directly or indirectly: each record's dependencies in
    // stored order, depth first; a repeated ID ends that branch. The asset itself is not loaded.
    void PreloadDependencies(int instanceID);

    bool ExcludeFromReferenceScan() const override { return true; }

    // Filled from code by tests and tools; reading replaces both.
    Container& GetContainer() { return m_Container; }
    Dependencies& GetDependentAssets() { return m_DependentAssets; }

private:
    Dependencies m_DependentAssets;
    Container m_Container;
};

ResourceManager& GetResourceManager();
void RegisterResourceManagerClass();
