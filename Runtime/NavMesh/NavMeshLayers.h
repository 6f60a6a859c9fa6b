#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/EngineString.h"

// One navigation layer: its name, the default cost of crossing its polygons per unit of
// distance, and which of the two may be edited (bit 0 the name, bit 1 the cost).
struct NavMeshLayerData
{
    EngineString name;
    float cost = 1.0f;
    int32_t editType = 3;

    static const char* GetTypeString() { return "NavMeshLayerData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The global manager (manager-context slot 15) naming the 32 navigation layers and holding
// their default costs.
class NavMeshLayers : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(NavMeshLayers, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr int kLayerCount = 32;
    static constexpr int kBuiltinLayerCount = 3;

    NavMeshLayers(MemLabelId label, ObjectCreationMode mode);

    // Whether the layer is one of 0 to 31; logs "Index out of bounds" when not.
    static bool CheckLayerIndex(int layer);

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode) override {}
    void CheckConsistency() override {}

    // Layers 0 to 31; any other logs "Index out of bounds" and changes nothing. A new cost also
    // reaches every crowd agent.
    void SetLayerCost(int layer, float cost);
    // 0 with "Index out of bounds" logged outside 0 to 31.
    float GetLayerCost(int layer) const;
    // The first layer whose name equals the argument exactly; -1 when none.
    int GetNavMeshLayerFromName(const char* name) const;
    const NavMeshLayerData& GetLayer(int layer) const { return m_Layers[layer]; }

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

// Null while no layers are loaded.
NavMeshLayers* GetNavMeshLayersPtr();
NavMeshLayers& GetNavMeshLayers();
