#pragma once
// The auto-shader written step by step as the rule reads: every polygon against every other one for
// every vertex. Kept to check the program's own auto-shader, which must give the same bits.
#include "lodmodel/Normals.h"

namespace ns::test {

ShadeTotals referenceAutoShadeTables(LodModel& model, bool reuse, double filterRadians);

} // namespace ns::test
