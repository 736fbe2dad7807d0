/*
 * Starts a child with its output piped, cuts what it writes into lines stamped with the time of
 * the read that brought them, and keeps every line to print if the child fails; the helpers below
 * turn spans into milliseconds and sum up run values as a median with minimum and maximum.
 */
#include "Tests/Bench/Shell/PlayerProcess.h"

#include <algorithm>
#include <cstdio>

#include "Tools/Common/ChildProcess.h"

BenchClock::time_point RunAndTimeLines(const std::vector<std::string>& arguments,
                                       const std::function<void(const std::string&, BenchClock::time_point)>& onLine)
{
    ChildProcess child;
    if (!child.StartWithPipe(arguments))
        return {};
    std::string pending, text;
    while (child.ReadOutput(pending))
    {
        // Every line completed by one read shares that read's timestamp, and a line still lacking
        // its newline waits in pending for later reads.
        BenchClock::time_point now = BenchClock::now();
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos)
        {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            text += line + "\n";
            onLine(line, now);
        }
    }
    child.Wait();
    if (child.Succeeded())
        return BenchClock::now();
    fprintf(stderr, "%s failed (%s):\n%s\n", arguments[0].c_str(), child.DescribeEnd().c_str(), text.c_str());
    return {};
}

double MillisecondsBetween(BenchClock::time_point from, BenchClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count takes the upper of the two middle values, and an empty vector gives 0.
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void ReportMedian(const char* what, const char* unit, const std::vector<double>& values)
{
    if (values.empty())
        return;
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    printf("%-52s median %8.2f %s  (min %.2f, max %.2f, %zu runs)\n", what, Median(values), unit, *low, *high,
           values.size());
}
