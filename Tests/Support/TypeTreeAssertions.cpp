#include "Support/TypeTreeAssertions.h"

#include "Runtime/Serialize/TypeTrees/TypeTree.h"

testing::AssertionResult HasTypes(const TypeTree& tree, std::initializer_list<TypePath> expected)
{
    std::string mismatches;
    for (const TypePath& entry : expected)
    {
        const TypeTree* node = TypeTree::FindByPath(tree, entry.path);
        if (node == nullptr)
            mismatches += std::string("\n  ") + entry.path + ": missing";
        else if (node->m_Type != entry.type)
            mismatches += std::string("\n  ") + entry.path + ": " + node->m_Type.c_str() + " instead of " + entry.type;
    }
    if (mismatches.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "type tree " << tree.m_Type.c_str() << ":" << mismatches;
}

std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}
