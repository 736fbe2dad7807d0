#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Runs a program as a user would and hands its output over line by line, each line with the time it arrived.
// Shared by the benchmarks that time whole runs of the player.

using BenchClock = std::chrono::steady_clock;

// Spawns the program (arguments[0]) with the rest as its arguments, its standard output and error going into
// one pipe, and calls onLine with every line and the time it arrived. Returns the time the process was reaped,
// or a default time point when it could not start or exited non-zero (then what it wrote is printed).
BenchClock::time_point RunAndTimeLines(const std::vector<std::string>& arguments,
                                       const std::function<void(const std::string&, BenchClock::time_point)>& onLine);

double MillisecondsBetween(BenchClock::time_point from, BenchClock::time_point to);
double Median(std::vector<double> values);
// "what  median X unit  (min, max, runs)" on standard output.
void ReportMedian(const char* what, const char* unit, const std::vector<double>& values);
