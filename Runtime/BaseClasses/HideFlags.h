#pragma once

// How an object is kept from the tools and from saving: a set of bits, stored in the object's
// header in four bits. An object that is never saved outlives level switches. The enum has an
// int underlying type, so sets of bits and numbers scripts store pass as they are; operator|
// keeps a combination typed.
enum HideFlags : int
{
    kNoHideFlags = 0,
    kHideFlagHideInHierarchy = 1,
    kHideFlagHideInInspector = 2,
    kHideFlagDontSave = 4,
    kHideFlagNotEditable = 8,
    // The engine's hidden built-in objects.
    kHideFlagHideAndDontSave = kHideFlagHideInHierarchy | kHideFlagDontSave | kHideFlagNotEditable
};

constexpr HideFlags operator|(HideFlags a, HideFlags b)
{
    return static_cast<HideFlags>(static_cast<int>(a) | static_cast<int>(b));
}
