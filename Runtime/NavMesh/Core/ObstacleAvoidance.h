#pragma once

#include <cstdint>

// Velocity selection for crowd agents: candidate velocities are sampled on rings around a centre
// biased towards the desired velocity, scored against nearby circles (agents, obstacles) and wall
// segments, and the rings refined around the best one. Only x and z take part; results have y 0.

struct ObstacleAvoidanceParams
{
    float velocityBias = 0.7f;
    float desiredVelocityWeight = 0.2f;
    float currentVelocityWeight = 0.1f;
    float sideWeight = 0.8f;
    float impactTimeWeight = 1.0f;
    float horizonTime = 2.0f;
    uint8_t ringDivisions = 7; // samples per ring, 1..32
    uint8_t ringCount = 3;     // 1..4
    uint8_t refineDepth = 3;
};

// A plain value of fixed size: the crowd keeps one on the stack of each update job.
class ObstacleAvoidanceQuery
{
public:
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;
    static constexpr int kMaxRingDivisions = 32;
    static constexpr int kMaxRings = 4;
    static constexpr int kMaxPatternPoints = 1 + kMaxRingDivisions * kMaxRings;

    void Reset()
    {
        m_CircleCount = 0;
        m_SegmentCount = 0;
    }

    // The circle is taken to move at velocity + weight × (its velocity − velocity) of the agent.
    void AddCircle(const float* position, float radius, float weight, const float* velocity, const float* desiredVelocity);
    void AddSegment(const float* start, const float* end);

    // Writes the chosen velocity and returns the number of candidates scored.
    int SampleVelocity(const float* position, float radius, float maxSpeed, const float* velocity,
                       const float* desiredVelocity, float* newVelocity, const ObstacleAvoidanceParams& params);

    int GetCircleCount() const { return m_CircleCount; }
    int GetSegmentCount() const { return m_SegmentCount; }

private:
    struct Circle
    {
        float position[3];
        float velocity[3];
        float radius;
        float weight;
        float desiredVelocity[3];
        float direction[3];
        float sideNormal[2];
    };

    struct Segment
    {
        float start[3];
        float end[3];
        uint8_t touching;
    };

    void Prepare(const float* position, const float* desiredVelocity);
    float ScoreCandidate(const float* candidate, const float* position, float radius, const float* velocity,
                         const float* desiredVelocity) const;

    ObstacleAvoidanceParams m_Params;
    float m_InvHorizonTime = 0.0f;
    float m_InvMaxSpeed = 0.0f;
    Circle m_Circles[kMaxCircles];
    Segment m_Segments[kMaxSegments];
    int m_CircleCount = 0;
    int m_SegmentCount = 0;
};
