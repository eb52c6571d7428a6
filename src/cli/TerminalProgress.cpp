// The page counter of qbx prepare and qbx export, and their Ctrl-C.
#include "cli/TerminalProgress.h"

#include "cli/Commands.h"
#include "report/TqbxReport.h"

#include <csignal>
#include <ostream>
#include <unistd.h>

namespace qbx::cli {
namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int)
{
    interrupted = 1;
}

} // namespace

TerminalProgress::TerminalProgress(TqbxReport& report, std::string command, std::ostream& err)
    : report_(report)
    , command_(std::move(command))
    , err_(err)
    , terminal_(::isatty(STDERR_FILENO) != 0)
    , reportShowedProgress_(report.ShowProgress())
{
    interrupted = 0;
    // This counter owns the terminal line: the report's own progress window, which has no window to
    // show in and writes to the terminal instead, would write a second counter over it.
    report.SetShowProgress(false);
    previous_ = std::signal(SIGINT, OnInterrupt);
    report.OnProgress = [this](TqbxReport& r, TqbxProgressType type, int page) {
        if (interrupted)
            r.Terminated = true;
        if (!terminal_)
            return;
        const char* doing = type == ptRunning ? "preparing" : type == ptExporting ? "exporting" : "printing";
        err_ << "\r" << command_ << ": " << doing << " page " << page << "\033[K" << std::flush;
        shown_ = true;
    };
}

TerminalProgress::~TerminalProgress()
{
    Clear();
    report_.OnProgress = nullptr;
    report_.SetShowProgress(reportShowedProgress_);
    std::signal(SIGINT, previous_);
}

void TerminalProgress::Clear()
{
    if (shown_)
        err_ << "\r\033[K" << std::flush;
    shown_ = false;
}

bool TerminalProgress::Interrupted() const
{
    return interrupted != 0;
}

int TerminalProgress::Stopped(const std::string& output)
{
    return StoppedWith(output + " was not written");
}

int TerminalProgress::StoppedWith(const std::string& consequence)
{
    Clear();
    err_ << command_ << ": interrupted; " << consequence << "\n";
    return exitUsage;
}

} // namespace qbx::cli
