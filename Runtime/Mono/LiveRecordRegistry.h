#pragma once

#include <cstddef>

// The native records that managed objects hold by address in their first field. Debug builds
// register each record while a managed object owns it, so that a native half handed an address
// that names no live record (a forged or stale one) refuses it instead of using it. An address
// inside a live record, such as a style's state, is live too. Any thread.
void RegisterLiveRecord(const void* record, size_t size);
void UnregisterLiveRecord(const void* record);
bool IsLiveRecordAddress(const void* address);

// Whether the builds check record addresses against the registry.
#ifdef NDEBUG
inline constexpr bool kCheckLiveRecords = false;
#else
inline constexpr bool kCheckLiveRecords = true;
#endif
