namespace TamsoEngine
{
    // The four hide-flag bits kept on an engine object; DontSave also keeps an object out of the
    // scene searches.
    public enum HideFlags
    {
        HideInHierarchy = 1,
        HideInInspector = 2,
        DontSave = 4,
        NotEditable = 8,
        HideAndDontSave = 13
    }
}
