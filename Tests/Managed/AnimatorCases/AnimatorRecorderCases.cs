using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class AnimatorRecorderCases
    {
        public static void Recording(CaseTable t)
        {
            Animator animator = AnimatorParameterCases.NewAnimator("Recording");
            AnimatorProbe.ClearLog();
            t.Exact("no playback time outside playback", animator.playbackTime, -1f);
            t.True("warns", AnimatorParameterCases.Logged("Can't call GetPlaybackTime while not in playback mode."));
            t.Exact("no frames: start", animator.recorderStartTime, -1f);
            t.Exact("no frames: stop", animator.recorderStopTime, -1f);

            AnimatorProbe.ClearLog();
            animator.StartRecording(20000);
            t.True("a ring above 10000 warns", AnimatorParameterCases.Logged("10000 frames where allocated."));
            for (int frame = 0; frame < 10; ++frame)
                animator.Update(0.1f);
            AnimatorProbe.ClearLog();
            animator.StartPlayback();
            t.True("playback while recording warns",
                   AnimatorParameterCases.Logged("Can't call StartPlayback while in record mode. You must call StopRecording."));
            t.Exact("and keeps recording", animator.playbackTime, -1f);
            animator.StopRecording();
            t.True("frames from the start", animator.recorderStartTime >= 0f);
            t.True("to the stop", animator.recorderStopTime > animator.recorderStartTime);
            animator.recorderStartTime = 99f;
            t.True("the start time is read only", animator.recorderStartTime < 99f);

            animator.StartPlayback();
            animator.playbackTime = animator.recorderStartTime;
            t.Exact("a playback time", animator.playbackTime, animator.recorderStartTime);
            AnimatorProbe.ClearLog();
            animator.StartRecording(5);
            t.True("recording while playing back warns",
                   AnimatorParameterCases.Logged("Can't call StartRecording while in playback mode. You must call StopPlayback."));
            animator.StopPlayback();
        }
    }
}
