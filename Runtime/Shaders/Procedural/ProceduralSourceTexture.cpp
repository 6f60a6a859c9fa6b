#include "Runtime/Shaders/Procedural/ProceduralSourceTexture.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// Held by every read of a source texture and by every change of an input's source, the
// destruction of a followed texture included.
Mutex& SourceMutex()
{
    static Mutex s_Mutex;
    return s_Mutex;
}
}

void ProceduralSourceTexture::Set(Texture2D* texture)
{
    // A texture cannot be destroyed while the lifetime lock is held: one found in the instance
    // map stays alive until it is followed.
    ObjectLifetimeLock lifetime;
    if (texture != nullptr && Object::IDToPointerThreadSafe(texture->GetInstanceID()) != texture)
        texture = nullptr;
    Mutex::AutoLock lock(SourceMutex());
    if (texture == m_Texture)
        return;
    if (m_Texture != nullptr)
        m_Texture->RemoveEvent(&OnTextureEvent, this);
    m_Texture = texture;
    if (m_Texture != nullptr)
        m_Texture->AddEvent(&OnTextureEvent, this);
}

void ProceduralSourceTexture::OnTextureEvent(void* userData, Object*, ObjectEventType eventType)
{
    if (eventType != kObjectEventDestroyed)
        return;
    // Waits for a read in progress; the texture frees its event entries itself.
    Mutex::AutoLock lock(SourceMutex());
    static_cast<ProceduralSourceTexture*>(userData)->m_Texture = nullptr;
}

ProceduralSourceTexture::SourceRead::SourceRead(const ProceduralSourceTexture& source)
{
    SourceMutex().Lock();
    m_Texture = source.m_Texture;
}

ProceduralSourceTexture::SourceRead::~SourceRead()
{
    SourceMutex().Unlock();
}
