#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"

void BuildObjectTypeTree(Object& object, TypeTree& tree, TransferOptions options)
{
    tree.Reset();
    const ClassRecord* record = Object::FindClassRecord(object.GetClassID());
    GenerateTypeTree builder(tree, options, &object, record != nullptr ? record->size : 0);
    object.GenerateTypeTree(builder);
}
