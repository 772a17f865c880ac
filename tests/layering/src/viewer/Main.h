#pragma once
// The viewer sees the formats library only; the first two are fine, the last is not.
#include "database/HdrFile.h"
#include "lodmodel/NodeReader.h"
#include "session/Workspace.h"
