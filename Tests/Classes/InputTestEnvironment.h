#pragma once

#include "Classes/Display/ScreenManagerIPhone.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"

// A manager made by its class factory and placed in its manager-context slot, deleted with the test.
template<class T>
class InputManagerSlot
{
public:
    explicit InputManagerSlot(int slot)
        : m_Slot(slot), m_Manager(static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        SetManagerPtrInContext(slot, m_Manager);
    }
    ~InputManagerSlot()
    {
        SetManagerPtrInContext(m_Slot, nullptr);
        DeleteObject(m_Manager);
    }
    InputManagerSlot(const InputManagerSlot&) = delete;
    InputManagerSlot& operator=(const InputManagerSlot&) = delete;

    T* operator->() const { return m_Manager; }

private:
    int m_Slot;
    T* m_Manager;
};

// A screen manager of a fixed pixel size, installed while it lives.
class FixedScreenManager : public ScreenManagerIPhone
{
public:
    FixedScreenManager(int width, int height) : m_FixedWidth(width), m_FixedHeight(height) { SetScreenManagerIPhone(this); }
    ~FixedScreenManager() override { SetScreenManagerIPhone(nullptr); }
    int GetWidth() const override { return m_FixedWidth; }
    int GetHeight() const override { return m_FixedHeight; }

private:
    int m_FixedWidth;
    int m_FixedHeight;
};
