/*
 * Judges a URL by its text alone and starts the desktop's opener with it. SpawnDesktopOpener does
 * no checking itself, so CheckOpenableURL has to come first.
 */
#include "Platform/Application/URLOpener.h"

#include <fcntl.h>
#include <spawn.h>

#include <cctype>

extern char** environ;

std::string CheckOpenableURL(const std::string& url)
{
    if (url.empty())
        return "it is empty";
    // The opener could take a leading '-' for an option.
    if (url.front() == '-')
        return "it starts with '-'";
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "it holds a control character";
    const size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https" && scheme != "mailto")
        return "only http, https and mailto URLs are opened";
    return std::string();
}

int SpawnDesktopOpener(const std::string& url)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv takes writable char pointers, so both strings are copied into locals.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, and the call does not wait for the child to
    // end.
    const int result = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}
