// The posting tests' helpers (a grid row, a posting with the usual header),
// for the tests here that post charges.
#include "../charging/chart/posting_support.cpp"
