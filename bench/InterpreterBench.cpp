// Benchmark of the script interpreter in VeradaZurezi and JScript: a loop of ITERATIONS passes that
// adds a one-line function's result to a variable, and the recursive Fibonacci of 27. Prints
// nanoseconds per loop iteration and per call, the best of five runs, and the heap allocations made
// while the loop ran (the interpreter should make none per iteration).
//   qbx_interpreter_bench [ITERATIONS]
#include "script/TksScript.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long long> allocations { 0 };

struct Case
{
    const char* language;
    const char* name;
    std::string source;
    double units; // loop iterations or calls the run makes
};

std::string LoopSource(const std::string& language, long long iterations)
{
    std::string n = std::to_string(iterations);
    if (language == "JScript")
        return "function f(a) { return a + 1; }\r\nvar x = 0;\r\nfor (i = 1; i <= " + n + "; i++) x = x + f(i);\r\n";
    return "var i, x: Integer;\r\nfunction f(a: Integer): Integer;\r\nbegin\r\n  Result := a + 1;\r\nend;\r\n"
           "begin\r\n  x := 0;\r\n  for i := 1 to "
        + n + " do\r\n    x := x + f(i);\r\nend.\r\n";
}

std::string FibonacciSource(const std::string& language)
{
    if (language == "JScript")
        return "function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\r\nvar x = fib(27);\r\n";
    return "var x: Integer;\r\nfunction fib(n: Integer): Integer;\r\nbegin\r\n"
           "  if n < 2 then Result := n else Result := fib(n - 1) + fib(n - 2);\r\nend;\r\n"
           "begin\r\n  x := fib(27);\r\nend.\r\n";
}

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char** argv)
{
    long long iterations = argc > 1 ? std::atoll(argv[1]) : 10000000;
    bool ok = true;
    for (const char* language : { "VeradaZurezi", "JScript" }) {
        // fib(27) makes 2 * fib(28) - 1 = 635621 calls.
        Case cases[] = { { language, "loop", LoopSource(language, iterations), double(iterations) },
            { language, "fib(27)", FibonacciSource(language), 635621.0 } };
        for (const Case& c : cases) {
            qbx::TksScript script;
            script.SyntaxType = c.language;
            script.SetText(c.source);
            if (!script.Translate()) {
                std::printf("%-13s %-8s does not compile: %s at %s\n", c.language, c.name, script.LastError.c_str(),
                    script.LastErrorPos.c_str());
                ok = false;
                continue;
            }
            double seconds = 1e9;
            long long allocated = 0;
            for (int run = 0; run < 5; ++run) {
                long long before = allocations.load();
                auto start = std::chrono::steady_clock::now();
                script.RunProgram();
                seconds = std::min(
                    seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                allocated = allocations.load() - before;
            }
            std::printf("%-13s %-8s %.3f s: %.1f ns per %s, %lld heap allocations in a run, x = %s\n", c.language,
                c.name, seconds, seconds * 1e9 / c.units, c.units == 635621.0 ? "call" : "iteration", allocated,
                script.Lookup("x")->Value.ToText().c_str());
        }
    }
    return ok ? 0 : 1;
}
