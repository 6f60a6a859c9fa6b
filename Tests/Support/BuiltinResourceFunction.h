#pragma once

#include "Runtime/BaseClasses/BuiltinResources.h"

// Built-in resources answered by one function: a test registers it with SetIBuiltinResources
// and removes it when done.
class BuiltinResourceFunction final : public IBuiltinResources
{
public:
    typedef Object* (*Lookup)(int classID, const char* name);
    explicit BuiltinResourceFunction(Lookup lookup) : m_Lookup(lookup) {}

    Object* GetBuiltinResource(int classID, const char* name) override { return m_Lookup(classID, name); }

private:
    Lookup m_Lookup;
};
