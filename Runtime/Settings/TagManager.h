#pragma once

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/EngineString.h"

// One sorting layer of renderers; userID 0 is the "Default" layer.
struct SortingLayerEntry
{
    EngineString name;
    unsigned userID = 0;
    unsigned uniqueID = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
    }
};

// The global manager of the project's tags, layers and sorting layers (class 78, manager-context
// slot 2). Reading it fills the process-wide tag and layer tables on top of the built-ins.
class TagManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(TagManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    TagManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    bool ExcludeFromReferenceScan() const override { return true; }

    // The single "Default" layer.
    void ResetSortingLayers();

    // Sorting-layer indices count from the "Default" layer: negative ones draw before it.
    EngineString GetSortingLayerName(int index) const;
    unsigned GetSortingLayerUserID(int index) const;
    int GetSortingLayerIndexFromUserID(unsigned userID) const;
    int GetSortingLayerIndexFromName(const EngineString& name) const;

    const std::vector<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

private:
    template<class TransferFunction>
    void TransferTags(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferLayers(TransferFunction& transfer);
    void UpdateDefaultSortingLayer();
    const SortingLayerEntry* SortingLayerAt(int index) const;

    std::vector<SortingLayerEntry> m_SortingLayers;
    int m_DefaultSortingLayerIndex = 0;
};

TagManager* GetTagManagerPtr();
void RegisterTagManagerClass();

// The sorting layers of the tag manager in its slot; without one, 0 or an empty name.
EngineString GetSortingLayerName(int index);
unsigned GetSortingLayerUserID(int index);
int GetSortingLayerIndexFromUserID(unsigned userID);
int GetSortingLayerIndexFromName(const EngineString& name);
