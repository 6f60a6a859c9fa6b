/*
 * Collects a shader's messages in an ordered set, where warnings sit beside errors but do not make
 * the shader count as failed.
 */
#include "Runtime/Shaders/Parser/ShaderErrors.h"

#include <algorithm>

void ShaderErrors::AddShaderError(const char* message, int line, bool warning)
{
    ShaderError record;
    record.message = message;
    record.line = line;
    record.warning = warning;
    m_Errors.insert(std::move(record));
}

bool ShaderErrors::HasErrors() const
{
    return std::any_of(m_Errors.begin(), m_Errors.end(), [](const ShaderError& record) { return !record.warning; });
}
