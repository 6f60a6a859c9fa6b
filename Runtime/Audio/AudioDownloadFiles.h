#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

// The kit's file callbacks over a download (the user data is the WWW): the kit reads a sound
// through them from its stream thread while the bytes arrive, or once the download is complete.
// Every call that touches the download's bytes holds the download's lock.
namespace AudioDownloadFiles
{
// 37 without a download; 54 (not ready) while no bytes or no progress have arrived; else the
// expected whole size (bytes so far / progress) and a cursor at 0.
AudioKit::Result Open(const char* name, unsigned int* fileSize, void** handle, void* userData);
AudioKit::Result Close(void* handle, void* userData);
// At most what has arrived and what is asked; 54 when the cursor is past the received bytes, 22
// (end of data) when it gives less than asked.
AudioKit::Result Read(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
// 20 (cannot seek) on a real-time stream or past the expected size.
AudioKit::Result Seek(void* handle, unsigned int position, void* userData);
}
