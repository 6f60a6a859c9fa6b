/*
 * Splits, joins and compares path names purely as text, without touching the file system. Results
 * are new strings, except for the pointer variant of the last component, which points into the
 * caller's characters.
 */
#include "Runtime/Files/PathNameUtility.h"

namespace
{
char ToLowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

EngineString ToEngineString(std::string_view text)
{
    return EngineString(text.data(), text.size());
}
}

EngineString AppendPathName(std::string_view first, std::string_view second)
{
    if (first.empty())
        return ToEngineString(second);
    if (second.empty())
        return ToEngineString(first);

    EngineString result;
    result.reserve(first.size() + second.size() + 1);
    result.append(first.data(), first.size());
    const bool firstEndsWithSlash = first.back() == '/';
    const bool secondStartsWithSlash = second.front() == '/';
    // Drops or adds one slash as needed: "a/" with "/b" and "a" with "b" both give "a/b". Only one
    // is dropped, so further slashes in either part remain.
    if (firstEndsWithSlash && secondStartsWithSlash)
        second.remove_prefix(1);
    else if (!firstEndsWithSlash && !secondStartsWithSlash)
        result.push_back('/');
    result.append(second.data(), second.size());
    return result;
}

EngineString AppendPathNameExtension(std::string_view path, std::string_view extension)
{
    EngineString result = ToEngineString(path);
    if (!extension.empty())
    {
        result.push_back('.');
        result.append(extension.data(), extension.size());
    }
    return result;
}

EngineString GetPathNameExtension(std::string_view path)
{
    // Searching for either character at once finds which comes last. "a.b/c" stops at the slash
    // and has no extension, while "a.tar.gz" gives "gz".
    const size_t at = path.find_last_of("./");
    if (at == std::string_view::npos || path[at] == '/')
        return EngineString();
    return ToEngineString(path.substr(at + 1));
}

EngineString DeletePathNameExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder name, so "a.b/c" is returned whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return ToEngineString(path);
    return ToEngineString(path.substr(0, dot));
}

EngineString GetLastPathNameComponent(std::string_view path)
{
    return ToEngineString(GetLastPathNameComponentPtr(path.data(), path.size()));
}

// Scans backwards and returns a pointer just past the last '/'. For "a/b/" that is the end of the
// text, an empty component.
const char* GetLastPathNameComponentPtr(const char* characters, size_t length)
{
    for (size_t i = length; i > 0; --i)
    {
        if (characters[i - 1] == '/')
            return characters + i;
    }
    return characters;
}

EngineString DeleteLastPathNameComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return EngineString();
    return ToEngineString(path.substr(0, slash));
}

PathNameList SplitString(const char* characters, size_t length, char separator)
{
    PathNameList pieces;
    size_t start = 0;
    // Runs one step past the text so that the last piece is closed like the others; the length
    // test comes first and prevents a read beyond the end.
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || characters[i] == separator)
        {
            // Skips empty pieces: "/a//b" yields "a" and "b".
            if (i > start)
                pieces.emplace_back(characters + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

bool IsPathInFolder(std::string_view path, std::string_view folder)
{
    if (folder.size() > path.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        if (ToLowerASCII(folder[i]) != ToLowerASCII(path[i]))
            return false;
    }
    // A matching prefix must end at a component boundary: "/data" holds "/data/x" but not
    // "/database". The equal-size test must precede the last one, which would otherwise index past
    // the path.
    return folder.empty() || folder.size() == path.size() || folder.back() == '/' || path[folder.size()] == '/';
}

EngineString NormalizePathForPlatform(std::string_view path)
{
    return ToEngineString(path);
}
