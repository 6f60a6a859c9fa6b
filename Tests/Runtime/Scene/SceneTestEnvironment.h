#pragma once

#include <string>

// What the engine start-up logged while the scene classes were set up.
const std::string& SceneStartupLog();
