#pragma once

class Object;
class Texture2D;

// The source texture of one image input of a procedural material, followed through the
// texture's lifetime. The generation thread reads the texture only inside a SourceRead, and a
// texture being destroyed leaves every input that holds it once the read in progress is done,
// so that no read ever reaches a freed texture. Set is for the main thread and the loading
// threads; reads may come from any thread.
class ProceduralSourceTexture
{
public:
    ProceduralSourceTexture() = default;
    ~ProceduralSourceTexture() { Set(nullptr); }
    ProceduralSourceTexture(const ProceduralSourceTexture&) = delete;
    ProceduralSourceTexture& operator=(const ProceduralSourceTexture&) = delete;

    // Follows the texture; null, or a texture already destroyed, leaves the input without a source.
    void Set(Texture2D* texture);

    // The source, kept alive for the read's scope: null once the texture is destroyed.
    class SourceRead
    {
    public:
        explicit SourceRead(const ProceduralSourceTexture& source);
        ~SourceRead();
        SourceRead(const SourceRead&) = delete;
        SourceRead& operator=(const SourceRead&) = delete;

        Texture2D* Get() const { return m_Texture; }

    private:
        Texture2D* m_Texture;
    };

private:
    static void OnTextureEvent(void* userData, Object* object, ObjectEventType eventType);

    Texture2D* m_Texture = nullptr;
};
