/*
 * Works out how the machine can reach the network from its interfaces alone, without contacting a
 * server. ListNetworkInterfaces reads them from the system and merges their flags, and
 * ClassifyNetworkInterfaces turns such a list into an answer without system calls, so it also
 * works on made-up interfaces. If the system list cannot be read it comes back empty, which
 * classifies as NotReachable.
 */
#include "engine/device/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool IsCellularName(const std::string& name) {
    // rfind limited to position 0 is a starts-with test: rmnet0 matches, wlan0 does not.
    for (const char* prefix : {"wwan", "rmnet", "ccmni", "ppp"})
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

bool IsRoutable(const sockaddr* address) {
    if (address == nullptr)
        return false;
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        uint32_t ip = ntohl(in->sin_addr.s_addr);
        bool linkLocal = (ip & 0xFFFF0000u) == 0xA9FE0000u; // 169.254.0.0/16
        bool loopback = (ip & 0xFF000000u) == 0x7F000000u;
        return ip != 0 && !linkLocal && !loopback;
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        const uint8_t* b = in6->sin6_addr.s6_addr;
        // This is fe80::/10: only the top two bits of the second byte count, so 0x80 to 0xBF
        // match.
        bool linkLocal = b[0] == 0xFE && (b[1] & 0xC0) == 0x80;
        return !linkLocal && !IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) &&
               !IN6_IS_ADDR_UNSPECIFIED(&in6->sin6_addr);
    }
    return false;
}

} // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable:
        return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

NetworkReachability ClassifyNetworkInterfaces(std::span<const NetworkInterfaceInfo> interfaces) {
    bool carrier = false;
    for (const NetworkInterfaceInfo& i : interfaces) {
        if (!i.up || !i.running || i.loopback || !i.routableAddress)
            continue;
        // One usable non-cellular interface settles the answer, so wlan0 beside rmnet0 gives the
        // local network in either order.
        if (!IsCellularName(i.name))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceInfo> ListNetworkInterfaces() {
    std::vector<NetworkInterfaceInfo> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
        if (a->ifa_name == nullptr)
            continue;
        // getifaddrs returns an entry per address, so one interface can appear several times;
        // entries are merged by name, and a flag holds if any of them had it.
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const NetworkInterfaceInfo& i) { return i.name == a->ifa_name; });
        if (it == out.end()) {
            out.push_back(NetworkInterfaceInfo{a->ifa_name});
            // push_back may move the storage, so the iterator is taken anew.
            it = out.end() - 1;
        }
        it->up = it->up || (a->ifa_flags & IFF_UP) != 0;
        it->running = it->running || (a->ifa_flags & IFF_RUNNING) != 0;
        it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
        it->routableAddress = it->routableAddress || IsRoutable(a->ifa_addr);
    }
    freeifaddrs(list);
    return out;
}

NetworkReachability DetectNetworkReachability() {
    auto interfaces = ListNetworkInterfaces();
    return ClassifyNetworkInterfaces(interfaces);
}

} // namespace engine
