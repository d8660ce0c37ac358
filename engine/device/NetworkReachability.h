#pragma once
// Whether the device has a network, and which kind, as the connectivity checks ask it.

#include <span>
#include <string>
#include <vector>

namespace engine {

/// How the device can reach the internet (values as mobile platforms number them).
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

/// "NotReachable", "ReachableViaCarrierDataNetwork" or "ReachableViaLocalAreaNetwork".
const char* NetworkReachabilityName(NetworkReachability reachability);

/// What the operating system reports about one network interface.
struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    /// Holds an address that can reach beyond the link (not IPv4 169.254/16 or IPv6 fe80::/10).
    bool routableAddress = false;
};

/// The reachability a set of interfaces gives: a local network when any non-loopback
/// interface is up and running with a routable address; a carrier network when the only such
/// interfaces are cellular modems (wwan*, rmnet*, ccmni*, ppp*); otherwise not reachable.
/// The operating system's view only: a captive portal or a dead router still reads reachable,
/// as on phones.
NetworkReachability ClassifyNetworkInterfaces(std::span<const NetworkInterfaceInfo> interfaces);

/// The interfaces the operating system lists now (getifaddrs), one entry per interface.
std::vector<NetworkInterfaceInfo> ListNetworkInterfaces();

/// ClassifyNetworkInterfaces(ListNetworkInterfaces()). Costs a system call; cheap enough for
/// a check every couple of seconds.
NetworkReachability DetectNetworkReachability();

} // namespace engine
