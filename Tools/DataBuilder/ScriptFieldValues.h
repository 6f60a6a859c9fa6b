#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "Runtime/Utilities/EngineString.h"
#include "Tools/DataBuilder/BundleDescription.h"

class MonoBehaviour;
class Object;
namespace Tamso
{
class GameObject;
}

// Finds the game object a reference names; null when there is none.
typedef std::function<Tamso::GameObject*(std::string_view reference)> GameObjectLookup;
// Finds the assets a reference names, in the order they were built.
typedef std::function<std::vector<Object*>(std::string_view reference)> AssetLookup;

struct FieldReferenceLookup
{
    GameObjectLookup gameObjectNamed;
    AssetLookup assetNamed;  // may be empty
};

// Gives a field of the script's managed instance the value of its description line, so that
// writing the script stores it. Fields of type int, float, bool and string, arrays and lists of
// those, value types made of floats or of bytes (a vector, a colour, a 32-bit colour) and arrays
// of them, and references to engine objects and arrays of them take values. A dotted name walks
// into serializable records, and into arrays and lists of records by element index
// ("layers.1.name"), making the records, and growing the array or list, on the way. A reference
// names a game object, which the field takes itself when it is of the field's class, else its
// first component of that class, or an asset of the field's class (a text asset, an audio clip,
// a texture, a material, a script asset). False, with the fault, for anything else.
bool SetScriptFieldValue(MonoBehaviour& behaviour, const BundleScriptField& field, const FieldReferenceLookup& lookup,
                         EngineString& fault);
