#pragma once

#include <functional>
#include <set>
#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// Existence tests, listing, creation and deletion of files and directories. Relative paths
// are resolved against the current directory.

typedef std::set<EngineString, std::less<>, stl_allocator<EngineString, kMemString>> FolderContents;

// The path names a regular file.
bool FileExists(std::string_view path);
// The path names a directory.
bool DirectoryExists(std::string_view path);
// A file that another open file holds an exclusive advisory lock on, or a directory with such a
// file somewhere inside. A file that cannot be opened counts as in use.
bool IsFileOrDirectoryInUse(std::string_view path);
// Inserts path joined with each entry's name, skipping ignored names (empty, starting with
// '.', "cvs", ending with '~' or ".tmp"). False when the directory cannot be opened.
bool GetFolderContents(std::string_view path, FolderContents& contents);
// Creates one level with permissions 0755; true for an existing directory, false for a file.
bool CreateDirectory(std::string_view path);
// Creates the directory and every missing parent.
bool CreateDirectoryRecursive(std::string_view path);
// Deletes a file, a symbolic link (not its target) or a directory with everything inside.
bool DeleteFileOrDirectory(std::string_view path);
