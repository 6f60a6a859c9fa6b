#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Utilities/Seam.h"

class CharacterController;
struct Collision2DRecord;
struct ContactRecord;
struct ControllerHitRecord;

// The managed records a script method receives for the physics modules' native reports. The
// bindings implement the conversion and start-up installs it; a message whose record cannot be
// converted (none installed, or the engine assembly lacks the classes) carries null.
class IScriptRecordConversion
{
public:
    // The managed Collision of a contact report, seen from the side the record is sent to.
    virtual ScriptingObjectPtr ConvertCollision(const ContactRecord& record) = 0;
    // The managed Collision2D of a 2D contact, seen from the game object receiving it.
    virtual ScriptingObjectPtr ConvertCollision2D(const Collision2DRecord& record) = 0;
    // The managed ControllerColliderHit of one shape a character controller touched.
    virtual ScriptingObjectPtr ConvertControllerHit(CharacterController& controller, const ControllerHitRecord& record) = 0;

protected:
    ~IScriptRecordConversion() = default;
};
template<> Seam<IScriptRecordConversion> Seams::Slot<IScriptRecordConversion>;

