#pragma once

#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"

class Object;

// Resets the tree and fills it with the object's serialized layout ("Base" typed with the class
// name); byte offsets are relative to the object within its class's registered size.
void BuildObjectTypeTree(Object& object, TypeTree& tree, TransferOptions options = kNoTransferOptions);
