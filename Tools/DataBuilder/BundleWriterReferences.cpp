/*
 * Resolves names to objects across all files of the build, and tells the writer about objects that
 * this file points to but does not hold. A reference is a bare name or "file/name"; Target splits
 * it, and ObjectNamed searches game objects, components, assets and built-in resources in that
 * order. Objects outside the file are declared to the writer by instance ID, and m_Declared keeps
 * one from being declared twice.
 */
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Tools/DataBuilder/AssetBundleContents.h"
#include "Tools/DataBuilder/BundleFileBuilder.h"

namespace BundleWriting
{
// Walks the object pointers of each object in this file and collects the instance IDs they hold.
// It must run after all references are set and after the other files have given their objects path
// IDs, or a pointer would find no owner.
void BundleFileBuilder::DeclareExternalObjects()
{
    ReferenceCollector collector;
    for (Object* object : m_Objects)
    {
        RemapPPtrTransfer transfer(kTransferSerializedFile, false);
        transfer.SetGenerateIDFunctor(&collector);
        object->TransferRemapPPtr(transfer);
    }
    for (const int32_t instanceID : collector.Found())
    {
        if (m_PathIDs.count(instanceID) != 0 || m_Declared.count(instanceID) != 0)
            continue;
        for (const auto& file : m_Files)
        {
            const int32_t pathID = file->PathIDOf(instanceID);
            if (file.get() == this || pathID == 0)
                continue;
            m_Writer.AddExternalObject(instanceID, ExternalFileID(file->Name().c_str()), pathID);
            m_Declared.insert(instanceID);
            break;
        }
    }
}

// Zero means the object is not in this file, so no stored object may have path ID 0.
int32_t BundleFileBuilder::PathIDOf(int32_t instanceID) const
{
    const auto found = m_PathIDs.find(instanceID);
    return found != m_PathIDs.end() ? found->second : 0;
}

Tamso::GameObject* BundleFileBuilder::GameObjectNamed(std::string_view name) const
{
    for (Tamso::GameObject* gameObject : m_GameObjects)
    {
        if (name == gameObject->GetName())
            return gameObject;
    }
    return nullptr;
}

// Returns all matches, since assets of different classes may share a name; the caller picks by
// class.
std::vector<Object*> BundleFileBuilder::AssetsNamed(std::string_view name) const
{
    std::vector<Object*> assets;
    for (const NamedAsset& asset : m_Assets)
    {
        if (name == asset.name)
            assets.push_back(asset.object);
    }
    return assets;
}

// Each path name is registered with the writer once, and later calls reuse its file ID.
int32_t BundleFileBuilder::ExternalFileID(const char* pathName)
{
    for (const auto& [name, fileID] : m_ExternalFiles)
    {
        if (name == pathName)
            return fileID;
    }
    FileIdentifier file;
    file.pathName = pathName;
    const int32_t fileID = m_Writer.AddExternalReference(file);
    m_ExternalFiles.emplace_back(EngineString(pathName), fileID);
    return fileID;
}

// For "level1/Door" this gives the file level1 and the name "Door". If no file is called by the
// part before the first slash, the whole text is a name in this file, so a shader name such as
// "Custom/Glow" still works.
std::pair<const BundleFileBuilder*, std::string_view> BundleFileBuilder::Target(std::string_view reference) const
{
    const size_t slash = reference.find('/');
    if (slash != std::string_view::npos)
    {
        for (const auto& file : m_Files)
        {
            if (reference.substr(0, slash) == file->Name().c_str())
                return {file.get(), reference.substr(slash + 1)};
        }
    }
    return {this, reference};
}

Object* BundleFileBuilder::ObjectNamed(std::string_view reference, int classID)
{
    const auto [file, name] = Target(reference);
    if (Tamso::GameObject* gameObject = file->GameObjectNamed(name))
    {
        // A request for a GameObject or one of its base classes gets the game object itself;
        // otherwise its components are tried.
        if (Object::IsDerivedFromClassID(ClassID(GameObject), classID))
            return gameObject;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Object* component = gameObject->GetComponentPtrAtIndex(i);
            if (Object::IsDerivedFromClassID(component->GetClassID(), classID))
                return component;
        }
    }
    for (Object* asset : file->AssetsNamed(name))
    {
        if (Object::IsDerivedFromClassID(asset->GetClassID(), classID))
            return asset;
    }
    // Built-in resources are a last resort for references that resolve to this file. A reference
    // that names another file ends in null instead.
    return file == this ? BuiltinResource(name, classID) : nullptr;
}

ObjectReferenceLookup BundleFileBuilder::ComponentLookup()
{
    return [this](std::string_view reference, int classID) { return ObjectNamed(reference, classID); };
}

Object* BundleFileBuilder::BuiltinResource(std::string_view name, int classID)
{
    BuiltinResourceManager table;
    RegisterBuiltinResources(table);
    for (const BuiltinResourceManager::Resource& resource : table.GetResources())
    {
        if (name != resource.name || !Object::IsDerivedFromClassID(resource.classID, classID))
            continue;
        for (const auto& [localID, standIn] : m_BuiltinStandIns)
        {
            if (localID == resource.localID)
                return standIn;
        }
        Object* standIn = Object::Produce(resource.classID, 0, kBundleObjectLabel, kCreateObjectDefault);
        if (standIn == nullptr)
            return nullptr;
        standIn->Reset();
        m_Writer.AddExternalObject(standIn->GetInstanceID(), ExternalFileID(BuiltinResourceManager::kResourceFile),
                                   resource.localID);
        m_Declared.insert(standIn->GetInstanceID());
        m_BuiltinStandIns.emplace_back(resource.localID, standIn);
        return standIn;
    }
    return nullptr;
}
}
