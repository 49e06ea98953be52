// The reasons the system gives for a failed file operation, as the program
// tells them to the learner.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// The reason for the error number `err` (an errno value) in Polish, UTF-8:
// the common reasons in the program's own words, any other in the system's
// words with its number.
std::string SystemReason(int err);

// "<what>: <reason>", the reason for `err` as SystemReason gives it.
std::string SystemError(std::string_view what, int err);

}  // namespace platform
