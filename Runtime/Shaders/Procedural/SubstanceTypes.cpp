/*
 * Answers small questions about the kit's input types, input names and cache levels by fixed
 * comparisons, with no state of its own.
 */
#include "Runtime/Shaders/Procedural/SubstanceTypes.h"

int SubstanceComponentCount(int internalType)
{
    switch (internalType)
    {
        case ProceduralKit::kInputFloat1:
        case ProceduralKit::kInputInt1: return 1;
        case ProceduralKit::kInputFloat2:
        case ProceduralKit::kInputInt2: return 2;
        case ProceduralKit::kInputFloat3:
        case ProceduralKit::kInputInt3: return 3;
        case ProceduralKit::kInputFloat4:
        case ProceduralKit::kInputInt4: return 4;
        default: return 0;
    }
}

bool SubstanceIsIntType(int internalType)
{
    // Int1 is tested apart, so its code may lie anywhere; the range test needs int2 to int4 to be
    // consecutive codes.
    return internalType == ProceduralKit::kInputInt1 ||
           (internalType >= ProceduralKit::kInputInt2 && internalType <= ProceduralKit::kInputInt4);
}

bool SubstanceIsSizeOrSeedInput(std::string_view name)
{
    return name == "$outputsize" || name == "$randomseed";
}

uint32_t SubstanceCacheLevelBudget(int level)
{
    switch (level)
    {
        case 0: return 0x8000000;
        case 1: return 0x10000000;
        case 2: return 0x20000000;
        // Zero lifts the limit, so it must stay distinct from the 1 given for levels outside 0 to
        // 3.
        case 3: return 0;
        default: return 1;
    }
}
