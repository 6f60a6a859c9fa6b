#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class TypeTree;

// A node expected at a dotted path below the root of a type tree ("levels.Array.data"), and
// its type name.
struct TypePath
{
    const char* path;
    const char* type;
};

// Success when every path names a node of its type; the failure message lists each path that
// is missing or has another type.
testing::AssertionResult HasTypes(const TypeTree& tree, std::initializer_list<TypePath> expected);

// A node expected at a dotted path, its type name and its meta flags, the alignment flag aside.
// The children of a record take their parent's flags too: kInheritedFlags checks the type alone.
struct StoredNode
{
    static constexpr uint32_t kInheritedFlags = 0xFFFFFFFFu;
    std::string path;
    const char* type;
    uint32_t flags;
};

// Success when every path names a node of its type and flags; the failure message lists each
// path that is missing or differs.
testing::AssertionResult HasNodes(const TypeTree& tree, const std::vector<StoredNode>& expected);

// The names of the node's children, in order.
std::vector<std::string> ChildNames(const TypeTree& node);
