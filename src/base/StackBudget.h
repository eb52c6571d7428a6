// A bound on the stack that recursive work (parsing, running scripts) may use on one thread. Frame sizes
// differ between builds (sanitizers make them several times larger), so a depth count alone does not
// keep such work from overflowing the stack.
#pragma once

#include <cstddef>

namespace qbx {

// Lives on the stack for the duration of the work. The outermost scope of a thread fixes where the
// stack use is measured from and how much is allowed; nested scopes only take part.
class StackBudget
{
public:
    explicit StackBudget(std::ptrdiff_t budget);
    ~StackBudget();
    StackBudget(const StackBudget&) = delete;
    StackBudget& operator=(const StackBudget&) = delete;

    // Whether the thread has used more stack than its outermost scope allows since that scope began. The
    // outermost scope allows its budget, or less where the thread has less stack left (less a reserve).
    static bool Exhausted();

private:
    bool outermost_;
};

} // namespace qbx
