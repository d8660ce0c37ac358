/*
 * Copies a notification's ad information into the ad record, scaling revenue by a million: 0.0025
 * becomes 2500 micros.
 */
#include "game/ads/MaxAdInfoCopy.h"

namespace game {

void MaxAdInfoCopy::Loaded(AdData& data, const sdk::MediationAdInfo& info) {
    data.PrecisionType = info.revenuePrecision;
    data.RevenueInitMicros = data.RevenueMicros = info.revenue * 1000000.0;
    data.AdSourceID = info.adUnitId;
    data.AdSourceName = info.networkName;
}

void MaxAdInfoCopy::Paid(AdData& data, const sdk::MediationAdInfo& info, bool banner) {
    data.PrecisionType = info.revenuePrecision;
    data.RevenueMicros = info.revenue * 1000000.0;
    // The banner's load handler copies nothing, so its loaded revenue is set here; other formats
    // keep the value from Loaded().
    if (banner)
        data.RevenueInitMicros = data.RevenueMicros;
    data.AdSourceID = info.adUnitId;
    data.AdSourceName = info.networkName;
    data.RevenueSource = "Max";
}

} // namespace game
