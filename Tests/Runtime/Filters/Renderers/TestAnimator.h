#pragma once

#include "Runtime/Scene/Component.h"

// An animator as renderers find it: a component of class 95 that raises events on request.
class TestAnimator : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = 95;
    TestAnimator(MemLabelId label, ObjectCreationMode mode) : Tamso::Component(label, mode) {}
    int GetClassIDVirtual() const override { return kClassID; }
    void Raise(ObjectEventType eventType) { InvokeEvent(eventType); }
};
