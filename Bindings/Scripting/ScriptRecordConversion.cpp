/*
 * Connects the physics reports to their managed conversions through a seam: one object without
 * state implements the interface by forwarding each report to a conversion function, and
 * installing or removing sets or clears the pointer to it.
 */
#include "Bindings/Scripting/ScriptRecordConversion.h"

#include "Bindings/Physics2D/Collision2DConversion.h"
#include "Bindings/Physics/CollisionConversion.h"
#include "Runtime/Mono/Marshalling/ScriptRecordConversion.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
class BindingRecordConversion final : public IScriptRecordConversion
{
public:
    ScriptingObjectPtr ConvertCollision(const ContactRecord& record) override { return ConvertCollisionToScripting(record); }
    ScriptingObjectPtr ConvertCollision2D(const Collision2DRecord& record) override
    {
        return ConvertCollision2DToScripting(record);
    }
    ScriptingObjectPtr ConvertControllerHit(CharacterController& controller, const ControllerHitRecord& record) override
    {
        return ConvertControllerHitToScripting(controller, record);
    }
};

// Has static storage because the seam is given its address, which must stay valid until the
// removal.
BindingRecordConversion s_Conversion;
}

void InstallScriptRecordConversion()
{
    Seams::Set<IScriptRecordConversion>(&s_Conversion);
}

void RemoveScriptRecordConversion()
{
    Seams::Set<IScriptRecordConversion>(nullptr);
}
