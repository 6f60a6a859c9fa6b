#pragma once

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/GLContext/GLES2Api.h"

// A GL table that records every call as text ("glEnable(3042)") instead of drawing. While it
// lives it is the engine's GL table. Queries answer from the maps below; names are counted up.
class RecordingGLES2
{
public:
    RecordingGLES2();
    ~RecordingGLES2();
    RecordingGLES2(const RecordingGLES2&) = delete;
    RecordingGLES2& operator=(const RecordingGLES2&) = delete;

    const std::vector<std::string>& Calls() const { return m_Calls; }
    void ClearCalls() { m_Calls.clear(); }
    // How often a call with exactly this text was made.
    int Count(const std::string& call) const;
    // Calls whose text starts with the prefix ("glBlend").
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    // The text a call with these arguments is recorded as: integers in decimal, floats as %g.
    template<class... Args>
    static std::string Call(const char* name, Args... args)
    {
        std::string text = name;
        text += '(';
        [[maybe_unused]] const char* separator = "";
        ((text += separator, AppendArgument(text, args), separator = ", "), ...);
        text += ')';
        return text;
    }

    std::map<GLenum, GLint> integers;          // glGetIntegerv answers; others write nothing
    std::map<GLenum, std::string> strings;     // glGetString answers; others return null
    std::set<std::string> resolvableProcs;     // optional entry points that resolve
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
    GLuint nextName = 1;

    // Used by the recording functions.
    static RecordingGLES2& Active();
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }

private:
    template<class T>
    static void AppendArgument(std::string& text, T value)
    {
        if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
            text += value == nullptr ? "null" : "ptr";
        else if constexpr (std::is_floating_point_v<T>)
            AppendFloat(text, static_cast<double>(value));
        else if constexpr (std::is_signed_v<T>)
            text += std::to_string(static_cast<long long>(value));
        else
            text += std::to_string(static_cast<unsigned long long>(value));
    }
    static void AppendFloat(std::string& text, double value);

    GLES2Api m_Table;
    const GLES2Api* m_Previous;
    RecordingGLES2* m_PreviousActive;
    std::vector<std::string> m_Calls;
};
