/*
 * Hashes a fixed list of plug names into one process-wide table of ID and name pairs, so that a
 * plug index can be turned into its NameID. The first caller triggers the build through
 * std::call_once, and later callers read the finished table. GraphPlugID goes through the same
 * accessor, so it needs no earlier set-up call.
 */
#include "Runtime/Animation/Eval/Controller/GraphPlugNames.h"

#include <mutex>

#include "Runtime/Animation/Eval/Values/NameID.h"

namespace velmoro
{
namespace
{
// A name's position is its plug index, so the order must not change: GravityWeight sits at
// position 43, where kGravityWeightPlug expects it. Too few names would still compile and leave
// null pointers at the end for NameID to receive.
const char* const kPlugNames[kGraphPlugCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC",
    "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime",
    "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI",
    "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition", "NextStateStartTime",
    "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight", "TransitionTime",
    "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR",
    "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT",
    "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ", "RightFootStableT",
    "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX",
    "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX",
    "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve"};

GraphPlugNameTable s_Table;
std::once_flag s_TableBuilt;

void BuildTable()
{
    for (uint32_t i = 0; i < kGraphPlugCount; ++i)
        s_Table.m_Entries[i] = GraphPlugName{NameID(kPlugNames[i]), kPlugNames[i]};
}
}

const GraphPlugNameTable& GetGraphPlugNameTable()
{
    std::call_once(s_TableBuilt, BuildTable);
    return s_Table;
}

uint32_t GraphPlugID(uint32_t index)
{
    return GetGraphPlugNameTable().m_Entries[index].m_Hash;
}
}
