#pragma once

#include <cstdint>

// The option word every transfer carries and hands unchanged to every transfer function.
typedef uint32_t TransferOptions;

inline constexpr TransferOptions kNoTransferOptions = 0;
// A persistent pointer is converted between an instance ID and a (file ID, path ID) pair.
inline constexpr TransferOptions kTransferSerializedFile = 0x1;
// Type trees only: a field flagged kMetaFlagIgnoreIndex gets index -1 and consumes no index.
inline constexpr TransferOptions kTransferIgnoreFlaggedIndices = 0x20;
// One object is copied onto another in memory; the links between objects are left out.
inline constexpr TransferOptions kTransferCloning = 0x4000;
// The object is read on the loading thread.
inline constexpr TransferOptions kTransferThreadedLoad = 0x800000;
// The file being read is one of the built-in resource files.
inline constexpr TransferOptions kTransferBuiltinResourcesFile = 0x1000000;

// The flag word given with each field: stored in type-tree nodes and passed to remap functors.
typedef uint32_t TransferMetaFlags;

inline constexpr TransferMetaFlags kNoTransferFlags = 0;
// Hidden helper field (the parts of a persistent pointer, the array of a string).
inline constexpr TransferMetaFlags kMetaFlagHidden = 0x1;
// Shown in the inspector but not editable there.
inline constexpr TransferMetaFlags kMetaFlagNotEditable = 0x10;
// The reference binds the referenced object to the referrer's hierarchy.
inline constexpr TransferMetaFlags kMetaFlagHierarchyReference = 0x40;
// An integer field that holds a boolean.
inline constexpr TransferMetaFlags kMetaFlagIntegerAsBool = 0x100;
// See kTransferIgnoreFlaggedIndices.
inline constexpr TransferMetaFlags kMetaFlagIgnoreIndex = 0x1000;
// Set by the type-tree builder: the field is followed by alignment to 4 bytes.
inline constexpr TransferMetaFlags kMetaFlagAlignBytes = 0x4000;
// Set by the type-tree builder: the node or one of its descendants is followed by alignment.
inline constexpr TransferMetaFlags kMetaFlagAnyChildAligns = 0x8000;
