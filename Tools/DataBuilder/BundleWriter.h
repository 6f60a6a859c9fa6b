#pragma once

#include <string_view>

#include "Tools/DataBuilder/BundleDescription.h"

// Writes every file of the description into the folder (created when missing) with the
// engine's serialized-file writer. Needs the engine's classes (InitializeEngine), and for scripts
// the scripting runtime over the assemblies the folder's MonoManager names. Path IDs count from 1
// within each file in description order: managers, then each game object, its transform and its
// scripts (the script asset of a class before its first component, then the component). Every
// file is built before any reference is given, so that a reference may name an object of a file
// described later; a file's external references list the files its references reach, in the
// order first reached, after the built-in resource file when a built-in is named first. The tags
// the game objects name are registered before anything is built. False, with an error logged,
// when the description names something that cannot be built or a file cannot be written.
bool WriteBundle(const BundleDescription& description, std::string_view folder);
