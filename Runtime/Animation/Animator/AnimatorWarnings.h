#pragma once

class Object;

// An Animator's warnings about misuse and missing data: logged with the Animator as context,
// only while they are on (the default).
class AnimatorWarnings
{
public:
    explicit AnimatorWarnings(const Object& context) : m_Context(context) {}

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsEnabled() const { return m_Enabled; }
    void Log(const char* message) const;

private:
    const Object& m_Context;
    bool m_Enabled = true;
};
