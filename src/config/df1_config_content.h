#pragma once

#include "flavour_config_content.h"

namespace qvs {

// The DF1 serial settings: parity codes, data bits and error detection on top of the shared ones.
struct TDF1ContentTraits {
    using Tag = TDF1TagConfig;
    using Config = TDF1KavroConfig;
    static const TFlavourRules& Rules() { return kDF1Rules; }
    static TTagRow Row(const Tag& tag, bool, char separator) { return DF1TagRow(tag, separator); }
    static Tag Parse(const TTagRow& row, char separator) { return ParseDF1TagRow(row, separator); }
    static void GatherSerial(const TSerialPortContent& serial, Config& config);
    static void ApplySerial(const Config& config, TConfigContent& content);
};

// The content of a DF1 configuration document (TMDIDF1Config without its window).
class TDF1ConfigContent : public TFlavourConfigContent<TDF1ContentTraits> {
public:
    using TFlavourConfigContent::TFlavourConfigContent;
};

}  // namespace qvs
