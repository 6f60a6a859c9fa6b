#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
struct CompareCString
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

struct CompareNamePair
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        const int first = std::strcmp(a.first, b.first);
        return first != 0 ? first < 0 : std::strcmp(a.second, b.second) < 0;
    }
};

typedef std::set<const char*, CompareCString, stl_allocator<const char*, kMemTypeTree>> NameSet;
typedef std::pair<const char*, const char*> NamePair;

struct RenamingTables
{
    std::multimap<const char*, const char*, CompareCString, stl_allocator<std::pair<const char* const, const char*>, kMemTypeTree>> conversions;
    std::map<NamePair, NameSet, CompareNamePair, stl_allocator<std::pair<const NamePair, NameSet>, kMemTypeTree>> fieldRenamings;
};

OwnedPtr<RenamingTables, kMemTypeTree> s_Tables;

RenamingTables& GetTables()
{
    if (s_Tables == nullptr)
        s_Tables = TAMSO_NEW_OWNED(RenamingTables, kMemTypeTree)();
    return *s_Tables;
}

void DestroyTables()
{
    DestroyOwned(s_Tables);
}

RegisterInitCleanupCallbacks s_RenamingTablesCleanup(nullptr, &DestroyTables, 0);
}

void RegisterFieldRenaming(const char* className, const char* oldFieldName, const char* newFieldName)
{
    GetTables().fieldRenamings[NamePair(className, newFieldName)].insert(oldFieldName);
}

void RegisterAllowedTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    GetTables().conversions.insert(std::make_pair(oldTypeName, newTypeName));
}

void ClearTypeTreeRenamings()
{
    GetTables().conversions.clear();
    GetTables().fieldRenamings.clear();
}

bool IsAllowedTypeNameConversion(const char* oldTypeName, const char* newTypeName)
{
    const auto range = GetTables().conversions.equal_range(oldTypeName);
    for (auto i = range.first; i != range.second; ++i)
        if (std::strcmp(i->second, newTypeName) == 0)
            return true;
    return false;
}

bool IsFieldRenaming(const char* className, const char* oldFieldName, const char* newFieldName)
{
    const auto found = GetTables().fieldRenamings.find(NamePair(className, newFieldName));
    return found != GetTables().fieldRenamings.end() && found->second.count(oldFieldName) != 0;
}
