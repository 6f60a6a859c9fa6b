#pragma once

#include "Runtime/Dynamics/Joint.h"

namespace Tamso
{
// Welds its body to the connected body, or to its place in the world, until it breaks: a
// six-degree kit joint with every motion locked. Only the connected body and the break limits
// are stored.
class FixedJoint : public Joint
{
    TAMSO_OBJECT_CLASS(FixedJoint, Joint)
    DECLARE_OBJECT_SERIALIZE()

public:
    FixedJoint(MemLabelId label, ObjectCreationMode mode);

    void Create() override;
    void UpdateFrame(uint32_t flags) override;
};
}
