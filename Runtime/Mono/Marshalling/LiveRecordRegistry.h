#pragma once

#include <cstddef>

// The native records that managed objects hold by address in their first field. The checking
// builds (debug builds and the sanitizer trees) register each record while a managed object
// holds it, so that a native half handed an address that names no live record (a forged or stale
// one) refuses it instead of using it. An address inside a live record, such as a style's state,
// is live too. Release builds trust the addresses: only the game's own scripts can write them.
// Any thread.

// Whether the builds check record addresses against the registry.
#if !defined(NDEBUG) || defined(TAMSO_CHECK_LIVE_RECORDS)
inline constexpr bool kCheckLiveRecords = true;
#else
inline constexpr bool kCheckLiveRecords = false;
#endif

// A record counts once for every managed object that holds it; it stays live until each of them
// has given it up. Unregistering gives one hold up; false when the address starts no live record.
void RegisterLiveRecord(const void* record, size_t size);
bool UnregisterLiveRecord(const void* record);
bool IsLiveRecordAddress(const void* address);

// A record the engine makes for a managed object to take over later (the event record a managed
// event adopts): it is offered, not live, until a managed object claims it. Claiming takes the
// offer; false for an address that was not offered.
void OfferLiveRecord(const void* record);
bool ClaimOfferedRecord(const void* record);

// The address a native half receives from managed code: null stays null; in the checking builds
// an address in no live record raises the empty NullReferenceException.
void* CheckedRecordAddress(void* address);
