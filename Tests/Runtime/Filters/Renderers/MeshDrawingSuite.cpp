/*
 * Static initialisation registers the shared environment with GoogleTest before any test runs.
 */
#include "MeshDrawingEnvironment.h"

namespace
{
const testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshDrawingEnvironment);
}
