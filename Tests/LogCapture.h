/*
 * Collects console output in memory while a LogCapture lives, so that a test can search, count or
 * clear it. Each capture installs itself as the hook and remembers the one before it, which its
 * destructor puts back; nested captures must therefore end in reverse order of creation.
 */
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

// Captures everything written to the console while it lives; the innermost of nested captures
// takes the lines.
class LogCapture final : public ILogConsoleHook
{
public:
    LogCapture() : m_Previous(s_Active)
    {
        s_Active = this;
        Seams::Set<ILogConsoleHook>(this);
    }
    ~LogCapture()
    {
        s_Active = m_Previous;
        Seams::Set<ILogConsoleHook>(m_Previous);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return m_Text; }
    bool Contains(const std::string& needle) const { return m_Text.find(needle) != std::string::npos; }
    int Count(const std::string& needle) const
    {
        int count = 0;
        // The search resumes after the whole match, so overlapping matches count once: "aa" occurs
        // twice in "aaaa".
        for (size_t at = m_Text.find(needle); at != std::string::npos; at = m_Text.find(needle, at + needle.size()))
            ++count;
        return count;
    }
    void Clear() { m_Text.clear(); m_Levels.clear(); m_Entries.clear(); }
    const std::vector<int>& Levels() const { return m_Levels; }
    // Each entry written, apart.
    const std::vector<std::string>& Entries() const { return m_Entries; }

    int WriteConsole(int level, const char* format, va_list args) override
    {
        char buffer[16384];
        // Longer messages are cut to 16383 characters plus the terminator.
        vsnprintf(buffer, sizeof(buffer), format, args);
        m_Text += buffer;
        m_Levels.push_back(level);
        m_Entries.emplace_back(buffer);
        return 0;
    }

private:

    static inline LogCapture* s_Active = nullptr;
    // Null for the outermost capture, whose destructor thus leaves no hook set.
    LogCapture* m_Previous;
    std::string m_Text;
    std::vector<int> m_Levels;
    std::vector<std::string> m_Entries;
};
