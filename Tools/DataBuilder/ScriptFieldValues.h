#pragma once

#include <functional>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"
#include "Tools/DataBuilder/BundleDescription.h"

class MonoBehaviour;
namespace Tamso
{
class GameObject;
}

// Finds a game object of the file being built by its name; null when there is none.
typedef std::function<Tamso::GameObject*(std::string_view name)> GameObjectLookup;

// Gives a field of the script component's managed instance the value of its description line, so
// that writing the component stores it. Fields of type int, float and string, arrays and lists of
// those, and references to engine objects (the first component of the named game object that is
// of the field's class) take values. False, with the fault, for anything else.
bool SetScriptFieldValue(MonoBehaviour& behaviour, const BundleScriptField& field, const GameObjectLookup& gameObjectNamed,
                         EngineString& fault);
