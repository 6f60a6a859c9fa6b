#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ProceduralKit/KitPackage.h"

// A package of one graph "wood": "$outputsize" (uid 1), "$randomseed" (2), a colour "tint" (3),
// and a constant red output (uid 10) tinted by it and a horizontal gradient (uid 11).
inline ProceduralKit::Package TestPackage(float outputLog2Width = 3, float outputLog2Height = 2)
{
    using namespace ProceduralKit;
    Package package;
    PackageGraph& graph = package.graphs.emplace_back();
    graph.name = "wood";
    graph.inputs.push_back({1, kInputInt2, "$outputsize", {outputLog2Width, outputLog2Height, 0, 0}});
    graph.inputs.push_back({2, kInputInt1, "$randomseed", {0, 0, 0, 0}});
    graph.inputs.push_back({3, kInputFloat4, "tint", {1, 1, 1, 1}});
    PackageOutput red;
    red.uid = 10;
    red.kind = kGeneratorConstant;
    red.colourA[0] = 1.0f;
    red.colourA[1] = 0.0f;
    red.colourA[2] = 0.0f;
    red.colourA[3] = 1.0f;
    red.tintInputUID = 3;
    graph.outputs.push_back(red);
    PackageOutput gradient;
    gradient.uid = 11;
    gradient.kind = kGeneratorGradient;
    graph.outputs.push_back(gradient);
    return package;
}
