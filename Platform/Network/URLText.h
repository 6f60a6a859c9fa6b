#pragma once

#include <optional>
#include <string>
#include <string_view>

// Pieces of URL text the connection layer needs: the scheme, the user information and the
// origin (scheme, host and port) that credentials are bound to.

struct URLWithoutUserInfo
{
    std::string url;       // the URL with the user name, the password and their separators removed
    std::string user;      // percent escapes decoded
    std::string password;  // percent escapes decoded
    bool hasUser = false;
};

// What a percent decode does with a '%' not followed by two hexadecimal digits.
enum class PercentEscapes
{
    kStrict,  // the decode fails
    kLenient  // the characters stay as they stand
};

// The text with its %XX escapes turned into the bytes they stand for.
std::optional<std::string> PercentDecode(std::string_view text, PercentEscapes escapes);

// The scheme in lower case ("http"), empty when the text has none.
std::string GetURLScheme(std::string_view url);
// Splits "scheme://user:password@host..." into the URL without "user:password@" and the two
// names; every other part (host, port, path, query, fragment) stays as it was.
URLWithoutUserInfo SplitURLUserInfo(std::string_view url);
// "scheme://host:port" in lower case, with the scheme's default port when the URL names none;
// empty for a URL without an authority.
std::string GetURLOrigin(std::string_view url);
// True for a host name or address of the loopback interface.
bool IsLoopbackURL(std::string_view url);
