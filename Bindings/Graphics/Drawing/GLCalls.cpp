/*
 * Turns script GL calls into device calls for immediate shapes, view and projection loads, the
 * viewport and clears. The matrix functions work on the device's current view, world and
 * projection matrices and on three stacks shared by the whole program: a push hands the device's
 * matrices to the stacks, a pop loads the stacks' tops into the device. Setting the view resets
 * the device's world matrix, so code that must keep a world matrix sets the view first and the
 * world after it.
 */
#include "Bindings/Graphics/Drawing/GLCalls.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Render/CameraRender.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsStateOperations.h"
#include "Runtime/Graphics/DrawingMatrixStacks.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"

namespace
{
constexpr float kGLOrthoNear = -1.0f;
constexpr float kGLOrthoFar = 100.0f;
}

void BeginImmediateForScripts(int mode)
{
    int shape = 0;
    // The numbers are OpenGL's primitive codes (GL_LINES is 1, GL_QUADS is 7); the device has its
    // own constants, so they are mapped and not passed through.
    switch (mode)
    {
    case 1: shape = kImmediateLines; break;
    case 4: shape = kImmediateTriangles; break;
    case 5: shape = kImmediateStrip; break;
    case 7: shape = kImmediateQuads; break;
    default: RaiseTamsoExceptionMessage("Invalid mode for GL.Begin");
    }
    GetGfxDevice().ImmediateBegin(shape);
}

void LoadOrthoForScripts()
{
    LoadOrthoMatrix(GetGfxDevice(), kGLOrthoNear, kGLOrthoFar, false);
}

void LoadCameraPixelMatrixForScripts()
{
    const RenderManager* const manager = GetRenderManagerPtr();
    const Camera* const camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera != nullptr)
        LoadPixelMatrix(GetCameraScreenRect(camera), GetGfxDevice(), true, false);
}

void LoadPixelMatrixForScripts(float left, float right, float bottom, float top)
{
    // Edges become an origin and a size, and the signs are kept: left 0, right 800, bottom 600,
    // top 0 gives the rectangle (0, 600, 800, -600), whose negative height turns y downwards.
    LoadPixelMatrix(Rectf(left, bottom, right - left, top - bottom), GetGfxDevice(), true, false);
}

void SetViewportForScripts(const Rectf& pixelRect)
{
    SetGLViewport(GetGfxDevice(), pixelRect);
}

void LoadIdentityViewForScripts()
{
    // The device resets the world matrix with the view; the world matrix a script set stays.
    GfxDevice& device = GetGfxDevice();
    // Held by value, since the device's own matrix is overwritten by the SetViewMatrix call below.
    const Matrix4x4f world = device.GetWorldMatrix();
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(world.GetPtr());
}

Matrix4x4f DeviceWorldViewMatrix()
{
    Matrix4x4f matrix;
    GetGfxDevice().GetWorldViewMatrix(matrix);
    return matrix;
}

void PushMatricesForScripts()
{
    const GfxDevice& device = GetGfxDevice();
    GetViewMatrixStack().Push(device.GetViewMatrix());
    GetWorldMatrixStack().Push(device.GetWorldMatrix());
    GetProjectionMatrixStack().Push(device.GetProjectionMatrix());
}

void PopMatricesForScripts()
{
    MatrixStack& world = GetWorldMatrixStack();
    MatrixStack& view = GetViewMatrixStack();
    MatrixStack& projection = GetProjectionMatrixStack();
    // All three stacks drop their entry before any top is read, so the device receives one
    // matching set of matrices.
    world.Pop();
    view.Pop();
    projection.Pop();
    // The view first: setting it resets the world matrix.
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(view.GetTop().GetPtr());
    device.SetWorldMatrix(world.GetTop().GetPtr());
    device.SetProjectionMatrix(projection.GetTop());
}

Matrix4x4f GPUProjectionMatrixForScripts(const Matrix4x4f& projection, bool renderIntoTexture)
{
    Matrix4x4f result = projection;
    if (GetGfxDevice().UsesOpenGLTextureCoords())
        return result;
    // Negating row 1 negates clip-space y for every point, which turns the image upside down in
    // the texture.
    if (renderIntoTexture)
    {
        for (int column = 0; column < 4; ++column)
            result.Get(1, column) = -result.Get(1, column);
    }
    // Maps clip depth from GL's -w..w to 0..w by z' = (z + w) / 2: z = -w gives 0, z = w gives w.
    // Row 3 yields w and is only read.
    for (int column = 0; column < 4; ++column)
        result.Get(2, column) = 0.5f * (result.Get(2, column) + result.Get(3, column));
    return result;
}

void ClearTargetForScripts(bool clearDepth, bool clearColor, const ColorRGBAf& color, float depth)
{
    uint32_t flags = 0;
    if (clearColor)
        flags |= kGfxClearColor;
    // Depth and stencil share one switch, so a script cannot clear one without the other.
    if (clearDepth)
        flags |= kGfxClearDepth | kGfxClearStencil;
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    ClearCurrentTarget(flags, rgba, depth, 0);
}

void ClearWithSkyboxForScripts(bool clearDepth, Camera* camera)
{
    if (camera != nullptr)
        ClearWithSkybox(clearDepth, *camera);
}

void InvalidateDeviceStateForScripts()
{
    // Invalidating may lose the device's matrices, so they wait on the stacks and are loaded again
    // afterwards.
    PushMatricesForScripts();
    GetGfxDevice().InvalidateState();
    PopMatricesForScripts();
}
