#pragma once

// Bits of the argument of Object::AwakeAfterLoad.
enum AwakeFromLoadMode
{
    kDefaultAwakeFromLoad = 0,                      // a component added to an inactive game object
    kDidLoadFromDisk = 1,                           // loaded from a serialized file
    kDidLoadThreaded = 2,                           // read on the loading thread, integrated on the main thread
    kInstantiateOrCreateFromCodeAwakeFromLoad = 4,  // created from code or cloned
    kActivateAwakeFromLoad = 8                      // its game object became active
};

// A mode's bits combine into a mode and test as one.
constexpr AwakeFromLoadMode operator|(AwakeFromLoadMode a, AwakeFromLoadMode b)
{
    return static_cast<AwakeFromLoadMode>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr AwakeFromLoadMode operator&(AwakeFromLoadMode a, AwakeFromLoadMode b)
{
    return static_cast<AwakeFromLoadMode>(static_cast<int>(a) & static_cast<int>(b));
}
