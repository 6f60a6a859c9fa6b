#include "Tools/DataBuilder/AssetBundleContents.h"

#include <unordered_map>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The asset and every object it reaches, depth first in the order first named, inside the set.
dynamic_array<int32_t> ReachedObjects(Object& asset, const std::unordered_set<int32_t>& inside)
{
    dynamic_array<int32_t> reached(kMemTempAlloc);
    std::unordered_set<int32_t> seen{asset.GetInstanceID()};
    dynamic_array<Object*> pending(kMemTempAlloc);
    pending.push_back(&asset);
    reached.push_back(asset.GetInstanceID());
    while (!pending.empty())
    {
        Object* const object = pending.back();
        pending.pop_back();
        ReferenceCollector collector;
        RemapPPtrTransfer transfer(kTransferSerializedFile, false);
        transfer.SetGenerateIDFunctor(&collector);
        object->TransferRemapPPtr(transfer);
        for (const int32_t instanceID : collector.Found())
        {
            if (!seen.insert(instanceID).second)
                continue;
            reached.push_back(instanceID);
            Object* const next = Object::IDToPointer(instanceID);
            if (next != nullptr && inside.count(instanceID) != 0)
                pending.push_back(next);
        }
    }
    return reached;
}

uint32_t HashTypeTree(const TypeTree& node, uint32_t crc)
{
    crc = CRC32Update(crc, node.m_Type.c_str(), node.m_Type.size() + 1);
    crc = CRC32Update(crc, node.m_Name.c_str(), node.m_Name.size() + 1);
    const int32_t values[] = {node.m_ByteSize, node.m_Version, node.m_IsArray};
    crc = CRC32Update(crc, values, sizeof(values));
    for (const TypeTree& child : node.m_Children)
        crc = HashTypeTree(child, crc);
    return crc;
}
}

uint32_t ComputeClassSerializationHash(Object& object)
{
    TypeTree tree;
    BuildObjectTypeTree(object, tree);
    return CRC32End(HashTypeTree(tree, CRC32Begin()));
}

bool FillAssetBundleContents(AssetBundle& bundle, const std::vector<AssetBundleMemberObjects>& members,
                             std::string_view mainAsset, EngineString& fault)
{
    std::unordered_set<int32_t> inside;
    for (const AssetBundleMemberObjects& member : members)
    {
        for (Object* object : member.objects)
            inside.insert(object->GetInstanceID());
    }
    bool mainFound = mainAsset.empty();
    const EngineString mainKey = ToLower(EngineString(mainAsset.data(), mainAsset.size()));
    std::unordered_map<int, uint32_t> classes;
    for (const AssetBundleMemberObjects& member : members)
    {
        for (const auto& [name, asset] : member.namedAssets)
        {
            AssetInfo info;
            info.preloadIndex = static_cast<int32_t>(bundle.m_PreloadTable.size());
            for (const int32_t instanceID : ReachedObjects(*asset, inside))
                bundle.m_PreloadTable.push_back(PPtr<Object>(instanceID));
            info.preloadSize = static_cast<int32_t>(bundle.m_PreloadTable.size()) - info.preloadIndex;
            info.asset = PPtr<Object>(asset);
            const EngineString key = ToLower(name);
            if (!mainFound && key == mainKey)
            {
                bundle.m_MainAsset = info;
                mainFound = true;
            }
            bundle.m_Container.emplace(key, info);
        }
        for (Object* object : member.objects)
        {
            if (object == &bundle)
                continue;
            if (object->GetClassID() == ClassID(MonoScript))
            {
                const MonoScript& script = static_cast<const MonoScript&>(*object);
                bundle.m_ScriptCompatibility.push_back(AssetBundleScriptInfo{script.GetScriptClassName(), script.GetNameSpace(),
                                                                              script.GetAssemblyName(), script.GetPropertiesHash()});
            }
            if (classes.count(object->GetClassID()) == 0)
            {
                classes.emplace(object->GetClassID(), ComputeClassSerializationHash(*object));
                bundle.m_ClassCompatibility.emplace_back(object->GetClassID(), classes[object->GetClassID()]);
            }
        }
    }
    if (!mainFound)
    {
        fault = FormatString("the main asset '%s' is no root game object or asset of the bundle's members",
                             mainKey.c_str());
        return false;
    }
    return true;
}
