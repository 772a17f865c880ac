#pragma once
// Starting another program without waiting for it.
#include <functional>
#include <string>
#include <vector>

namespace ns {

struct ProcessRequest {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingFolder;
};

// Starts the program detached; false with a system error code when it could not be started.
bool startDetachedProcess(const ProcessRequest& request, int& errorCode);

// What callers use, so that tests can see the request instead of starting a program.
using ProcessStarter = std::function<bool(const ProcessRequest&, int& errorCode)>;

} // namespace ns
