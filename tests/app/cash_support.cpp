// The cash assessment tests' helpers (an assessment of the walk-in patient
// with the usual header), for the tests here that save assessments.
#include "../cash/cash_support.cpp"
