#pragma once
// The game's one door to analytics: gameplay code logs events here, whatever sink is behind.

#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/services/IAnalyticsSink.h"

namespace game {

/// Static entry points over the current runtime's sink (each runtime has its own, so two
/// runtimes never mix their events). With no sink set (early boot, tools) events are dropped,
/// as the service drops events logged before it is ready.
class Analytics {
public:
    static void SetSink(IAnalyticsSink* sink) { SinkSlot::Instance().sink = sink; }
    static IAnalyticsSink* Sink() { return SinkSlot::Instance().sink; }
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) {
        if (IAnalyticsSink* sink = Sink())
            sink->LogEvent(name, parameters);
    }

private:
    struct SinkSlot : Singleton<SinkSlot> {
        IAnalyticsSink* sink = nullptr;
    };
};

/// Keeps every event in memory, in order; tests and the headless bot read them back.
class RecordingAnalyticsSink : public IAnalyticsSink {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& e : events)
            n += e.name == name ? 1 : 0;
        return n;
    }
    std::vector<Event> events;
};

} // namespace game
