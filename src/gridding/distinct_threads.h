// Colours as threads, no two the same: each cluster centre takes the nearest
// thread not yet taken (the centres with most weight choose first), then
// threads are exchanged while that lowers the points' total CIEDE2000
// difference to their nearest thread.
#pragma once
#include <vector>

#include "gridding/lab_clusters.h"

// Indices into thread_labs, one for each centre while threads last, all
// different.
std::vector<int> distinct_threads(const std::vector<WeightedLab>& points, const std::vector<Lab>& centres,
                                  const std::vector<Lab>& thread_labs);
