#pragma once

#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDeviceTestFixture.h"

// A recorded device with the objects a test made destroyed afterwards.
class TextureObjectTest : public RecordedDeviceTest
{
protected:
    ~TextureObjectTest() override
    {
        for (Object* object : m_Objects)
            DestroyAndDeleteObject(object);
    }

    template<class T>
    T* Make()
    {
        T* const object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        object->Reset();
        m_Objects.push_back(object);
        return object;
    }
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

private:
    std::vector<Object*> m_Objects;
};
