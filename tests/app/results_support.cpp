// The result windows' test fixture (a logged-in user of the department on
// the test hospital), for the tests here that drive those windows.
#include "../results/results_support.cpp"
