#pragma once

#include <map>
#include <vector>

#include "Runtime/Serialize/Files/PersistentManager.h"

// The persistent manager that names serialized files by path: names are numbered as indices
// case-insensitively (ASCII) and keep the letter case of their first insertion.
class PathNamePersistentManager final : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cacheBlockCount);

    int InsertFileIdentifierInternal(const FileIdentifier& file, bool create) override;
    int InsertPathNameInternal(const char* pathName, bool create) override;
    // The index must be valid.
    EngineString PathIndexToPathNameInternal(int serializedFileIndex) override;

private:
    std::map<EngineString, int, std::less<>, stl_allocator<std::pair<const EngineString, int>, kMemSerialization>> m_PathToIndex;
    std::vector<EngineString, stl_allocator<EngineString, kMemSerialization>> m_PathNames;
};

// Creates the global manager with two cached blocks per file reader.
PersistentManager* CreatePathNamePersistentManager();
