#pragma once

#include "config_content.h"
#include "kavro_config.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qvs {

// A configuration made ready to be sent to a gateway, before the overwrite question.
struct TSendPreparation {
    // Refused by the checks of a send (ValidateForSend): nothing to send.
    std::optional<TValidationFailure> Refused;
    // A text that did not convert while the record was gathered (or a firmware version that is
    // no version): the conversion error's message; nothing to send.
    std::optional<std::string> ConversionError;
    // A feature of the configuration the gateway's firmware lacks, for the unsupported-feature
    // notice ("SMTP relay not authenticated"); the record goes out without it. Empty: none.
    std::string UnsupportedFeature;
    // The record to send; set exactly when neither Refused nor ConversionError is.
    std::unique_ptr<TKavroConfig> Config;

    bool Ready() const { return Config != nullptr; }
};

// Validates the configuration for a send and gathers its record for a gateway with `firmware`:
// a Modbus gateway before firmware 2.0.6 relays e-mail without authentication, so the record then
// leaves Auth, User and Password out and the preparation names the missing feature.
TSendPreparation PrepareSend(const TConfigContent& content, std::string_view firmware);

}  // namespace qvs
