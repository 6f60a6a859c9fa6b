/*
 * Builds movie locations from file paths or URL text; an empty result stands for unusable input.
 */
#include "Platform/Media/MediaURL.h"

#include <algorithm>
#include <cctype>

MediaURL MediaURLWithFilePath(const std::string& path)
{
    MediaURL url;
    if (!path.empty())
    {
        url.scheme = "file";
        url.path = path;
    }
    return url;
}

MediaURL MediaURLWithString(const std::string& text)
{
    const size_t separator = text.find("://");
    if (separator == std::string::npos || separator == 0)
        return MediaURL();
    std::string scheme = text.substr(0, separator);
    // tolower needs an unsigned char value, as negative ones are undefined.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "file")
        return MediaURLWithFilePath(text.substr(separator + 3));
    MediaURL url;
    url.scheme = scheme;
    url.path = text;
    return url;
}
