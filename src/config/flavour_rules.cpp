/*
 * Holds one fixed settings record per configuration flavour, plus RulesOf, which picks the record
 * for a flavour value. The records differ in several ways: which optional settings exist (format,
 * packet timeout, DF1 serial), the parity list, the password limit, the captions and message
 * texts, and the tag-row keys and columns. Each record is a namespace-scope constant, so a
 * reference returned by RulesOf stays valid for the whole run.
 */
#include "flavour_rules.h"

#include "config_texts.h"
#include "tag_rows.h"

namespace qvs {

// Modbus is the only flavour here with a format, a packet timeout, a TRAP cell, decimal
// normalization and a firmware condition on relayed authentication. Its passwords are limited to
// 20 characters, against 49 for the others, and its address message fills two slots.
const TFlavourRules kModbusRules{
    ConfigFlavour::Modbus,
    config_texts::kModbusCaption,
    /*HasFormat=*/true,
    /*HasPacketTimeout=*/true,
    /*HasDF1Serial=*/false,
    lists::kParity,
    /*PasswordLimit=*/20,
    /*WarnOnCut=*/false,
    config_texts::kModbusTimeoutName,
    config_texts::kModbusRetriesName,
    config_texts::kModbusRetryIntervalName,
    /*AuthRelayNeedsFirmware=*/true,
    {config_texts::kInvalidPacketTimeout, config_texts::kInvalidSmtpServer, config_texts::kModbusInvalidTimeout,
     config_texts::kModbusInvalidRetries, config_texts::kInvalidTimeBetweenRetries,
     config_texts::kModbusInvalidAddress, config_texts::kModbusInvalidAddress, config_texts::kInvalidSmtpUsername,
     config_texts::kPasswordsDoNotMatch, /*AuthBeforeRecipients=*/false},
    rows::kModbusKeys,
    rows::kModbusColumns,
    /*NormalizeDecimals=*/true,
    /*HasTrapCell=*/true,
};

// The first message slot holds the packet-timeout text in the Modbus record; it is nullptr here,
// matching HasPacketTimeout false.
const TFlavourRules kHostlinkRules{
    ConfigFlavour::Hostlink,
    config_texts::kHostlinkCaption,
    /*HasFormat=*/false,
    /*HasPacketTimeout=*/false,
    /*HasDF1Serial=*/false,
    lists::kParity,
    /*PasswordLimit=*/49,
    /*WarnOnCut=*/true,
    config_texts::kHostlinkTimeoutName,
    config_texts::kHostlinkRetriesName,
    config_texts::kHostlinkRetryIntervalName,
    /*AuthRelayNeedsFirmware=*/false,
    {nullptr, config_texts::kInvalidSmtpServer, config_texts::kHostlinkInvalidTimeout, config_texts::kHostlinkInvalidRetries,
     config_texts::kInvalidTimeBetweenRetries, config_texts::kHostlinkInvalidAddress, config_texts::kHostlinkInvalidAddress,
     config_texts::kInvalidSmtpUsername, config_texts::kPasswordsDoNotMatch, /*AuthBeforeRecipients=*/false},
    rows::kHostlinkKeys,
    rows::kHostlinkColumns,
    /*NormalizeDecimals=*/false,
    /*HasTrapCell=*/false,
};

// DF1 alone has its own serial settings with its own parity list. It also has its own server,
// timeout and retry texts, and AuthBeforeRecipients set.
const TFlavourRules kDF1Rules{
    ConfigFlavour::DF1,
    config_texts::kDF1Caption,
    /*HasFormat=*/false,
    /*HasPacketTimeout=*/false,
    /*HasDF1Serial=*/true,
    lists::kDF1Parity,
    /*PasswordLimit=*/49,
    /*WarnOnCut=*/true,
    config_texts::kDF1TimeoutName,
    config_texts::kDF1RetriesName,
    config_texts::kDF1RetryIntervalName,
    /*AuthRelayNeedsFirmware=*/false,
    {nullptr, config_texts::kDF1InvalidServer, config_texts::kDF1InvalidTimeout,
     config_texts::kDF1InvalidRetries, config_texts::kDF1InvalidRetryInterval,
     config_texts::kDF1InvalidAddress, config_texts::kDF1InvalidAddress,
     config_texts::kInvalidSmtpUsername, config_texts::kPasswordsDoNotMatch, /*AuthBeforeRecipients=*/true},
    rows::kDF1Keys,
    rows::kDF1Columns,
    /*NormalizeDecimals=*/false,
    /*HasTrapCell=*/false,
};

const TFlavourRules& RulesOf(ConfigFlavour flavour)
{
    switch (flavour) {
    case ConfigFlavour::Hostlink: return kHostlinkRules;
    case ConfigFlavour::DF1: return kDF1Rules;
    case ConfigFlavour::Modbus: break;
    }
    // Reached for Modbus and for any value outside the three named cases, so an unknown flavour
    // value gets the Modbus rules.
    return kModbusRules;
}

}  // namespace qvs
