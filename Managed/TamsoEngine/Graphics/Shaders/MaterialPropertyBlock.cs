using System;

namespace TamsoEngine
{
    // Shader property values for renderers and queued draws, without material copies. The block
    // owns a native property sheet, made by the constructor and freed by the finalizer. Every
    // add appends; each getter finds the first entry of its name and shape.
    public sealed partial class MaterialPropertyBlock
    {
#pragma warning disable 169
        // The native sheet, which only the engine reads and writes; zero when there is none.
        IntPtr m_Ptr;
#pragma warning restore 169

        public MaterialPropertyBlock()
        {
            InitBlock();
        }

        ~MaterialPropertyBlock()
        {
            DestroyBlock();
        }

        public void AddFloat(string propertyName, float value)
        {
            AddFloat(Shader.PropertyToID(propertyName), value);
        }

        public void AddVector(string propertyName, Vector4 value)
        {
            AddVector(Shader.PropertyToID(propertyName), value);
        }

        public void AddColor(string propertyName, Color value)
        {
            AddColor(Shader.PropertyToID(propertyName), value);
        }

        public void AddMatrix(string propertyName, Matrix4x4 value)
        {
            AddMatrix(Shader.PropertyToID(propertyName), value);
        }

        public void AddTexture(string propertyName, Texture value)
        {
            AddTexture(Shader.PropertyToID(propertyName), value);
        }

        public float GetFloat(string propertyName)
        {
            return GetFloat(Shader.PropertyToID(propertyName));
        }

        public Vector4 GetVector(string propertyName)
        {
            return GetVector(Shader.PropertyToID(propertyName));
        }

        public Matrix4x4 GetMatrix(string propertyName)
        {
            return GetMatrix(Shader.PropertyToID(propertyName));
        }

        public Texture GetTexture(string propertyName)
        {
            return GetTexture(Shader.PropertyToID(propertyName));
        }
    }
}
