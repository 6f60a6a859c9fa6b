/*
 * Turns render-state descriptors into device objects and applies them to GL, skipping calls whose
 * values m_Cache already holds. The Create methods translate a descriptor once and return a
 * pointer into a map, and the Set methods use that pointer to spot a repeated state. Code that
 * changes GL behind a state object, as Clear does, must update m_Cache and reset the current
 * pointer, or the next Set call would return early with the wrong GL state. The cache also feeds
 * the draw code, which reads the alpha function and reference from it.
 */
#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES20/GLES2StateTranslation.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const int kColorMaskAll = 15;

// The device object of a descriptor: the stored one, or a new one that `fill` completes.
template<class Map, class Fill>
const typename Map::mapped_type* FindOrCreate(Map& states, const typename Map::key_type& state, Fill fill)
{
    // Equal descriptors get the same address, which is what lets the Set methods compare pointers.
    // The device keeps these addresses as its current states, so the map must not move its
    // elements when it grows, and callers must not free them.
    const auto found = states.find(state);
    if (found != states.end())
        return &found->second;
    typename Map::mapped_type device;
    device.sourceState = state;
    fill(device);
    return &states.emplace(state, device).first->second;
}

bool IsBlendingOff(const GfxBlendState& state)
{
    // Factors one and zero give source * 1 + destination * 0, which is the plain source colour, so
    // GL blending can be turned off. Colour and alpha must both meet this.
    return state.srcBlend == kBlendOne && state.dstBlend == kBlendZero && state.srcBlendAlpha == kBlendOne &&
           state.dstBlendAlpha == kBlendZero;
}
}

const DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state)
{
    return FindOrCreate(m_BlendStates, state, [&state](DeviceBlendStateGLES20& device) {
        device.srcBlend = TranslateBlendFactor(state.srcBlend);
        device.dstBlend = TranslateBlendFactor(state.dstBlend);
        device.srcBlendAlpha = TranslateBlendFactor(state.srcBlendAlpha);
        device.dstBlendAlpha = TranslateBlendFactor(state.dstBlendAlpha);
        device.blendOp = TranslateBlendOp(state.blendOp);
        device.blendOpAlpha = TranslateBlendOp(state.blendOpAlpha);
        TranslateCompareFunction(state.alphaTest);  // reports a bad code once
    });
}

const DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state)
{
    return FindOrCreate(m_DepthStates, state, [&state](DeviceDepthStateGLES20& device) {
        device.depthFunc = TranslateCompareFunction(state.depthFunc);
    });
}

const DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state)
{
    return FindOrCreate(m_StencilStates, state, [&state](DeviceStencilStateGLES20& device) {
        device.stencilFuncFront = TranslateCompareFunction(state.stencilFuncFront);
        device.stencilFailOpFront = TranslateStencilOp(state.stencilFailOpFront);
        device.stencilZFailOpFront = TranslateStencilOp(state.stencilZFailOpFront);
        device.stencilPassOpFront = TranslateStencilOp(state.stencilPassOpFront);
        device.stencilFuncBack = TranslateCompareFunction(state.stencilFuncBack);
        device.stencilFailOpBack = TranslateStencilOp(state.stencilFailOpBack);
        device.stencilZFailOpBack = TranslateStencilOp(state.stencilZFailOpBack);
        device.stencilPassOpBack = TranslateStencilOp(state.stencilPassOpBack);
    });
}

const DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state)
{
    // Nothing is translated ahead of time, because SetRasterState works from the source descriptor
    // itself.
    return FindOrCreate(m_RasterStates, state, [](DeviceRasterStateGLES20&) {});
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The reference value is not part of the state object, so the same object with another
    // alphaRef still has to go through.
    if (state == m_CurrentBlendState && alphaRef == m_Cache.alphaRef)
        return;
    m_CurrentBlendState = state;
    // Null only forgets the current state and leaves GL as it is; the next non-null state is then
    // applied in full against the cache.
    if (state == nullptr)
        return;
    const GLES2Api& gl = GetGLES2Api();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const DeviceBlendStateGLES20& device = static_cast<const DeviceBlendStateGLES20&>(*state);
    const GfxBlendState& desc = device.sourceState;

    // A target without colour gets mask 0 whatever the descriptor asks for, so the result depends
    // on the active target as well as on the state.
    int mask = m_ActiveTarget.hasColor ? desc.renderTargetWriteMask : 0;
    const bool blendingOff = IsBlendingOff(desc);
    // On GPUs flagged for it, a partial mask combined with blending on a multisampled target is
    // widened to all channels. A mask of 0 stays 0, so colour writes that are off remain off.
    if (mask != 0 && mask != kColorMaskAll && caps.needsColorMaskWorkaround && !blendingOff &&
        m_ActiveTarget.multisampled)
        mask = kColorMaskAll;
    if (mask != m_Cache.colorWriteMask)
    {
        // The mask runs from red in bit 3 to alpha in bit 0: 14 writes red, green and blue but not
        // alpha.
        gl.ColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        m_Cache.colorWriteMask = mask;
    }

    if (!blendingOff)
    {
        // Factors and equations are sent only while blending is on, since GL ignores them
        // otherwise. The cache keeps the last values sent, so turning blending back on with the
        // same factors costs one Enable.
        const int src = static_cast<int>(device.srcBlend), dst = static_cast<int>(device.dstBlend);
        const int srcA = static_cast<int>(device.srcBlendAlpha), dstA = static_cast<int>(device.dstBlendAlpha);
        if (src != m_Cache.srcBlend || dst != m_Cache.dstBlend || srcA != m_Cache.srcBlendAlpha ||
            dstA != m_Cache.dstBlendAlpha)
        {
            gl.BlendFuncSeparate(device.srcBlend, device.dstBlend, device.srcBlendAlpha, device.dstBlendAlpha);
            m_Cache.srcBlend = src;
            m_Cache.dstBlend = dst;
            m_Cache.srcBlendAlpha = srcA;
            m_Cache.dstBlendAlpha = dstA;
        }
        const int op = static_cast<int>(device.blendOp), opA = static_cast<int>(device.blendOpAlpha);
        if (op != m_Cache.blendOp || opA != m_Cache.blendOpAlpha)
        {
            const bool usesMinMax = desc.blendOp == kBlendOpMin || desc.blendOp == kBlendOpMax ||
                                    desc.blendOpAlpha == kBlendOpMin || desc.blendOpAlpha == kBlendOpMax;
            // Without min/max support the equation is neither sent nor cached. The previous
            // equation stays in force, and the cache still says what GL really holds.
            if (!usesMinMax || caps.hasBlendMinMax)
            {
                gl.BlendEquationSeparate(device.blendOp, device.blendOpAlpha);
                m_Cache.blendOp = op;
                m_Cache.blendOpAlpha = opA;
            }
        }
        // The cache is compared with 1 here and with 0 in the other branch, so a value that is
        // neither forces the GL call both ways.
        if (m_Cache.blendEnabled != 1)
        {
            gl.Enable(GL_BLEND);
            m_Cache.blendEnabled = 1;
        }
    }
    else if (m_Cache.blendEnabled != 0)
    {
        gl.Disable(GL_BLEND);
        m_Cache.blendEnabled = 0;
    }

    int alphaFunc = desc.alphaTest;
    // The test is dropped for such low references on these GPUs. The changed function is also what
    // gets cached, so FillFixedFunctionKey leaves the test out of the generated program too.
    if (caps.isAdrenoOrPowerVR && alphaFunc == kFuncGreater && alphaRef <= 0.01f)
        alphaFunc = kFuncDisabled;
    if (caps.hasAlphaTestQCOM && (alphaFunc != m_Cache.alphaFunc || alphaRef != m_Cache.alphaRef))
    {
        if (alphaFunc != kFuncDisabled)
        {
            GetExtensionEntryPoints().AlphaFuncQCOM(TranslateCompareFunction(alphaFunc), alphaRef);
            gl.Enable(GL_ALPHA_TEST_QCOM);
        }
        else
        {
            gl.Disable(GL_ALPHA_TEST_QCOM);
        }
    }
    // Cached even without the device's own alpha test, because the generated programs then do the
    // test: the key takes the function and BeforeDrawCall passes on the reference.
    m_Cache.alphaFunc = alphaFunc;
    m_Cache.alphaRef = alphaRef;
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    if (state == m_CurrentDepthState)
        return;
    m_CurrentDepthState = state;
    if (state == nullptr)
        return;
    const GLES2Api& gl = GetGLES2Api();
    const DeviceDepthStateGLES20& device = static_cast<const DeviceDepthStateGLES20&>(*state);
    if (static_cast<int>(device.depthFunc) != m_Cache.depthFunc)
    {
        // GL_NEVER serves as the mark for a depth test that is switched off, not for one that
        // rejects everything. With the test disabled GL passes each fragment and writes no depth,
        // whatever the depth mask says.
        if (device.depthFunc == GL_NEVER)
        {
            gl.Disable(GL_DEPTH_TEST);
        }
        else
        {
            gl.DepthFunc(device.depthFunc);
            gl.Enable(GL_DEPTH_TEST);
        }
        m_Cache.depthFunc = static_cast<int>(device.depthFunc);
    }
    const int depthWrite = device.sourceState.depthWrite;
    if (depthWrite != m_Cache.depthWrite)
    {
        gl.DepthMask(depthWrite != 0);
        m_Cache.depthWrite = depthWrite;
    }
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    // Only the object and the reference are compared. Once either differs, the whole stencil setup
    // is sent again, with no check of single values.
    if (state == m_CurrentStencilState && stencilRef == m_Cache.stencilRef)
        return;
    m_CurrentStencilState = state;
    if (state == nullptr)
        return;
    const GLES2Api& gl = GetGLES2Api();
    const DeviceStencilStateGLES20& device = static_cast<const DeviceStencilStateGLES20&>(*state);
    const GfxStencilState& desc = device.sourceState;
    if (desc.stencilEnable)
        gl.Enable(GL_STENCIL_TEST);
    else
        gl.Disable(GL_STENCIL_TEST);
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        gl.StencilFuncSeparate(GL_FRONT, device.stencilFuncFront, stencilRef, desc.readMask);
        gl.StencilOpSeparate(GL_FRONT, device.stencilFailOpFront, device.stencilZFailOpFront, device.stencilPassOpFront);
        gl.StencilFuncSeparate(GL_BACK, device.stencilFuncBack, stencilRef, desc.readMask);
        gl.StencilOpSeparate(GL_BACK, device.stencilFailOpBack, device.stencilZFailOpBack, device.stencilPassOpBack);
    }
    else
    {
        // Without two-sided support the front settings apply to both faces, and the back settings
        // of the descriptor have no effect.
        gl.StencilFunc(device.stencilFuncFront, stencilRef, desc.readMask);
        gl.StencilOp(device.stencilFailOpFront, device.stencilZFailOpFront, device.stencilPassOpFront);
    }
    gl.StencilMask(desc.writeMask);
    m_Cache.stencilRef = stencilRef;
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    // There is no early return for a repeated object here; the comparisons with the cache below
    // keep redundant calls away.
    m_CurrentRasterState = state;
    if (state == nullptr)
        return;
    const GLES2Api& gl = GetGLES2Api();
    const GfxRasterState& desc = state->sourceState;
    if (desc.cullMode != m_Cache.culling)
    {
        switch (desc.cullMode)
        {
        case kCullOff:
            gl.Disable(GL_CULL_FACE);
            break;
        case kCullFront:
            gl.CullFace(GL_FRONT);
            gl.Enable(GL_CULL_FACE);
            break;
        case kCullBack:
            gl.CullFace(GL_BACK);
            gl.Enable(GL_CULL_FACE);
            break;
        default:
            break;
        }
        m_Cache.culling = desc.cullMode;
    }
    const float factor = desc.slopeScaledDepthBias;
    const float units = static_cast<float>(desc.depthBias);
    if (factor != m_Cache.polygonOffsetFactor || units != m_Cache.polygonOffsetUnits)
    {
        gl.PolygonOffset(factor, units);
        // The offset is switched off only when both parts are zero: a factor of 0 with units of -1
        // still needs it enabled.
        if (factor == 0.0f && units == 0.0f)
            gl.Disable(GL_POLYGON_OFFSET_FILL);
        else
            gl.Enable(GL_POLYGON_OFFSET_FILL);
        m_Cache.polygonOffsetFactor = factor;
        m_Cache.polygonOffsetUnits = units;
    }
}

void GfxDeviceGLES20::Clear(uint32_t clearFlags, const float color[4], float depth, int stencil)
{
    m_DrawnSincePresent = true;
    // A game that draws only to the screen switches no target: its first clear learns the screen.
    EnsureDefaultFramebuffer();
    const GLES2Api& gl = GetGLES2Api();
    GLbitfield bits = 0;
    if ((clearFlags & kGfxClearColor) != 0 && m_ActiveTarget.hasColor)
    {
        // glClear obeys the colour mask, so a partial mask would leave channels uncleared.
        // Forgetting the blend state makes the next SetBlendState run in full and restore its own
        // mask, even for the same object.
        if (m_Cache.colorWriteMask != kColorMaskAll)
        {
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_Cache.colorWriteMask = kColorMaskAll;
            m_CurrentBlendState = nullptr;
        }
        gl.ClearColor(color[0], color[1], color[2], color[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if ((clearFlags & kGfxClearDepth) != 0)
    {
        // Depth writes must be on for glClear to reach the depth buffer. As with colour, the
        // current state is forgotten so that the next SetDepthState puts its own write flag back.
        gl.DepthMask(GL_TRUE);
        m_Cache.depthWrite = 1;
        m_CurrentDepthState = nullptr;
        gl.ClearDepthf(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((clearFlags & kGfxClearStencil) != 0)
    {
        gl.ClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    gl.Clear(bits);
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable)
{
    if (enable == m_UserBackface)
        return;
    m_UserBackface = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES20::ApplyFrontFace()
{
    // The two flags cancel each other: one alone selects counter-clockwise front faces, while both
    // or neither select clockwise. A change to either flag needs this call to take effect.
    GetGLES2Api().FrontFace(m_UserBackface != m_NormalizationBackface ? GL_CCW : GL_CW);
}

void GfxDeviceGLES20::DisableDepthTestGLES20()
{
    // Stores the same mark SetDepthState uses for a disabled test, so the cache and GL agree.
    m_Cache.depthFunc = GL_NEVER;
    GetGLES2Api().Disable(GL_DEPTH_TEST);
}

void GfxDeviceGLES20::UseGLProgramCached(GLuint program)
{
    // This comparison is right only while program changes go through here; a direct glUseProgram
    // would leave m_CurrentGLProgram out of date. Program 0 leaves no program in use.
    if (static_cast<int>(program) == m_CurrentGLProgram)
        return;
    GetGLES2Api().UseProgram(program);
    m_CurrentGLProgram = static_cast<int>(program);
}

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    // Kept so that GetViewport can answer from memory without a glGet query.
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    GetGLES2Api().Viewport(x, y, width, height);
}

void GfxDeviceGLES20::GetViewport(int out[4]) const
{
    std::memcpy(out, m_Viewport, sizeof(m_Viewport));
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    const GLES2Api& gl = GetGLES2Api();
    // The test is enabled once and stays on, while the rectangle is sent on each call, even if
    // unchanged.
    if (m_Cache.scissor != 1)
    {
        gl.Enable(GL_SCISSOR_TEST);
        m_Cache.scissor = 1;
    }
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
    gl.Scissor(x, y, width, height);
}

void GfxDeviceGLES20::DisableScissor()
{
    // Only the test is switched off. The stored rectangle stays, so GetScissorRect still returns
    // the last one set.
    if (m_Cache.scissor != 0)
        GetGLES2Api().Disable(GL_SCISSOR_TEST);
    m_Cache.scissor = 0;
}

void GfxDeviceGLES20::GetScissorRect(int out[4]) const
{
    std::memcpy(out, m_ScissorRect, sizeof(m_ScissorRect));
}
