// Clustering of colours in CIELAB: k-means++ seeding and Lloyd's iterations
// on colours weighted by how often they occur, then a few rounds that assign
// by CIEDE2000, the difference a chart is judged by.
#pragma once
#include <vector>

#include "gridding/color_difference.h"

struct WeightedLab {
    Lab lab;
    double weight;
};

// At most n centres (fewer when fewer points differ), the same for the
// same points on every run.
std::vector<Lab> cluster_centres(const std::vector<WeightedLab>& points, int n);

// The index of the centre nearest (CIEDE2000) to lab.
int nearest_centre(const Lab& lab, const std::vector<Lab>& centres);
