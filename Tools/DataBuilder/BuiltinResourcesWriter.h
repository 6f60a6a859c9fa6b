#pragma once

#include <string_view>

// Writes "tamso default resources" into the data folder: every built-in asset of the built-in
// resource table that the data builder can build, under the table's local ID and name: the script
// assets, naming classes of the engine assembly, the primitive meshes (PrimitiveMeshes.h) and the
// built-in font with its texture (BuiltinFont.h).
// Needs the engine's classes (InitializeEngine). False, with an error logged, when the file cannot be written.
bool WriteBuiltinResources(std::string_view folder);
