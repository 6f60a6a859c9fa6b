#pragma once

#include <cstdint>

// The inputs and outputs of the evaluation nodes are named by fixed strings and identified by
// their names' NameID, the kind of ID that parameters and animated values carry.
namespace velmoro
{
inline constexpr uint32_t kGraphPlugCount = 103;
// The plug whose animated value carries the gravity weight.
inline constexpr uint32_t kGravityWeightPlug = 43;

struct GraphPlugName
{
    uint32_t m_Hash = 0;
    const char* m_Name = nullptr;
};

struct GraphPlugNameTable
{
    GraphPlugName m_Entries[kGraphPlugCount];
};

// The process-wide table, built on the first call from any thread (once, also when several
// threads call first at the same time) and constant afterwards.
const GraphPlugNameTable& GetGraphPlugNameTable();
// The ID of plug `index` (below kGraphPlugCount).
uint32_t GraphPlugID(uint32_t index);
}
