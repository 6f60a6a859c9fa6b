#pragma once

#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Stands in for a listed game manager that is not built yet: a class of that ID with one stored
// value, recording its resets, awake calls and consistency checks.
template<int ID, class Base>
class StandInManager : public Base
{
public:
    static constexpr int kClassID = ID;
    StandInManager(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }

    void Reset() override { ++m_ResetCount; }
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override { m_AwakeModes.push_back(awakeMode); }
    void CheckConsistency() override { ++m_ConsistencyCheckCount; }
    void TransferWrite(StreamedBinaryWrite& transfer) override { transfer.Transfer(m_Value, "m_Value"); }
    void TransferRead(StreamedBinaryRead& transfer) override { transfer.Transfer(m_Value, "m_Value"); }

    int m_Value = 0;
    int m_ResetCount = 0;
    int m_ConsistencyCheckCount = 0;
    std::vector<int> m_AwakeModes;
};

template<int ID>
using StandInGlobalManager = StandInManager<ID, GlobalGameManager>;
template<int ID>
using StandInLevelManager = StandInManager<ID, LevelGameManager>;
