/*
 * Converts a clip's rotation curves to compressed records and back, replacing the whole output
 * list each time. Compression makes one record per curve, whereas decompression skips records with
 * inconsistent counts, so positions in the two lists can differ afterwards. The clip passed in
 * serves only for messages.
 */
#include "Runtime/Animation/Clips/CompressedRotationCurves.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Key times this far below 0 s count as negative.
constexpr float kNegativeTimeTolerance = -1e-5f;
}

void CompressRotationCurves(const QuaternionCurves& curves, CompressedRotationCurves& compressed,
                            const Object& clip)
{
    compressed.clear();
    compressed.resize(curves.size());
    bool negativeTimes = false;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        const AnimationCurveQuat& curve = curves[i].curve;
        // Looking at the first key alone relies on keys being in time order; the count test keeps
        // GetKey(0) away from an empty curve.
        negativeTimes = negativeTimes || (curve.GetKeyCount() != 0 && curve.GetKey(0).time < kNegativeTimeTolerance);
        compressed[i].CompressQuaternionCurve(curves[i].path, curve);
    }
    if (negativeTimes)
        LogStringObject(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to look "
                                     "wrong, as negative time keys are not supported in compressed animation clips!",
                                     clip.GetName()).c_str(),
                        &clip);
}

void DecompressRotationCurves(const CompressedRotationCurves& compressed, QuaternionCurves& curves,
                              const Object& clip)
{
    curves.clear();
    curves.reserve(compressed.size());
    for (const CompressedAnimationCurve& record : compressed)
    {
        if (!record.HasConsistentCounts())
        {
            ErrorStringObject(FormatString("AnimationClip '%s': the compressed rotation curve '%s' is damaged and left out",
                                           clip.GetName(), record.GetPath().c_str()).c_str(),
                              &clip);
            // With three records and the second skipped, the third becomes curve 1, so an index
            // into one list need not fit the other.
            continue;
        }
        QuaternionCurve& curve = curves.emplace_back();
        curve.path = record.GetPath();
        record.DecompressQuaternionCurve(curve.curve);
    }
}
