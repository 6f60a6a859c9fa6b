#pragma once

#include <string>

// A movie's location: a local file path, or a URL with a scheme ("http://host/movie").
struct MediaURL
{
    std::string scheme;  // "file" for a local path
    std::string path;    // the file path, or the whole URL text for other schemes

    bool IsEmpty() const { return path.empty(); }
    bool IsFileURL() const { return scheme == "file"; }
};

MediaURL MediaURLWithFilePath(const std::string& path);
// "file://" URLs become file paths; any other "scheme://" text keeps its scheme; text without
// "://" has no scheme and stays empty.
MediaURL MediaURLWithString(const std::string& text);
