#pragma once

#include "Platform/Display/GLLayer.h"
#include "Platform/Display/View.h"

// A view drawn with OpenGL ES through its GL layer.
class GLView : public View
{
public:
    explicit GLView(const Rectf& frame) : View(frame), m_Layer(*this) {}

    GLLayer* GetGLLayer() override { return &m_Layer; }

private:
    GLLayer m_Layer;
};
