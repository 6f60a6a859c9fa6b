#pragma once

#include <string>

// How the application opens URLs: handed to the desktop's opener, or only recorded (headless
// runs and tests, where nothing may start).
enum URLOpening
{
    kRecordOpenedURLs,
    kOpenURLsWithDesktop
};

// Empty when the URL may be opened: an http, https or mailto URL without control characters that
// does not start with '-'; otherwise the reason, for the error message.
std::string CheckOpenableURL(const std::string& url);
// Starts "xdg-open" with the URL as its one argument (no shell); the process id, or -1.
int SpawnDesktopOpener(const std::string& url);
