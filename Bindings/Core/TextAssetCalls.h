#pragma once

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

class TextAsset;

// The text asset's contents as scripts read them; each call makes a new string or array.

// The bytes up to the first NUL byte decoded as UTF-8 (a byte-order mark stays as U+FEFF). Bytes
// that are not UTF-8 give the empty string and an error naming the asset.
ScriptingStringPtr TextAssetTextForScripts(const TextAsset& asset);
// A byte array of every stored byte, NUL bytes included.
ScriptingArrayPtr TextAssetBytesForScripts(const TextAsset& asset);
