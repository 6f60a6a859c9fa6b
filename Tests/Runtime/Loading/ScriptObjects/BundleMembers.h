#pragma once

#include <cstdint>
#include <vector>

class TextAsset;

// A text asset made in code, with the given name and the text "text".
TextAsset& NewBundleText(const char* name);

// The bytes of a bundle member written with the serialized-file writer: a bundle object (unless
// without) whose container lists two text assets under "texts/first" (also the main asset) and
// "texts/second". With preloadDataFirst a preload table sits at local ID 1 and the bundle at 2.
std::vector<uint8_t> BundleMemberBytes(bool withBundle = true, uint32_t runtimeCompatibility = 1, bool preloadDataFirst = false);
