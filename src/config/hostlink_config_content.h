/*
 * Adapts the shared flavour document content to Hostlink. The traits supply the Hostlink tag and
 * configuration records, the Hostlink rules and the row conversions, and the class adds nothing of
 * its own.
 */
#pragma once

#include "flavour_config_content.h"

namespace qvs {

struct THostlinkContentTraits {
    using Tag = THostlinkTagConfig;
    using Config = THostlinkKavroConfig;
    static const TFlavourRules& Rules() { return kHostlinkRules; }
    // The replacing flag is ignored, so added and replacing rows are built alike.
    static TTagRow Row(const Tag& tag, bool, char separator) { return HostlinkTagRow(tag, separator); }
    static Tag Parse(const TTagRow& row, char separator) { return ParseHostlinkTagRow(row, separator); }
    static void GatherSerial(const TSerialPortContent& serial, Config& config);
    static void ApplySerial(const Config& config, TConfigContent& content);
};

// The content of a Hostlink configuration document (TMDIHostlinkConfig without its window).
class THostlinkConfigContent : public TFlavourConfigContent<THostlinkContentTraits> {
public:
    using TFlavourConfigContent::TFlavourConfigContent;
};

}  // namespace qvs
