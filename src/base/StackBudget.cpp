// The per-thread stack bound of recursive work.
#include "base/StackBudget.h"

namespace qbx {
namespace {

thread_local const char* stackBase = nullptr;
thread_local std::ptrdiff_t stackAllowed = 0;

} // namespace

StackBudget::StackBudget(std::ptrdiff_t budget)
    : outermost_(stackBase == nullptr)
{
    if (outermost_) {
        stackBase = reinterpret_cast<const char*>(this);
        stackAllowed = budget;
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
