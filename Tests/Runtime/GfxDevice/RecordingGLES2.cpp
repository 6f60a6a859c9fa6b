/*
 * Fills a GL function table with functions that write each call as text into the active recorder.
 * The core function list is expanded twice, first into one stub per function and then into the
 * table slots, after which functions with a useful answer replace some stubs. GL functions carry
 * no object pointer, so they find their recorder through s_Active. The constructor sets that
 * pointer and the destructor puts the earlier one back, so recorders may nest if they are
 * destroyed in reverse order.
 */
#include "RecordingGLES2.h"

#include <cstdio>

// "(a, b)" becomes ", a, b" and "()" nothing.
#define TAMSO_COMMA_ARGUMENTS(...) __VA_OPT__(, ) __VA_ARGS__

namespace
{
// Null while no recorder lives; Active dereferences it unchecked, so the table functions need a
// living recorder.
RecordingGLES2* s_Active = nullptr;

// Value-initialises the result: a stub returning a number gives 0, one returning a pointer gives
// null, and for void the body is empty.
template<class Result>
Result DefaultResult()
{
    if constexpr (!std::is_void_v<Result>)
        return Result();
}

// The arguments arrive with their parentheses, which turns the helper's name in front of them into
// a macro call: Enable with (cap) records Call("glEnable", cap).
#define TAMSO_RECORDING_FUNCTION(result, name, parameters, arguments)                                          \
    result GL_APIENTRY Record##name parameters                                                                    \
    {                                                                                                             \
        RecordingGLES2::Active().Record(RecordingGLES2::Call("gl" #name TAMSO_COMMA_ARGUMENTS arguments)); \
        return DefaultResult<result>();                                                                           \
    }
TAMSO_GLES2_CORE_FUNCTIONS(TAMSO_RECORDING_FUNCTION)
#undef TAMSO_RECORDING_FUNCTION

void GL_APIENTRY AnswerGetIntegerv(GLenum name, GLint* value)
{
    RecordingGLES2& gl = RecordingGLES2::Active();
    gl.Record(RecordingGLES2::Call("glGetIntegerv", name, value));
    const auto found = gl.integers.find(name);
    if (found != gl.integers.end())
        *value = found->second;
}

const GLubyte* GL_APIENTRY AnswerGetString(GLenum name)
{
    RecordingGLES2& gl = RecordingGLES2::Active();
    gl.Record(RecordingGLES2::Call("glGetString", name));
    const auto found = gl.strings.find(name);
    // The pointer leads into the string held by the map, so it is valid only until that entry is
    // changed or erased.
    return found != gl.strings.end() ? reinterpret_cast<const GLubyte*>(found->second.c_str()) : nullptr;
}

GLenum GL_APIENTRY AnswerCheckFramebufferStatus(GLenum target)
{
    RecordingGLES2& gl = RecordingGLES2::Active();
    gl.Record(RecordingGLES2::Call("glCheckFramebufferStatus", target));
    return gl.framebufferStatus;
}

// The name is a template parameter because the table needs plain function pointers. It must be a
// named array, as a string literal cannot be a template argument.
template<const char* Name>
void GL_APIENTRY AnswerGenNames(GLsizei count, GLuint* names)
{
    RecordingGLES2& gl = RecordingGLES2::Active();
    gl.Record(RecordingGLES2::Call(Name, count, names));
    // One counter serves textures, buffers, framebuffers and renderbuffers: from 1, generating two
    // textures gives 1 and 2, and the next buffer gets 3.
    for (GLsizei i = 0; i < count; ++i)
        names[i] = gl.nextName++;
}
constexpr char kGenTextures[] = "glGenTextures";
constexpr char kGenBuffers[] = "glGenBuffers";
constexpr char kGenFramebuffers[] = "glGenFramebuffers";
constexpr char kGenRenderbuffers[] = "glGenRenderbuffers";

void GL_APIENTRY RecordAlphaFuncQCOM(GLenum function, GLclampf reference)
{
    RecordingGLES2::Active().Record(RecordingGLES2::Call("glAlphaFuncQCOM", function, reference));
}

// Resolved entry points other than glAlphaFuncQCOM only need to be non-null.
void UnrecordedExtensionFunction() {}

void* AnswerGetProcAddress(const char* name)
{
    const RecordingGLES2& gl = RecordingGLES2::Active();
    if (gl.resolvableProcs.count(name) == 0)
        return nullptr;
    if (std::string(name) == "glAlphaFuncQCOM")
        return reinterpret_cast<void*>(&RecordAlphaFuncQCOM);
    return reinterpret_cast<void*>(&UnrecordedExtensionFunction);
}
}

RecordingGLES2::RecordingGLES2() : m_PreviousActive(s_Active)
{
// Every core slot gets its stub first; the assignments after it overwrite some of them and would
// be lost if they came earlier.
#define TAMSO_RECORDING_ENTRY(result, name, parameters, arguments) m_Table.name = &Record##name;
    TAMSO_GLES2_CORE_FUNCTIONS(TAMSO_RECORDING_ENTRY)
#undef TAMSO_RECORDING_ENTRY
    m_Table.GetIntegerv = &AnswerGetIntegerv;
    m_Table.GetString = &AnswerGetString;
    m_Table.CheckFramebufferStatus = &AnswerCheckFramebufferStatus;
    m_Table.GenTextures = &AnswerGenNames<kGenTextures>;
    m_Table.GenBuffers = &AnswerGenNames<kGenBuffers>;
    m_Table.GenFramebuffers = &AnswerGenNames<kGenFramebuffers>;
    m_Table.GenRenderbuffers = &AnswerGenNames<kGenRenderbuffers>;
    m_Table.GetProcAddress = &AnswerGetProcAddress;
    s_Active = this;
    m_Previous = SetGLES2Api(&m_Table);
}

RecordingGLES2::~RecordingGLES2()
{
    SetGLES2Api(m_Previous);
    s_Active = m_PreviousActive;
}

RecordingGLES2& RecordingGLES2::Active()
{
    return *s_Active;
}

int RecordingGLES2::Count(const std::string& call) const
{
    int count = 0;
    for (const std::string& made : m_Calls)
        count += made == call ? 1 : 0;
    return count;
}

std::vector<std::string> RecordingGLES2::CallsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& made : m_Calls)
    {
        // A call shorter than the prefix does not match, since compare then sees fewer characters.
        // An empty prefix matches every call.
        if (made.compare(0, prefix.size(), prefix) == 0)
            found.push_back(made);
    }
    return found;
}

void RecordingGLES2::AppendFloat(std::string& text, double value)
{
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros, so 1.0 becomes "1" and 0.5 stays
    // "0.5". Values that agree in those digits get the same text.
    std::snprintf(buffer, sizeof(buffer), "%g", value);
    text += buffer;
}

#undef TAMSO_COMMA_ARGUMENTS
