#pragma once

// The end of every benchmark program's main: the registered benchmarks run with the command
// line's options, once the program's application exists.
#include <benchmark/benchmark.h>

namespace tavorin::bench {

// 1 when the command line holds an option that is not Google Benchmark's. `argc` is the one the
// application was made with: the options taken here leave it.
inline int run_registered_benchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace tavorin::bench
