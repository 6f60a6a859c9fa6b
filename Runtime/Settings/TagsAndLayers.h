#pragma once

#include <vector>

#include "Runtime/Utilities/EngineString.h"

// The process-wide tag and layer names: built-in ones plus those of the project's tag manager.
// Main thread only.

inline constexpr int kUntaggedTag = 0;
inline constexpr int kFirstUserTag = 20000;
inline constexpr int kLastUserTag = 30000;
inline constexpr int kLayerCount = 32;
inline constexpr int kFirstUserLayer = 8;

// -1 when the name has no tag.
int StringToTag(const char* name);
// An empty name when the tag has none.
const EngineString& TagToString(int tag);
// -1 when the name has no layer.
int StringToLayer(const char* name);
// An empty name for an unnamed layer; layers 32 and above log "Layer index out of bounds".
const EngineString& LayerToString(int layer);

// The names of the user tags, in tag order (unnamed ones as empty names).
std::vector<EngineString> GetUserTagNames();

// A name or number already taken is reported and the old entry kept.
void RegisterTag(int tag, const char* name);
void RegisterLayer(int layer, const char* name);
// Empties the tables, resets the tag manager's sorting layers and registers the built-ins.
void RegisterDefaultTagsAndLayers();
