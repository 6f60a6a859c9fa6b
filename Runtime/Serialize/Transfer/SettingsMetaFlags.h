#pragma once

#include "Runtime/Serialize/Transfer/TransferOptions.h"

// The flag the settings managers give to the fields a user edits, carried into type trees.
inline constexpr TransferMetaFlags kMetaFlagEditableSetting = 0x800;
// The flag on a small vector value whose type tree is read as one unit.
inline constexpr TransferMetaFlags kMetaFlagCompactVector = 0x200000;
