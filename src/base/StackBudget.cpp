// The per-thread stack bound of recursive work.
#include "base/StackBudget.h"

#include <algorithm>
#include <pthread.h>

namespace qbx {
namespace {

thread_local const char* stackBase = nullptr;
thread_local std::ptrdiff_t stackAllowed = 0;

// What is kept free below the budget's end: the frames between two checks, unwinding an error and
// the sanitizers' reports need it.
constexpr std::ptrdiff_t kStackReserve = std::ptrdiff_t(512) << 10;

// How much stack the thread has left below `here`, less the reserve; the budget itself when the thread
// cannot say.
// The lowest address of this thread's stack, or nullptr when the thread cannot say. Asked once per
// thread: for the main thread the answer comes from reading the process's memory map.
const char* StackLow()
{
    thread_local const char* low = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return static_cast<const char*>(nullptr);
        void* address = nullptr;
        std::size_t size = 0;
        int got = pthread_attr_getstack(&attributes, &address, &size);
        pthread_attr_destroy(&attributes);
        return got == 0 ? static_cast<const char*>(address) : nullptr;
    }();
    return low;
}

std::ptrdiff_t StackLeft(const char* here, std::ptrdiff_t budget)
{
    const char* low = StackLow();
    if (!low || here <= low)
        return budget;
    return std::max<std::ptrdiff_t>(here - low - kStackReserve, 0);
}

} // namespace

StackBudget::StackBudget(std::ptrdiff_t budget)
    : outermost_(stackBase == nullptr)
{
    if (outermost_) {
        stackBase = reinterpret_cast<const char*>(this);
        stackAllowed = std::min(budget, StackLeft(stackBase, budget));
    }
}

StackBudget::~StackBudget()
{
    if (outermost_)
        stackBase = nullptr;
}

bool StackBudget::Exhausted()
{
    char here = 0;
    return stackBase && stackBase - &here > stackAllowed;
}

} // namespace qbx
