#pragma once

#include <functional>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"
#include "Tools/DataBuilder/BundleDescription.h"

class MonoBehaviour;
class Object;
namespace Tamso
{
class GameObject;
}

// Finds a game object of the file being built by its name; null when there is none.
typedef std::function<Tamso::GameObject*(std::string_view name)> GameObjectLookup;
// Finds an asset of the file being built by its name; null when there is none.
typedef std::function<Object*(std::string_view name)> AssetLookup;

struct FieldReferenceLookup
{
    GameObjectLookup gameObjectNamed;
    AssetLookup assetNamed;  // may be empty
};

// Gives a field of the script component's managed instance the value of its description line, so
// that writing the component stores it. Fields of type int, float and string, arrays and lists of
// those, and references to engine objects and arrays of them take values. A reference names a game
// object of the file, which the field takes itself when it is of the field's class, else its first
// component of that class, or an asset of the file (a text asset, an audio clip) by its name.
// False, with the fault, for anything else.
bool SetScriptFieldValue(MonoBehaviour& behaviour, const BundleScriptField& field, const FieldReferenceLookup& lookup,
                         EngineString& fault);
