#pragma once
// Hands the device's push-messaging token to the attribution service, which watches it to
// tell uninstalls.

namespace game {

class UninstallMeasurement {
public:
    /// Waits for the analytics services' readiness; if usable, every push token received is
    /// passed (on the main thread) to the attribution service. Otherwise nothing is subscribed.
    static void Init();
};

} // namespace game
