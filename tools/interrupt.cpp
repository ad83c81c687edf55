/*
 * The first SIGINT or SIGTERM only sets a flag that interrupted() reports; a second restores the
 * default action and re-raises it, ending the process.
 */
#include "interrupt.h"

#include <csignal>

namespace tallowby::tool {

namespace {

volatile std::sig_atomic_t stopAsked = 0;

extern "C" void onInterrupt(int signal) {
    if (stopAsked) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopAsked = 1;
}

} // namespace

void noteInterrupts() {
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
}

bool interrupted() {
    return stopAsked != 0;
}

} // namespace tallowby::tool
