#pragma once

// The identity of a persistent object: the serialized-file index of its file and its path ID
// there.
struct SerializedObjectIdentifier
{
    int serializedFileIndex = -1;
    int localIdentifierInFile = 0;

    friend bool operator<(const SerializedObjectIdentifier& a, const SerializedObjectIdentifier& b)
    {
        if (a.serializedFileIndex != b.serializedFileIndex)
            return a.serializedFileIndex < b.serializedFileIndex;
        return a.localIdentifierInFile < b.localIdentifierInFile;
    }
    friend bool operator==(const SerializedObjectIdentifier&, const SerializedObjectIdentifier&) = default;
};
