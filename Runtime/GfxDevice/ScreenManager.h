#pragma once

// The process-wide holder of the screen's size, its cursor state and the resolution requests
// that the end of a frame applies. The platform's subclass overrides what touches the real
// display; the application layer creates it (labelled kMemManager) and hands it to the engine
// before engine start-up, and engine shut-down destroys it. Main thread only.
class ScreenManager
{
public:
    virtual ~ScreenManager() = default;

    // End of frame: applies a pending resolution request.
    virtual void ApplyRequestedResolution() {}
    virtual int GetWidth() const { return 0; }
    virtual int GetHeight() const { return 0; }

    // The cursor and focus state the player keeps current; this system shows no cursor.
    virtual void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    virtual void SetIsFocused(bool focused) { m_Focused = focused; }
    virtual void SetShowCursor(bool show) { m_ShowCursor = show; }
    virtual void SetLockCursor(bool lock) { m_LockCursor = lock; }
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    bool GetIsFocused() const { return m_Focused; }
    bool GetShowCursor() const { return m_ShowCursor; }
    bool GetLockCursor() const { return m_LockCursor; }

private:
    bool m_CursorInsideWindow = false;
    bool m_Focused = true;
    bool m_ShowCursor = true;
    bool m_LockCursor = false;
};

// The screen manager handed over, or null before and after.
ScreenManager* GetScreenManagerPtr();
void SetScreenManager(ScreenManager* manager);
// Engine shut-down: destroys the manager handed over and clears it.
void ReleaseScreenManager();
