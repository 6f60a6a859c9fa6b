#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Tools/DataBuilder/BundleDescription.h"

#include <string_view>

class Object;

// The assets of the bundle file that reference values can name.
class BundleAssetFinder
{
public:
    virtual ~BundleAssetFinder() = default;
    // The asset of that name whose class is the class or derives from it, or null.
    virtual Object* FindAsset(std::string_view name, int classID) const = 0;
};

// Gives a serialized field of a native component the value of its description line, found by
// its key in the component's type tree: a field of one number (float, integer or bool), or a
// field made only of such numbers (a vector), one number per member in order; a text field, the
// whole value; a persistent pointer, the asset the finder has under the value's name. False, with
// the fault, for a key the component does not serialize, a field of another kind, numbers that do
// not fit it, or a name the finder does not have (or a reference without a finder).
bool SetComponentValue(Object& component, const BundleComponentValue& value, EngineString& fault,
                       const BundleAssetFinder* assets = nullptr);
