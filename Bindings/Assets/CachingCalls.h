#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Loading/CachingAccess.h"

// Hand-written bodies of the internal calls of Bindings/Assets/Caching.bindings, over the access
// the caching manager hands over. Main thread.

// Caching.index: a new CacheIndex array, one record per folder of the cache.
ScriptingArrayPtr CacheIndexForScripting();
