#pragma once

#include <cstdint>

// How a persistent pointer names its target inside a serialized file: file ID 0 is the file
// itself, n its n-th external reference; path ID is the object's identifier in that file.
struct LocalSerializedObjectIdentifier
{
    int32_t localSerializedFileIndex = 0; // file ID
    int32_t localIdentifierInFile = 0;    // path ID
};

// Converts between instance IDs and the identifiers of the file being read or written: the
// persistent manager's own by default; the serialized-file writer hands its own to the transfer
// it writes with.
class PersistentIdentifierMapper
{
public:
    virtual ~PersistentIdentifierMapper() = default;
    virtual LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) = 0;
    virtual int32_t LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier) = 0;
};

// The mapper of the conversions given none: the persistent manager installs itself while it
// exists (Files/PersistentManager.h); null before.
void SetPersistentManagerIdentifierMapper(PersistentIdentifierMapper* mapper);

// The conversions a persistent pointer makes in a serialized file, through the given mapper or,
// when it is null, the persistent manager. Instance ID 0, and any ID without a mapper, give
// (0, 0); path ID 0, and any identifier without a mapper, give instance ID 0.
LocalSerializedObjectIdentifier InstanceIDToPersistentIdentifier(int32_t instanceID, PersistentIdentifierMapper* mapper = nullptr);
int32_t PersistentIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, PersistentIdentifierMapper* mapper = nullptr);
