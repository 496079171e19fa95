/*
 * Holds the options dialog's logic as functions free of widgets: conversion between the stored
 * ProxyOptions and the form as typed, validation of that form, and the rules that say which
 * controls are enabled. The dialog calls FormFromSettings on show, the two enable rules on clicks,
 * and ValidateOptions and then SettingsFromForm on OK.
 */
#include "options/options_rules.h"

#include "common/app_texts.h"
#include "number_text.h"
#include "qprot_errors.h"

namespace qvs::app {

// Text that ParseInteger rejects with ConversionError yields nothing, as does a value outside 0 to
// 65535; "8080" gives 8080 and "70000" gives nothing.
std::optional<int> ParsePort(const QString& text)
{
    try {
        const int32_t value = ParseInteger(text.toStdString());
        if (value < 0 || value > 65535)
            return std::nullopt;
        return value;
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// The checks run in a fixed order and the first failure is returned, so the order decides which
// field the dialog focuses.
std::optional<OptionsProblem> ValidateOptions(const OptionsForm& f)
{
    if (f.HTTPEnabled && f.HTTPServer.isEmpty())
        return OptionsProblem{texts::kBadHTTPServer, "txtHTTPServer"};
    // A port is checked even when its proxy is off, so bad port text blocks OK in either state.
    if (!ParsePort(f.HTTPPort))
        return OptionsProblem{texts::kBadHTTPPort, "txtHTTPPort"};
    // This check follows the auth box alone, not whether the HTTP proxy is enabled; the empty user
    // is named before the empty password.
    if (f.HTTPAuth && (f.HTTPUser.isEmpty() || f.HTTPPassword.isEmpty()))
        return OptionsProblem{texts::kBadHTTPAuth, f.HTTPUser.isEmpty() ? "txtHTTPUser" : "txtHTTPPassword"};
    if (f.FTPEnabled && f.FTPServer.isEmpty())
        return OptionsProblem{texts::kBadFTPServer, "txtFTPServer"};
    if (!ParsePort(f.FTPPort))
        return OptionsProblem{texts::kBadFTPPort, "txtFTPPort"};
    // A missing method matters only with the FTP proxy enabled; otherwise 0 is stored as it is.
    if (f.FTPEnabled && (f.FTPMethod < 1 || f.FTPMethod > 4))
        return OptionsProblem{texts::kBadFTPMethod, "rdoFTPMethod1"};
    if (f.FTPFirewall && (f.FTPUser.isEmpty() || f.FTPPassword.isEmpty()))
        return OptionsProblem{texts::kBadFTPAuth, f.FTPUser.isEmpty() ? "txtFTPUser" : "txtFTPPassword"};
    // These go into the proxy's log-on commands, where a line break would start a command of its own.
    for (const auto& [value, field] : {std::pair{&f.FTPUser, "txtFTPUser"}, std::pair{&f.FTPPassword, "txtFTPPassword"}}) {
        if (!FitsFtpCommand(value->toStdString()))
            return OptionsProblem{texts::kBadFTPLineBreak, field};
    }
    return std::nullopt;
}

HTTPEnableState HTTPProxyEnableRule(bool proxyChecked, bool authChecked)
{
    HTTPEnableState state;
    // With the proxy off, every field is disabled, the auth box included.
    if (!proxyChecked)
        return state;
    state.Server = state.Port = state.Auth = true;
    state.User = state.Password = authChecked;
    return state;
}

FTPEnableState FTPProxyEnableRule(bool proxyChecked, int method, bool firewallChecked)
{
    FTPEnableState state;
    // With the proxy off, the box keeps the user's state and only its enabling changes.
    state.FirewallChecked = firewallChecked;
    if (!proxyChecked)
        return state;
    state.Server = state.Port = state.Methods = state.Firewall = true;
    // Method 1 forces the box off and disabled, and method 4 forces it on but leaves it enabled.
    // Methods 2 and 3, or 0, keep the user's choice. For example, proxy on, method 1 and box
    // checked give FirewallChecked false, so User and Password are false too.
    if (method == 1) {
        state.FirewallChecked = false;
        state.Firewall = false;
    } else if (method == 4) {
        state.FirewallChecked = true;
    }
    state.User = state.Password = state.FirewallChecked;
    return state;
}

OptionsForm FormFromSettings(const ProxyOptions& settings)
{
    OptionsForm form;
    form.HTTPEnabled = settings.Http.Enabled;
    form.HTTPServer = QString::fromStdString(settings.Http.Server);
    // Ports become decimal text, so a stored 0 shows as "0". No password field is set, so both
    // stay empty.
    form.HTTPPort = QString::number(settings.Http.Port);
    form.HTTPAuth = settings.Http.BasicAuth;
    form.HTTPUser = QString::fromStdString(settings.Http.User);
    form.FTPEnabled = settings.Ftp.Enabled;
    form.FTPServer = QString::fromStdString(settings.Ftp.Server);
    form.FTPPort = QString::number(settings.Ftp.Port);
    // A stored 7 becomes 0, which leaves every method button unchecked.
    form.FTPMethod = settings.Ftp.Method >= 1 && settings.Ftp.Method <= 4 ? settings.Ftp.Method : 0;
    form.FTPFirewall = settings.Ftp.FirewallLogon;
    form.FTPUser = QString::fromStdString(settings.Ftp.User);
    return form;
}

ProxyOptions SettingsFromForm(const OptionsForm& form)
{
    ProxyOptions settings;
    settings.Http.Enabled = form.HTTPEnabled;
    settings.Http.Server = form.HTTPServer.toStdString();
    // A port that does not parse becomes 0; after a passing ValidateOptions this cannot happen.
    settings.Http.Port = ParsePort(form.HTTPPort).value_or(0);
    settings.Http.BasicAuth = form.HTTPAuth;
    settings.Http.User = form.HTTPUser.toStdString();
    settings.Http.Password = form.HTTPPassword.toStdString();
    settings.Ftp.Enabled = form.FTPEnabled;
    settings.Ftp.Server = form.FTPServer.toStdString();
    settings.Ftp.Port = ParsePort(form.FTPPort).value_or(0);
    settings.Ftp.Method = form.FTPMethod;
    settings.Ftp.FirewallLogon = form.FTPFirewall;
    settings.Ftp.User = form.FTPUser.toStdString();
    settings.Ftp.Password = form.FTPPassword.toStdString();
    return settings;
}

}  // namespace qvs::app
