/*
 * Gives each distinct path the next free index. The map finds an index by lowered path, and the
 * vector turns an index back into the spelling first inserted.
 */
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"

#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kCacheBlockCount = 2;
}

PathNamePersistentManager::PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount)
{
}

int PathNamePersistentManager::InsertFileIdentifierInternal(const FileIdentifier& file, bool create)
{
    return InsertPathNameInternal(file.pathName.c_str(), create);
}

int PathNamePersistentManager::InsertPathNameInternal(const char* pathName, bool create)
{
    // Only the key is lowered: after "Data/A" takes index 0, "data/a" also finds 0, and index 0
    // still reads back as "Data/A".
    EngineString lowered = ToLower(EngineString(pathName));
    const auto found = m_PathToIndex.find(lowered);
    if (found != m_PathToIndex.end())
        return found->second;
    if (!create)
        return -1;
    const int index = static_cast<int>(m_PathNames.size());
    m_PathToIndex.emplace(std::move(lowered), index);
    m_PathNames.emplace_back(pathName);
    // The base class's per-file arrays must grow together with m_PathNames, since one index
    // addresses them all.
    AddFileSlot();
    return index;
}

EngineString PathNamePersistentManager::PathIndexToPathNameInternal(int serializedFileIndex)
{
    return m_PathNames[serializedFileIndex];
}

PersistentManager* CreatePathNamePersistentManager()
{
    return TAMSO_NEW_ALIGNED(PathNamePersistentManager, kMemManager, 16)(kCacheBlockCount);
}
