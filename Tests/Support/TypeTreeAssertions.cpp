/*
 * Compares a type tree with a list of expected nodes, each found by its dotted path from the root.
 * Mismatches are collected in one string instead of stopping at the first, so a single failure
 * shows all the differences; an empty string means success. Nodes that nobody listed are not
 * reported.
 */
#include "Support/TypeTreeAssertions.h"

#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Utilities/Word.h"

// Expecting "levels.Array.data" to be "int" where the tree has "float" adds the line
// "levels.Array.data: float instead of int".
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

testing::AssertionResult HasNodes(const TypeTree& tree, const std::vector<StoredNode>& expected)
{
    std::string mismatches;
    for (const StoredNode& entry : expected)
    {
        const TypeTree* node = TypeTree::FindByPath(tree, entry.path.c_str());
        if (node == nullptr)
        {
            mismatches += std::string("\n  ") + entry.path + ": missing";
            // Without a node there is no type or flags to compare.
            continue;
        }
        if (node->m_Type != entry.type)
            mismatches += std::string("\n  ") + entry.path + ": " + node->m_Type.c_str() + " instead of " + entry.type;
        // The alignment bit is removed from the actual flags only, so expected flags must not
        // contain it or they cannot match.
        const uint32_t flags = node->m_MetaFlags & ~kMetaFlagAlignBytes;
        // Checked apart from the type, so one node can add two lines.
        if (entry.flags != StoredNode::kInheritedFlags && flags != entry.flags)
            mismatches += std::string("\n  ") + entry.path +
                          FormatString(": flags 0x%x instead of 0x%x", flags, entry.flags).c_str();
    }
    if (mismatches.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "type tree " << tree.m_Type.c_str() << ":" << mismatches;
}

// Direct children only; the names are copied, so the result does not depend on the tree's
// lifetime.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.emplace_back(child.m_Name.c_str());
    return names;
}
