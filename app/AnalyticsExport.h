#pragma once
// `crowdrun --analytics-export FILE`: the data folder's analytics queue as JSON lines.

#include "app/CommandLine.h"

namespace app {

/// Writes the events to `cmd.analyticsExport` and the crash-report records beside it
/// (FILE.crash). Returns the process exit code: 0, or 1 with a sentence on stderr.
int WriteAnalyticsExport(const CommandLine& cmd);

} // namespace app
