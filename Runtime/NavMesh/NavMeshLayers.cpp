// The navigation layers: names, default costs and their serialized form.
#include "Runtime/NavMesh/NavMeshLayers.h"

#include <cstdio>
#include <cstring>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Added to a layer's name or cost when the matching editType bit is clear.
constexpr TransferMetaFlags kNotEditable = 0x10;
constexpr TransferMetaFlags kEditTypeFlags = 0x11;

// "Built-in Layer 0" to "Built-in Layer 2", then "User Layer 0" to "User Layer 28".
struct LayerFieldNames
{
    LayerFieldNames()
    {
        for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        {
            if (i < NavMeshLayers::kBuiltinLayerCount)
                std::snprintf(names[i], sizeof(names[i]), "Built-in Layer %d", i);
            else
                std::snprintf(names[i], sizeof(names[i]), "User Layer %d", i - NavMeshLayers::kBuiltinLayerCount);
        }
    }
    // The longest name, "Built-in Layer 0", takes 17 bytes with its terminator, so 24 are enough.
    char names[NavMeshLayers::kLayerCount][24];
};

// The table is built on the first call and lives as long as the process, so callers may keep the
// pointer. The layer is not range-checked here and must be 0 to 31.
const char* LayerFieldName(int layer)
{
    static const LayerFieldNames s_Names;
    return s_Names.names[layer];
}
}

template<class TransferFunction>
void NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    // With editType 2, for instance, the name carries kNotEditable and the cost does not.
    transfer.Transfer(name, "name", (editType & 1) == 0 ? kNotEditable : kNoTransferFlags);
    // The name's length varies, so alignment is restored before the cost.
    transfer.Align();
    transfer.Transfer(cost, "cost", (editType & 2) == 0 ? kNotEditable : kNoTransferFlags);
    transfer.Transfer(editType, "editType", kEditTypeFlags);
}

NavMeshLayers::NavMeshLayers(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
}

template<class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Every layer is a separate named field rather than an array element, which makes the
    // generated names part of the serialized form.
    for (int i = 0; i < kLayerCount; ++i)
        transfer.Transfer(m_Layers[i], LayerFieldName(i));
}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

void NavMeshLayers::Reset()
{
    Super::Reset();
    // Clearing all layers first means only the built-in ones need values below; layers 3 to 31
    // stay unnamed, with cost 1 and both fields editable.
    for (NavMeshLayerData& layer : m_Layers)
        layer = NavMeshLayerData();
    m_Layers[0].name = "Default";
    m_Layers[0].editType = 2;
    m_Layers[1].name = "Not Walkable";
    m_Layers[1].editType = 0;
    m_Layers[2].name = "Jump";
    m_Layers[2].cost = 2.0f;
    m_Layers[2].editType = 2;
}

bool NavMeshLayers::CheckLayerIndex(int layer)
{
    // The unsigned cast folds both limits into one comparison: -1 becomes a huge value and fails
    // like 32 does.
    if (static_cast<unsigned>(layer) < static_cast<unsigned>(kLayerCount))
        return true;
    ErrorString("Index out of bounds");
    return false;
}

void NavMeshLayers::SetLayerCost(int layer, float cost)
{
    if (!CheckLayerIndex(layer))
        return;
    // The stored cost is the lasting one; the manager only passes it on to a crowd that exists at
    // this moment.
    m_Layers[layer].cost = cost;
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->SetAreaCostForAllAgents(layer, cost);
}

float NavMeshLayers::GetLayerCost(int layer) const
{
    return CheckLayerIndex(layer) ? m_Layers[layer].cost : 0.0f;
}

// The name must not be null, as strcmp reads it directly.
int NavMeshLayers::GetNavMeshLayerFromName(const char* name) const
{
    for (int i = 0; i < kLayerCount; ++i)
        if (std::strcmp(m_Layers[i].name.c_str(), name) == 0)
            return i;
    return -1;
}

NavMeshLayers* GetNavMeshLayersPtr()
{
    return static_cast<NavMeshLayers*>(GetManagerPtrFromContext(kNavMeshLayersSlot));
}

// A reference cannot express a missing manager, so code that may run before layers are loaded
// needs GetNavMeshLayersPtr.
NavMeshLayers& GetNavMeshLayers()
{
    return *static_cast<NavMeshLayers*>(GetManagerFromContext(kNavMeshLayersSlot));
}
