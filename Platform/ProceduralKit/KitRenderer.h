#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/ProceduralKit/KitRecords.h"

// The kit's renderer: one context per process, one handle per linked blob. A handle computes
// the outputs pushed to it when it runs, on the calling thread; the callbacks fire inside the run.
namespace ProceduralKit
{
struct RendererContext;
struct Handle;

// Any callback, cast to the type of its slot.
typedef void (*AnyCallback)();

int CreateRendererContext(RendererContext** context, void* userData, uint32_t version, uint32_t reserved);
int SetRendererCallback(RendererContext* context, RendererCallback index, AnyCallback function);
int ReleaseRendererContext(RendererContext* context);

// The blob must stay valid and 4-byte aligned while the handle lives.
int HandleInit(Handle** handle, RendererContext* context, const void* blob, size_t byteSize, const void* reserved);
int ReleaseHandle(Handle* handle);

int DescribeInput(Handle* handle, uint32_t index, InputDescription* description);
int DescribeOutput(Handle* handle, uint32_t index, OutputDescription* description);
// Applies from the next run.
int SetHardwareLimits(Handle* handle, uint32_t reserved, const HardwareRecord* record, const void* reserved2,
                      uint32_t reserved3);
// The limits last given, applied or not; for tests of the callers.
int GetHardwareLimits(Handle* handle, HardwareRecord* record);
// Flags 0 sets the value (as many floats or ints as the type has); kPushHint with a null value
// only hints.
int PushInputValue(Handle* handle, uint32_t flags, uint32_t index, InputType type, const void* value);
// Flags kPushUIDList queues the outputs for the next run; with kPushHint it only hints.
int PushOutputs(Handle* handle, uint32_t flags, const uint32_t* uids, uint32_t count, uint32_t reserved);
int Run(Handle* handle, uint32_t flags);
int EndBatch(Handle* handle);
// Takes a computed output's image: the buffer was made by the allocate callback and is the
// caller's from now on.
int GrabOutput(Handle* handle, uint32_t mode, uint32_t uid, uint32_t count, TextureRecord* record);
}
