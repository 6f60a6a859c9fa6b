#pragma once

#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// The first object (local ID 1) of a level's shared-assets file: the assets a level load reads
// before the level's own objects. Its list keeps nothing alive for the unused-asset collection.
class PreloadData : public NamedObject
{
    TAMSO_OBJECT_CLASS(PreloadData, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemSerialization>> AssetList;

    PreloadData(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    bool ExcludeFromReferenceScan() const override { return true; }

    AssetList m_Assets;
};

// Supplies the class to the engine's class list.
void RegisterPreloadDataClass();
