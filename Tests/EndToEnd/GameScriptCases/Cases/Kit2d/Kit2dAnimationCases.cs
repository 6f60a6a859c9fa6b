using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Clips and their library, the sprite animator and the animated sprite.
    public static class Kit2dAnimationCases
    {
        // A clip of count frames over entries 0, 1, ... of the atlas, every frame raising an event.
        static Kit2dSpriteAnimationClip Clip(string name, Kit2dSpriteAtlas atlas, int count, float rate, Kit2dClipPlayback mode)
        {
            Kit2dSpriteAnimationClip clip = new Kit2dSpriteAnimationClip();
            clip.clipName = name;
            clip.frameRate = rate;
            clip.playback = mode;
            clip.frameList = new Kit2dSpriteAnimationFrame[count];
            for (int i = 0; i < count; i++)
            {
                clip.frameList[i] = new Kit2dSpriteAnimationFrame();
                clip.frameList[i].atlas = atlas;
                clip.frameList[i].spriteIndex = i;
                clip.frameList[i].raisesEvent = true;
            }
            return clip;
        }

        static Kit2dAnimationLibrary Library(params Kit2dSpriteAnimationClip[] clips)
        {
            Kit2dAnimationLibrary library = new GameObject("Library").AddComponent<Kit2dAnimationLibrary>();
            library.clipList = clips;
            return library;
        }

        // An inactive sprite object with an animator: nothing advances it but the table.
        static Kit2dSpriteAnimator Animator(Kit2dSpriteAtlas atlas, Kit2dAnimationLibrary library, List<string> events)
        {
            Kit2dBasicSprite sprite = Kit2dFixtures.Sprite(atlas, 0);
            sprite.gameObject.SetActive(false);
            Kit2dSpriteAnimator animator = sprite.gameObject.AddComponent<Kit2dSpriteAnimator>();
            animator.clipLibrary = library;
            animator.frameEventRaised = (a, clip, frame) => events.Add("e" + frame + (a.Running ? "" : " idle"));
            animator.clipFinished = (a, clip) => events.Add("done" + (a.Running ? " running" : ""));
            return animator;
        }

        public static IEnumerator Library(CaseTable t)
        {
            Kit2dSpriteAnimationClip empty = new Kit2dSpriteAnimationClip();
            t.True("a new clip is empty", empty.IsEmpty && empty.frameList == null);
            t.Text("with the placeholder name", empty.clipName, Kit2dSpriteAnimationClip.PlaceholderName);
            empty.MakeEmpty();
            t.True("MakeEmpty: no name, an empty frame array", empty.clipName.Length == 0 && empty.frameList.Length == 0);

            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(3);
            Kit2dSpriteAnimationClip first = Clip("walk", atlas, 2, 10, Kit2dClipPlayback.Repeat);
            Kit2dSpriteAnimationClip second = Clip("walk", atlas, 3, 10, Kit2dClipPlayback.Repeat);
            Kit2dSpriteAnimationClip frameless = Clip("still", atlas, 0, 10, Kit2dClipPlayback.Repeat);
            Kit2dSpriteAnimationClip unshown = Clip("blank", atlas, 2, 10, Kit2dClipPlayback.Repeat);
            unshown.frameList[0].spriteIndex = -1;
            Kit2dAnimationLibrary library = Library(null, unshown, first, second, frameless);
            t.True("FindClip of a name twice gives the first", library.FindClip("walk") == first);
            t.Equal("IndexOfName too", library.IndexOfName("walk"), 2);
            t.Equal("a null clip is skipped", library.IndexOfName("nothing"), -1);
            t.True("ClipAt -1", library.ClipAt(-1) == null);
            t.True("ClipAt the count", library.ClipAt(5) == null);
            t.True("ClipAt a frameless clip", library.ClipAt(4) == null);
            t.Equal("IndexOfClip by identity", library.IndexOfClip(second), 3);
            t.True("FirstPlayableClip skips a first frame without image", library.FirstPlayableClip() == first);

            Kit2dSpriteAnimationClip copy = new Kit2dSpriteAnimationClip(second);
            copy.frameList[1].spriteIndex = 9;
            t.Equal("a copy duplicates frames", second.frameList[1].spriteIndex, 1);
            t.True("but shares atlases", copy.frameList[0].atlas == atlas);
            Kit2dSpriteAnimationClip still = Clip("pose", atlas, 3, 10, Kit2dClipPlayback.StillFrame);
            Kit2dSpriteAnimationClip stillCopy = new Kit2dSpriteAnimationClip(still);
            t.Equal("a still clip's copy keeps frame 0", stillCopy.frameList.Length, 1);
            t.True("and logs it", GameProbe.LogText().Contains("\"pose\" holds more than one frame"));
            Object.DestroyImmediate(library.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        // (mode, frames, rate, start seconds, advances) → shown frame, events, running, finishes.
        public static IEnumerator Stepping(CaseTable t)
        {
            object[][] cases = {
                new object[] { Kit2dClipPlayback.Repeat, 4, 10f, 0f, new[] { 0.25f }, 2, "e0 e1 e2", true },
                new object[] { Kit2dClipPlayback.Repeat, 4, 10f, 0f, new[] { 0.25f, 0.2f }, 0, "e0 e1 e2 e3 e0", true },
                new object[] { Kit2dClipPlayback.PlayOnce, 3, 10f, 0f, new[] { 0.5f }, 2, "e0 e1 idle e2 idle done", false },
                new object[] { Kit2dClipPlayback.PlayOnce, 5, 10f, 1f, new float[0], 4, "e4", false },
                new object[] { Kit2dClipPlayback.PlayOnce, 5, 10f, 0.25f, new float[0], 2, "e2", true },
                new object[] { Kit2dClipPlayback.RepeatTail, 4, 10f, 0f, new[] { 0.35f, 0.1f }, 2, "e0 e1 e2 e3 e2", true },
                new object[] { Kit2dClipPlayback.BackAndForth, 4, 10f, 0f, new[] { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f }, 1,
                               "e0 e1 e2 e3 e2 e1 e0 e1", true },
                new object[] { Kit2dClipPlayback.StillFrame, 1, 10f, 0f, new[] { 1f }, 0, "e0", false },
            };
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(5);
            foreach (object[] c in cases)
            {
                Kit2dClipPlayback mode = (Kit2dClipPlayback)c[0];
                Kit2dSpriteAnimationClip clip = Clip("c", atlas, (int)c[1], (float)c[2], mode);
                if (mode == Kit2dClipPlayback.RepeatTail)
                    clip.repeatFrom = 2;
                List<string> events = new List<string>();
                Kit2dSpriteAnimator animator = Animator(atlas, Library(clip), events);
                animator.PlayClip(clip, (float)c[3]);
                foreach (float step in (float[])c[4])
                    animator.Advance(step);
                string name = mode + " of " + c[1] + " from " + c[3] + " over " + ((float[])c[4]).Length + " steps";
                Kit2dBasicSprite sprite = animator.GetComponent<Kit2dBasicSprite>();
                t.Equal(name + ": sprite", sprite.SpriteIndex, (int)c[5]);
                t.Text(name + ": events", string.Join(" ", events.ToArray()), (string)c[6]);
                t.Equal(name + ": running", animator.Running, (bool)c[7]);
                Object.DestroyImmediate(animator.ClipLibrary.gameObject);
                Object.DestroyImmediate(animator.gameObject);
            }
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        public static IEnumerator Control(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(5);
            Kit2dSpriteAnimationClip clip = Clip("run", atlas, 5, 12, Kit2dClipPlayback.Repeat);
            List<string> events = new List<string>();
            Kit2dSpriteAnimator animator = Animator(atlas, Library(clip), events);
            Kit2dBasicSprite sprite = animator.GetComponent<Kit2dBasicSprite>();
            animator.PlayClipAtFrame(clip, 3);
            t.Equal("PlayClipAtFrame 3 at 12 fps shows frame 3", sprite.SpriteIndex, 3);
            t.True("at 3.001 frames", Mathf.Abs(animator.ClipClock - 3.001f) < 1e-4f);
            animator.PlayClip(clip, 0, 24);
            t.True("playing the running clip from 0 changes only the rate",
                   animator.ActiveFrameRate == 24 && sprite.SpriteIndex == 3 && Mathf.Abs(animator.ClipClock - 3.001f) < 1e-4f);
            animator.ActiveFrameRate = 0;
            t.Exact("a rate of 0 falls back to the clip's", animator.ActiveFrameRate, 12);

            events.Clear();
            animator.JumpToFrame(7);
            t.Equal("JumpToFrame 7 of 5 shows frame 2", sprite.SpriteIndex, 2);
            t.Text("raising only its event", string.Join(" ", events.ToArray()), "e2");
            events.Clear();
            animator.JumpToFrame(6, false);
            t.True("JumpToFrame without event raises nothing", events.Count == 0 && sprite.SpriteIndex == 1);
            animator.JumpToFrame(-1);
            t.True("a negative frame is refused with an error", GameProbe.LogText().Contains("cannot jump to frame -1"));

            float clock = animator.ClipClock;
            Kit2dSpriteAnimator.AllSuspended = true;
            animator.Advance(1);
            t.Exact("all suspended: nothing advances", animator.ClipClock, clock);
            Kit2dSpriteAnimator.AllSuspended = false;
            animator.Advance(0.1f);
            t.True("cleared, it resumes where it was", animator.ClipClock > clock);

            animator.HaltAndRewind();
            t.True("HaltAndRewind shows frame 0 and stops", sprite.SpriteIndex == 0 && !animator.Running);
            t.Equal("while FrameIndexNow follows the clock", animator.FrameIndexNow, (int)animator.ClipClock % 5);

            Kit2dSpriteAnimationClip random = Clip("random", atlas, 4, 10, Kit2dClipPlayback.RandomStill);
            animator.PlayClip(random);
            t.True("RandomStill shows one frame and stops", !animator.Running && animator.ShownFrame == -1 && sprite.SpriteIndex < 4);

            Kit2dSpriteAnimationClip[] faulty = {
                Clip("frameless", atlas, 0, 10, Kit2dClipPlayback.Repeat), Clip("tail", atlas, 3, 10, Kit2dClipPlayback.RepeatTail),
                Clip("swing", atlas, 1, 10, Kit2dClipPlayback.BackAndForth)
            };
            faulty[1].repeatFrom = 3;
            foreach (Kit2dSpriteAnimationClip bad in faulty)
            {
                GameProbe.ClearLog();
                animator.PlayClip(bad);
                animator.Advance(0.5f);
                t.True(bad.clipName + " stops", !animator.Running);
                string log = GameProbe.LogText();
                int first = log.IndexOf("the sprite animator");
                t.True(bad.clipName + " logs once", first >= 0 && first == log.LastIndexOf("the sprite animator"));
            }
            t.Equal("a one-frame swing shows its frame", sprite.SpriteIndex, 0);
            animator.PlayClipAtFrame((Kit2dSpriteAnimationClip)null, 2);
            t.True("PlayClipAtFrame without a clip logs", GameProbe.LogText().Contains("no clip from a frame"));
            Object.DestroyImmediate(animator.ClipLibrary.gameObject);
            Object.DestroyImmediate(animator.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }

        public static IEnumerator AnimatedSprite(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(3);
            Kit2dSpriteAnimationClip clip = Clip("blink", atlas, 2, 10, Kit2dClipPlayback.PlayOnce);
            Kit2dAnimationLibrary library = Library(clip, Clip("idle", atlas, 1, 10, Kit2dClipPlayback.Repeat));
            GameObject go = Kit2dFixtures.SpriteObject("Animated");
            Kit2dAnimatedSprite sprite = Kit2dAnimatedSprite.AddAnimatedSprite(go, library, 0);
            sprite.startClip = 1;
            t.True("AddAnimatedSprite adds no animator", go.GetComponent<Kit2dSpriteAnimator>() == null);
            t.True("the first Running query answers false", !sprite.Running);
            Kit2dSpriteAnimator animator = go.GetComponent<Kit2dSpriteAnimator>();
            t.True("and adds an animator with the sprite's settings",
                   animator != null && animator.clipLibrary == library && animator.startClipIndex == 1);

            List<int> finished = new List<int>();
            sprite.finishedCallback = (s, index) => finished.Add(index);
            sprite.PlayClip("blink");
            t.True("IsRunning of any name while a clip runs", sprite.IsRunning("no such clip"));
            sprite.Advance(1);
            t.True("a finished clip of the library reports its index", finished.Count == 1 && finished[0] == 0);
            sprite.PlayClip(Clip("foreign", atlas, 1, 10, Kit2dClipPlayback.PlayOnce), 0);
            sprite.Advance(1);
            t.True("one of no library reports -1", finished.Count == 2 && finished[1] == -1);
            sprite.StartClipIndex = 5;
            sprite.PlayStartClip();
            t.True("PlayStartClip out of range does nothing", !sprite.Running);

            GameObject own = Kit2dFixtures.SpriteObject("Own Animator");
            own.SetActive(false);
            Kit2dSpriteAnimator existing = own.AddComponent<Kit2dSpriteAnimator>();
            existing.startClipIndex = 3;
            Kit2dAnimatedSprite keeping = own.AddComponent<Kit2dAnimatedSprite>();
            keeping.animLibrary = library;
            keeping.startClip = 1;
            t.True("an existing animator keeps its settings",
                   keeping.SpriteAnimator == existing && existing.startClipIndex == 3 && existing.clipLibrary == null);

            GameObject failed = Kit2dFixtures.SpriteObject("Failed");
            t.Raises<System.IndexOutOfRangeException>("clip 2 of two fails", () => Kit2dAnimatedSprite.AddAnimatedSprite(failed, library, 2));
            t.True("before adding a component", failed.GetComponent<Kit2dAnimatedSprite>() == null);
            Object.DestroyImmediate(failed);
            Object.DestroyImmediate(own);
            Object.DestroyImmediate(go);
            Object.DestroyImmediate(library.gameObject);
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }
    }
}
