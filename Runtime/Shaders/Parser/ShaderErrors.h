#pragma once

#include <set>

#include "Runtime/Utilities/EngineString.h"

// One message about a shader's text: where it is (line -1: no line; 0: the whole shader) and
// whether it is only a warning.
struct ShaderError
{
    LabelledString<kMemShader> message;
    LabelledString<kMemShader> messageDetails;  // left empty by every producer
    int line = -1;
    bool warning = false;

    // Ordered by line, then by message bytes; two records of one line and message are one record.
    bool operator<(const ShaderError& other) const
    {
        if (line != other.line)
            return line < other.line;
        return message < other.message;
    }
};

// The ordered, de-duplicated messages of one shader, filled by the scanner, the parser, GPU program
// creation and conversion; owned by the caller that reads them afterwards.
class ShaderErrors
{
public:
    typedef std::set<ShaderError, std::less<ShaderError>, stl_allocator<ShaderError, kMemShader>> Records;

    // Adds a record unless one of this line and message exists (the first one, with its warning flag,
    // stays).
    void AddShaderError(const char* message, int line, bool warning);
    void Clear() { m_Errors.clear(); }
    // True when any record is an error, not a warning.
    bool HasErrors() const;

    const Records& GetErrors() const { return m_Errors; }
    bool IsEmpty() const { return m_Errors.empty(); }
    size_t GetCount() const { return m_Errors.size(); }

private:
    Records m_Errors;
};
