// Sampling and scoring of candidate velocities.
#include "Runtime/NavMesh/Core/ObstacleAvoidance.h"

#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"

namespace
{
constexpr float kPi = 3.14159265358979323846f;

float Length2D(float x, float z) { return std::sqrt(x * x + z * z); }

// The lower bound of 1 keeps the divisions by the ring and division counts defined; the upper
// bound keeps the pattern inside its fixed array.
int ClampCount(int value, int maximum) { return value < 1 ? 1 : (value > maximum ? maximum : value); }
}

// Circles beyond kMaxCircles are dropped silently, so callers should add the most important ones
// first. The direction and side normal stay unset until Prepare.
void ObstacleAvoidanceQuery::AddCircle(const float* position, float radius, float weight, const float* velocity,
                                       const float* desiredVelocity)
{
    if (m_CircleCount >= kMaxCircles)
        return;
    Circle& circle = m_Circles[m_CircleCount++];
    NavCopy3(circle.position, position);
    circle.radius = radius;
    circle.weight = weight;
    NavCopy3(circle.velocity, velocity);
    NavCopy3(circle.desiredVelocity, desiredVelocity);
}

void ObstacleAvoidanceQuery::AddSegment(const float* start, const float* end)
{
    if (m_SegmentCount >= kMaxSegments)
        return;
    Segment& segment = m_Segments[m_SegmentCount++];
    NavCopy3(segment.start, start);
    NavCopy3(segment.end, end);
    segment.touching = 0;
}

// Computes what depends on the agent but not on the candidate, once per query. ScoreCandidate
// reads these fields, so this must run after the last obstacle is added and before scoring.
void ObstacleAvoidanceQuery::Prepare(const float* position, const float* desiredVelocity)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        Circle& circle = m_Circles[i];
        float* dir = circle.direction;
        for (int k = 0; k < 3; ++k)
            dir[k] = circle.position[k] - position[k];
        // Coinciding centres give no direction; forcing x to 1 keeps the length below from being
        // zero.
        if (NavDot3(dir, dir) < 0.00001f)
            dir[0] = 1.0f;
        const float length = std::sqrt(NavDot3(dir, dir));
        for (int k = 0; k < 3; ++k)
            dir[k] /= length;
        const float dvx = circle.desiredVelocity[0] - desiredVelocity[0];
        const float dvz = circle.desiredVelocity[2] - desiredVelocity[2];
        // The sign tells to which side the circle wants to move relative to the agent, and
        // sideNormal points to the side to be penalised. Head-on along x gives a = 0: the agent
        // facing +x gets (0, 1) and the one facing -x gets (0, -1), so they swerve to opposite
        // sides. The 0.01 margin sends near ties the same way.
        const float a = dir[2] * dvx - dir[0] * dvz;
        if (a < 0.01f)
        {
            circle.sideNormal[0] = -dir[2];
            circle.sideNormal[1] = dir[0];
        }
        else
        {
            circle.sideNormal[0] = dir[2];
            circle.sideNormal[1] = -dir[0];
        }
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        Segment& segment = m_Segments[i];
        float t = 0.0f;
        segment.touching = DistancePtSegSqr2D(position, segment.start, segment.end, t) < 0.0001f ? 1 : 0;
    }
}

// Returns a penalty, lower being better: deviation from the desired and current velocities,
// passing on the wrong side, and early impact. Heights are ignored in the motion tests.
float ObstacleAvoidanceQuery::ScoreCandidate(const float* v, const float* position, float radius, const float* velocity,
                                             const float* desiredVelocity) const
{
    float side = 0.0f;
    float circleTime = m_Params.horizonTime;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& circle = m_Circles[i];
        // Candidate velocity relative to a blend of both current velocities. Weight 1 measures
        // against the circle's velocity alone, weight 0 against the agent's own.
        const float vabx = v[0] - (velocity[0] + circle.weight * (circle.velocity[0] - velocity[0]));
        const float vabz = v[2] - (velocity[2] + circle.weight * (circle.velocity[2] - velocity[2]));
        const float front = 0.5f * (circle.direction[0] * vabx + circle.direction[2] * vabz) + 0.5f;
        const float wrongSide = 2.0f * (circle.sideNormal[0] * vabx + circle.sideNormal[1] * vabz);
        // Taking the smaller value means a candidate pays only if it is on the penalised side and
        // not moving fully away.
        side += NavClamp(std::fmin(front, wrongSide), 0.0f, 1.0f);

        const float a = vabx * vabx + vabz * vabz;
        // With almost no relative motion there is no impact time, and dividing by a would blow up.
        // The side penalty above still counts.
        if (a < 0.0001f)
            continue;
        const float sx = circle.position[0] - position[0];
        const float sz = circle.position[2] - position[2];
        const float r = circle.radius + radius;
        const float c = sx * sx + sz * sz - r * r;
        const float b = vabx * sx + vabz * sz;
        // Solves for the times when the centres are one combined radius apart. With the circle 5
        // ahead, combined radius 1 and closing speed 2: a = 4, b = 10, c = 24, d = 4, so contact
        // starts at 2 and ends at 3.
        const float d = b * b - a * c;
        if (d < 0.0f)
            continue;
        const float rd = std::sqrt(d);
        float t0 = (b - rd) / a;
        const float t1 = (b + rd) / a;
        // Already overlapping. Half the time since entry favours leaving: at 0.5 from the centre
        // with radius 1 and speed 1, moving inward gives 0.25 and moving outward 0.75.
        if (t0 < 0.0f && t1 > 0.0f)
            t0 = -t0 * 0.5f;
        if (t0 >= 0.0f && t0 < circleTime)
            circleTime = t0;
    }
    // Averaged so that the side penalty does not grow with the crowd.
    if (m_CircleCount > 0)
        side /= static_cast<float>(m_CircleCount);

    float wallTime = m_Params.horizonTime;
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const Segment& segment = m_Segments[i];
        const float ex = segment.end[0] - segment.start[0];
        const float ez = segment.end[2] - segment.start[2];
        if (segment.touching != 0)
        {
            // A touched wall blocks by direction only: one running along +x lets motion towards -z
            // through. Anything else, including standing still, counts as immediate impact, and no
            // later segment can lower the time further.
            if (ez * v[0] - ex * v[2] > 0.0f)
                continue;
            wallTime = 0.0f;
            break;
        }
        // Crosses the candidate's ray with the segment: t is the time of impact, u the fraction
        // along the segment. A zero denominator means parallel or no motion.
        const float den = v[2] * ex - v[0] * ez;
        if (std::fabs(den) < 0.000001f)
            continue;
        const float wx = position[0] - segment.start[0];
        const float wz = position[2] - segment.start[2];
        const float t = (ez * wx - ex * wz) / den;
        const float u = (v[2] * wx - v[0] * wz) / den;
        if (t < 0.0f || u < 0.0f || u > 1.0f)
            continue;
        if (t < wallTime)
            wallTime = t;
    }

    // Wall times count double, so a wall 1 second away weighs like a circle 2 seconds away.
    const float impactTime = std::fmin(circleTime, 2.0f * wallTime);
    const float desiredPenalty =
        m_Params.desiredVelocityWeight * Length2D(desiredVelocity[0] - v[0], desiredVelocity[2] - v[2]) * m_InvMaxSpeed;
    const float currentPenalty =
        m_Params.currentVelocityWeight * Length2D(velocity[0] - v[0], velocity[2] - v[2]) * m_InvMaxSpeed;
    const float sidePenalty = m_Params.sideWeight * side;
    // The 0.1 bounds the penalty: ten times the weight at immediate impact, about 0.91 times at
    // the horizon.
    const float impactPenalty = m_Params.impactTimeWeight / (impactTime * m_InvHorizonTime + 0.1f);
    return desiredPenalty + currentPenalty + sidePenalty + impactPenalty;
}

// Returns the number of candidates scored. Obstacles must have been added before the call, and
// newVelocity must not share storage with velocity or desiredVelocity, because it is cleared
// before they are read.
int ObstacleAvoidanceQuery::SampleVelocity(const float* position, float radius, float maxSpeed, const float* velocity,
                                           const float* desiredVelocity, float* newVelocity,
                                           const ObstacleAvoidanceParams& params)
{
    if (m_CircleCount == 0 && m_SegmentCount == 0)
    {
        // With nothing to avoid, the desired velocity passes through without being limited to
        // maxSpeed.
        NavCopy3(newVelocity, desiredVelocity);
        return 0;
    }
    newVelocity[0] = newVelocity[1] = newVelocity[2] = 0.0f;
    if (maxSpeed < 0.00001f)
        return 0;

    Prepare(position, desiredVelocity);
    m_Params = params;
    // horizonTime has to be positive, as it is divided by here without a test.
    m_InvHorizonTime = 1.0f / params.horizonTime;
    m_InvMaxSpeed = 1.0f / maxSpeed;

    float pattern[kMaxPatternPoints * 2];
    const int divisions = ClampCount(params.ringDivisions, kMaxRingDivisions);
    const int rings = ClampCount(params.ringCount, kMaxRings);
    const float step = 2.0f * kPi / static_cast<float>(divisions);
    // Turns the pattern so that the outer ring has a point exactly along the desired direction.
    const float baseAngle = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    int points = 0;
    pattern[0] = 0.0f;
    pattern[1] = 0.0f;
    ++points;
    for (int j = 0; j < rings; ++j)
    {
        // Rings run from the outside in: three rings have radii 1, 2/3 and 1/3. Odd ones are
        // turned by half a step so their points fall between those of their neighbours.
        const float ringRadius = static_cast<float>(rings - j) / static_cast<float>(rings);
        float angle = baseAngle + ((j & 1) != 0 ? step * 0.5f : 0.0f);
        for (int i = 0; i < divisions; ++i)
        {
            pattern[points * 2 + 0] = std::cos(angle) * ringRadius;
            pattern[points * 2 + 1] = std::sin(angle) * ringRadius;
            ++points;
            angle += step;
        }
    }

    // The bias moves the search towards the desired velocity and shrinks it to match. With
    // maxSpeed 2, desired speed 2 and bias 0.4, the centre is at 0.8 and the radius 1.2, so the
    // outer ring still reaches 2.
    float sampleRadius = maxSpeed * (1.0f - params.velocityBias);
    float centre[3] = {desiredVelocity[0] * params.velocityBias, 0.0f, desiredVelocity[2] * params.velocityBias};
    // The small slack keeps points at exactly maxSpeed from being lost to rounding.
    const float limit = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    int scored = 0;
    // Each round searches around the previous winner at half the radius, such as 1.2, 0.6, 0.3.
    // With a depth of zero the biased centre is returned unscored.
    for (int depth = 0; depth < params.refineDepth; ++depth)
    {
        // Stays zero if no candidate is within the limit, which makes standing still the next
        // centre.
        float best[3] = {0.0f, 0.0f, 0.0f};
        float bestPenalty = FLT_MAX;
        for (int i = 0; i < points; ++i)
        {
            const float candidate[3] = {centre[0] + pattern[i * 2 + 0] * sampleRadius, 0.0f,
                                        centre[2] + pattern[i * 2 + 1] * sampleRadius};
            if (candidate[0] * candidate[0] + candidate[2] * candidate[2] > limit)
                continue;
            const float penalty = ScoreCandidate(candidate, position, radius, velocity, desiredVelocity);
            ++scored;
            // Strict comparison, so on a tie the earlier point wins, starting with the centre.
            if (penalty < bestPenalty)
            {
                bestPenalty = penalty;
                NavCopy3(best, candidate);
            }
        }
        NavCopy3(centre, best);
        sampleRadius *= 0.5f;
    }
    NavCopy3(newVelocity, centre);
    return scored;
}
