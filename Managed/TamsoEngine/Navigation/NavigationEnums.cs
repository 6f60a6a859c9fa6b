namespace TamsoEngine
{
    // The avoidance an agent does: none, or the crowd's sampling parameter set of that number,
    // rising in effort.
    public enum ObstacleAvoidanceType
    {
        NoObstacleAvoidance = 0,
        LowQualityObstacleAvoidance = 1,
        MedQualityObstacleAvoidance = 2,
        GoodQualityObstacleAvoidance = 3,
        HighQualityObstacleAvoidance = 4
    }

    public enum NavMeshPathStatus
    {
        // The path reaches its target.
        PathComplete = 0,
        // The path ends on the polygon nearest the unreachable target.
        PathPartial = 1,
        PathInvalid = 2
    }

    // 0 for a link placed at run time; a baked link keeps the type number stored with it.
    public enum OffMeshLinkType
    {
        LinkTypeManual = 0,
        LinkTypeDropDown = 1,
        LinkTypeJumpAcross = 2
    }
}
