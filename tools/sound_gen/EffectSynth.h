#pragma once
// The short effects that are plain synthesis: sweeps, plucks, clicks and noise bursts.

#include <string>
#include <vector>

namespace tools {

/// Makes the mono samples of the effect called `name` ("GateGrow", "UnitDie", ...); empty for
/// a name it does not know. The same name always gives the same samples.
std::vector<float> SynthesiseEffect(const std::string& name, int sampleRate);

/// Every name SynthesiseEffect knows.
const std::vector<std::string>& SynthesisedEffectNames();

} // namespace tools
