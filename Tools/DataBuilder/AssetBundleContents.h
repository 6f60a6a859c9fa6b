#pragma once

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AssetBundle;
class Object;

// Gathers the instance IDs a transfer's references name, each once, in the order first named.
class ReferenceCollector : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags) override
    {
        if (instanceID != 0 && m_Seen.insert(instanceID).second)
            m_Found.push_back(instanceID);
        return instanceID;
    }

    const dynamic_array<int32_t>& Found() const { return m_Found; }

private:
    std::unordered_set<int32_t> m_Seen;
    dynamic_array<int32_t> m_Found{kMemTempAlloc};
};

// One member file of a bundle as its contents see it: every object written into it, and the
// assets scripts load by name (root game objects and assets), each with its name.
struct AssetBundleMemberObjects
{
    dynamic_array<Object*> objects{kMemTempAlloc};
    std::vector<std::pair<EngineString, Object*>> namedAssets;
};

// Fills the bundle: per named asset a container entry under its name in lower case whose slice of
// the preload table holds the asset and every object it reaches inside the members; the main
// asset (the entry of that name; none for an empty name or one no entry has); the scripts of the
// members with their serialization hashes; the classes of the members' objects with the hash of
// their type trees. False, with the fault, for a main asset the members do not hold.
bool FillAssetBundleContents(AssetBundle& bundle, const std::vector<AssetBundleMemberObjects>& members,
                             std::string_view mainAsset, EngineString& fault);

// The serialization hash of an object's class: the CRC-32 of its type tree's names, types, sizes
// and versions in depth-first order.
uint32_t ComputeClassSerializationHash(Object& object);
