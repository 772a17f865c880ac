#pragma once
#include <string>

namespace ns {

// The keys and mouse moves of the model viewer, as "Model Viewer Commands" lists them.
std::string viewerHelpText();

// The lines of the about box.
std::string aboutText();

} // namespace ns
