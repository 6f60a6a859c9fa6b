#pragma once

#include <cstdint>

// Packs an engine version text "major[.minor[.fix]][type letter[revision]]", such as "5.2.7f3",
// into one number that compares like the versions: a digit per 4-bit field, major's two digits,
// minor, fix, the release type (2 'd', 4 'a', 6 'b', 8 'f', 'r' or none, 0 any other letter) and the
// revision's three digits. A minor or fix number above 9 takes the field's value up to 15.
uint32_t ParseVersionString(const char* text);
