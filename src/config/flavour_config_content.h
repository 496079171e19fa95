#pragma once

#include "config_content.h"
#include "tag_rows.h"

#include <algorithm>

namespace qvs {

// The typed record operations of a flavour's document content, once, over the flavour's traits:
//
//   struct Traits {
//       using Tag; using Config;        // the tag record and the whole configuration
//       static const TFlavourRules& Rules();
//       // `replacing`: the row replaces the selected one (a Modbus row keeps the record's TRAP
//       // then; an added row has "No").
//       static TTagRow Row(const Tag&, bool replacing, char separator);
//       static Tag Parse(const TTagRow&, char separator);
//       // The serial settings that are the flavour's own (parity codes and the like), both ways.
//       static void GatherSerial(const TSerialPortContent& serial, Config& config);
//       static void ApplySerial(const Config& config, TConfigContent& content);
//   };
template <class Traits>
class TFlavourConfigContent : public TConfigContent {
public:
    using Tag = typename Traits::Tag;
    using Config = typename Traits::Config;

    explicit TFlavourConfigContent(char separator = SystemDecimalSeparator())
        : TConfigContent(Traits::Rules(), separator)
    {
    }

    // Appends a row made from the record; neither the count nor the name is checked.
    void AddTagToList(const Tag& tag) { AddRow(Traits::Row(tag, false, DecimalSeparator())); }
    // Rewrites the selected row from the record; nothing without a selection.
    void ReplaceSelectedTag(const Tag& tag) { ReplaceSelectedRow(Traits::Row(tag, true, DecimalSeparator())); }
    // Parses the row at `position` into `tag`. False, with `tag` untouched, for a position
    // outside the list; throws IntegerConversionError or FloatConversionError for a number cell
    // that does not convert.
    bool GetTagFromList(int position, Tag& tag) const
    {
        if (position < 0 || position >= GetTagCount()) return false;
        tag = Traits::Parse(Rows()[static_cast<std::size_t>(position)], DecimalSeparator());
        return true;
    }

    // The whole configuration; `includeAuth` false leaves the e-mail authentication (Auth, User,
    // Password) false and empty, for a gateway that relays without it. Throws the conversion
    // errors above for a row or a number field that does not convert (run Validate or
    // ValidateForSend first).
    // Only five recipients fit the record; a document holding a sixth one (from a file) is
    // refused by ValidateForSend, which every send runs first.
    Config GetAllConfig(bool includeAuth = true) const
    {
        Config config;
        const TSerialPortContent& serial = SerialPort();
        config.ComType = static_cast<uint8_t>(serial.ComType);
        config.BaudRate = static_cast<uint8_t>(serial.BaudRate);
        Traits::GatherSerial(serial, config);
        config.ScanTime = serial.ScanTime;
        config.MessageTimeout = serial.MessageTimeout;
        config.Email = GatherEmail(includeAuth);
        config.TagCount = std::min(GetTagCount(), kMaxTags);
        for (int i = 0; i < config.TagCount; ++i) GetTagFromList(i, config.Tags[static_cast<std::size_t>(i)]);
        return config;
    }

    // Fills the document from a record; every change counts as a change.
    void SetAllConfig(const Config& config)
    {
        SelectComTypeCode(config.ComType);
        SetBaudRate(config.BaudRate < std::size(lists::kBaudRate) ? config.BaudRate : -1);
        Traits::ApplySerial(config, *this);
        SetScanTime(config.ScanTime);
        SetMessageTimeout(config.MessageTimeout);
        ApplyEmail(config.Email);
        ClearRows();
        const int count = std::clamp(config.TagCount, 0, kMaxTags);
        for (int i = 0; i < count; ++i) AddTagToList(config.Tags[static_cast<std::size_t>(i)]);
    }
};

}  // namespace qvs
