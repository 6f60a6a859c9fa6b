using System.Collections;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // The font's texture-rebuild callback as the engine invokes it.
    public static class FontCallbackCases
    {
        public static IEnumerator Callbacks(CaseTable t)
        {
            Font font = new Font("Rebuilt");
            MethodInfo invoke = typeof(Font).GetMethod("InvokeFontTextureRebuildCallback_Internal",
                                                       BindingFlags.Instance | BindingFlags.NonPublic);
            invoke.Invoke(font, null);
            t.True("without a callback nothing runs", font.textureRebuildCallback == null);
            int calls = 0;
            FontTextureRebuildCallback count = () => calls++;
            font.fontTextureRebuildCallback += count;
            font.fontTextureRebuildCallback += count;
            invoke.Invoke(font, null);
            t.Equal("added twice runs twice", calls, 2);
            font.fontTextureRebuildCallback -= count;
            invoke.Invoke(font, null);
            t.Equal("removed once runs once", calls, 3);
            font.textureRebuildCallback = null;
            invoke.Invoke(font, null);
            t.Equal("replaced by null runs none", calls, 3);
            yield return null;
        }
    }
}
