#pragma once

#include <gtest/gtest.h>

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

// The names of the node's children, in order.
std::vector<std::string> ChildNames(const TypeTree& node);
