/*
 * Turns a configuration into a record ready to send: the send checks run first, then the record is
 * gathered with or without authenticated relay by the flavour's rules and firmware. A conversion
 * failure clears any unsupported-feature text, so only the error is reported.
 */
#include "send_preparation.h"

#include "config_flavours.h"
#include "config_texts.h"
#include "qprot_errors.h"

namespace qvs {

TSendPreparation PrepareSend(const TConfigContent& content, std::string_view firmware)
{
    TSendPreparation preparation;
    preparation.Refused = content.ValidateForSend();
    if (preparation.Refused) return preparation;
    try {
        const bool authRelay = !content.Rules().AuthRelayNeedsFirmware || ModbusAuthRelaySupported(firmware);
        if (!authRelay && content.Email().Auth) preparation.UnsupportedFeature = config_texts::kFeatureRelayNotAuthenticated;
        preparation.Config = std::make_unique<TKavroConfig>(GetAllConfigOf(content, authRelay));
    } catch (const ConversionError& error) {
        preparation.ConversionError = error.what();
        preparation.UnsupportedFeature.clear();
    }
    return preparation;
}

}  // namespace qvs
