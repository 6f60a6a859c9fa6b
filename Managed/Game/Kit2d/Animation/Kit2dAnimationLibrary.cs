using TamsoEngine;

// The clips animators play from; a clip's index in clipList is its clip index. Null elements are
// skipped by the lookups.
public class Kit2dAnimationLibrary : MonoBehaviour
{
    public Kit2dSpriteAnimationClip[] clipList = new Kit2dSpriteAnimationClip[0];

    int ClipCount
    {
        get { return clipList != null ? clipList.Length : 0; }
    }

    public Kit2dSpriteAnimationClip FindClip(string name)
    {
        int index = IndexOfName(name);
        return index < 0 ? null : clipList[index];
    }

    // Null for an index out of range and for an empty clip.
    public Kit2dSpriteAnimationClip ClipAt(int index)
    {
        if (index < 0 || index >= ClipCount || clipList[index] == null || clipList[index].IsEmpty)
            return null;
        return clipList[index];
    }

    public int IndexOfName(string name)
    {
        for (int i = 0; i < ClipCount; i++)
        {
            if (clipList[i] != null && string.CompareOrdinal(clipList[i].clipName, name) == 0)
                return i;
        }
        return -1;
    }

    public int IndexOfClip(Kit2dSpriteAnimationClip clip)
    {
        for (int i = 0; i < ClipCount; i++)
        {
            if (ReferenceEquals(clipList[i], clip))
                return i;
        }
        return -1;
    }

    // The first clip that is not empty and whose first frame shows an image.
    public Kit2dSpriteAnimationClip FirstPlayableClip()
    {
        for (int i = 0; i < ClipCount; i++)
        {
            Kit2dSpriteAnimationClip clip = clipList[i];
            if (clip == null || clip.IsEmpty)
                continue;
            Kit2dSpriteAnimationFrame first = clip.frameList[0];
            if (first != null && first.atlas != null && first.spriteIndex != -1)
                return clip;
        }
        return null;
    }
}
