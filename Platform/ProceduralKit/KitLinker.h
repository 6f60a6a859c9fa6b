#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ProceduralKit/KitRecords.h"

// The kit's linker: packages pushed into one handle are linked into one blob holding the
// selected outputs, each shuffled into its channels and format. UIDs that collide with those
// of a package pushed before are renumbered, and the UID-changed callback reports each change.
namespace ProceduralKit
{
struct LinkerContext;
struct LinkerHandle;

int CreateLinkerContext(LinkerContext** context, uint32_t version, uint32_t target);
int SetLinkerCallback(LinkerContext* context, LinkerCallback index, UIDChangedCallback function);
int ReleaseLinkerContext(LinkerContext* context);
int CreateLinkerHandle(LinkerHandle** handle, LinkerContext* context);
int ReleaseLinkerHandle(LinkerHandle* handle);

int LinkerPushAssemblyMemory(LinkerHandle* handle, const void* package, size_t byteSize);
// A new output under a fresh UID that takes its channels as the record says, in the output
// format (kPixelRGBA8 or kPixelPVRTC4); mode is 2.
int LinkerShuffleOutputs(LinkerHandle* handle, uint32_t* newUID, uint32_t outputFormat, uint32_t reserved,
                         uint32_t mode, const ShuffleRecord* record);
// The input is fixed at the values and no longer described by handles of the blob.
int LinkerSetConstantInput(LinkerHandle* handle, uint32_t inputUID, const int32_t values[4]);
// kSelectClear empties the selection; kSelectSelect adds the outputs shuffled from the UID (or
// the package output itself when none was).
int LinkerSelectOutputs(LinkerHandle* handle, SelectMode mode, uint32_t uid);
// The blob lives until the handle is released.
int LinkerLink(LinkerHandle* handle, const void** blob, size_t* byteSize);
}
