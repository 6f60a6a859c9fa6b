#pragma once

// The process-wide tables of how older type trees map onto current names: allowed type-name
// conversions and field renamings. Classes register at start-up; names are constant texts that
// are not copied. The tables are emptied and freed at exit.

// Adds oldFieldName to the old names of (className, newFieldName).
void RegisterFieldRenaming(const char* className, const char* oldFieldName, const char* newFieldName);
// Adds the pair; duplicates are kept.
void RegisterAllowedTypeNameConversion(const char* oldTypeName, const char* newTypeName);
// Empties both tables.
void ClearTypeTreeRenamings();

bool IsAllowedTypeNameConversion(const char* oldTypeName, const char* newTypeName);
bool IsFieldRenaming(const char* className, const char* oldFieldName, const char* newFieldName);
