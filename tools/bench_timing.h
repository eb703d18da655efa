// The benchmark's clock and its median, shared by all its cases.
#pragma once
#include <vector>

// Milliseconds from the high-resolution counter.
double Now();

// The median of the samples (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> samples);
