// The chart tests' fixture and posting helpers, compiled into this folder's
// programs too (shared, not copied).
#include "../charging/chart/chart_support.cpp"
#include "../charging/chart/posting_support.cpp"
