#pragma once

#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

// The text description of a bundle: one block per file of the data folder.
//
//     # comment
//     file mainData
//       manager TimeManager          a global manager of that class, with its defaults
//       level Assets/Scenes/Start    a level of the build settings (needs a BuildSettings here)
//       assembly TamsoEngine.dll     a managed assembly of the script manager (needs a MonoManager)
//       gameobject Main              a game object of that name with a transform
//     file sharedassets0.assets      a file may hold nothing
//
// Keywords and their argument are separated by blanks; the argument is the rest of the line.

typedef std::vector<EngineString, stl_allocator<EngineString, kMemString>> BundleNames;

struct BundleFileDescription
{
    EngineString name;
    BundleNames managers;
    BundleNames levels;
    BundleNames assemblies;
    BundleNames gameObjects;
};

struct BundleDescription
{
    std::vector<BundleFileDescription, stl_allocator<BundleFileDescription, kMemString>> files;
};

// False, with the line and its fault in error, for a line the format does not allow.
bool ParseBundleDescription(std::string_view text, BundleDescription& description, EngineString& error);
