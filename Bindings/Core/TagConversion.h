#pragma once

#include <cstdint>

// Tag names to the tag numbers game objects store and back, for the game-object and component
// calls. Main thread.

// The tag number of a name; a name that is no tag raises TamsoEngine.TamsoException
// "Tag: %s is not defined!".
uint16_t TagOfName(const char* name);
// The name of a tag number; a number without a name raises TamsoEngine.TamsoException
// "GameObject has undefined tag!".
const char* TagName(uint16_t tag);
