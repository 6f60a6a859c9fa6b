#pragma once

#include "Runtime/BaseClasses/BaseObject.h"

// An asset class of the suite: any registered class ID, no fields.
template<int ID>
class StandInAsset : public Object
{
public:
    static constexpr int kClassID = ID;
    StandInAsset(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetClassIDVirtual() const override { return ID; }
};

// Creates and registers an object of the class under the instance ID.
Object* MakeObjectWithID(int classID, int instanceID);
