#pragma once

#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxDeviceTestFixture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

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
    // A 2D texture of one image with new pixel memory of the shape.
    Texture2D* MakeTexture(int width, int height, int format = kTexFormatRGBA32, int flags = 0)
    {
        Texture2D* const texture = Make<Texture2D>();
        EXPECT_TRUE(texture->AllocateImage(width, height, static_cast<TextureFormat>(format), flags, 1));
        return texture;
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
