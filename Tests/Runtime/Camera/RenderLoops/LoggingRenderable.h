#pragma once

#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"

// A camera renderable that adds its name to a log each time it is rendered.
class LoggingRenderable : public Renderable
{
public:
    LoggingRenderable(std::vector<std::string>& log, const char* name) : m_Log(log), m_Name(name) {}
    void RenderRenderable(const CullResults&) override { m_Log.push_back(m_Name); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};
