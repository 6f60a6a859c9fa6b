#pragma once

#include <functional>
#include <set>

#include "Runtime/Allocator/STLAllocator.h"

// The engine-wide component rules, keyed by class ID: the classes a component needs on its game
// object, the classes it may not share a game object with, and the classes a game object may
// carry more than once. A rule given for a class holds for every class derived from it. The
// tables are built on the first query and kept until engine clean-up. Main thread only.

typedef std::set<int, std::less<int>, stl_allocator<int, kMemBaseObject>> ClassIDSet;

// Ascending class IDs; empty when there is no rule.
const ClassIDSet& GetRequiredComponents(int classID);
const ClassIDSet& GetConflictingComponents(int classID);
// The exact class only: a class derived from one that allows it does not.
bool DoesComponentAllowMultipleInclusion(int classID);
