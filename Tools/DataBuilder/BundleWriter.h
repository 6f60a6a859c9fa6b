#pragma once

#include <string_view>

#include "Tools/DataBuilder/BundleDescription.h"

// Writes every file of the description into the folder (created when missing) with the
// engine's serialized-file writer. Needs the engine's classes (InitializeEngine), and for scripts
// the scripting runtime over the assemblies the folder's MonoManager names. Path IDs count from 1
// within each file in description order: managers, then each game object, its transform and its
// scripts (the script asset of a class before its first component, then the component). False,
// with an error logged, when the description names something that cannot be built or a file
// cannot be written.
bool WriteBundle(const BundleDescription& description, std::string_view folder);
