#pragma once

#include "df1_config_content.h"
#include "hostlink_config_content.h"
#include "kavro_config.h"
#include "modbus_config_content.h"
#include "tag_editor_rules.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A document content of any flavour, reached through its own class: opening a kvr file of any
// flavour, the whole-configuration record, the tag editor of the flavour.
namespace qvs {

// Runs fn with the content as its own class (TModbusConfigContent, THostlinkConfigContent,
// TDF1ConfigContent).
template <class Fn>
decltype(auto) VisitContent(TConfigContent& content, Fn&& fn)
{
    switch (content.Flavour()) {
    case ConfigFlavour::Hostlink: return fn(static_cast<THostlinkConfigContent&>(content));
    case ConfigFlavour::DF1: return fn(static_cast<TDF1ConfigContent&>(content));
    case ConfigFlavour::Modbus: break;
    }
    return fn(static_cast<TModbusConfigContent&>(content));
}

template <class Fn>
decltype(auto) VisitContent(const TConfigContent& content, Fn&& fn)
{
    switch (content.Flavour()) {
    case ConfigFlavour::Hostlink: return fn(static_cast<const THostlinkConfigContent&>(content));
    case ConfigFlavour::DF1: return fn(static_cast<const TDF1ConfigContent&>(content));
    case ConfigFlavour::Modbus: break;
    }
    return fn(static_cast<const TModbusConfigContent&>(content));
}

// Opens a kvr file of any flavour into a content of the file's own flavour, reading the file
// once; nullptr when there is no readable file at the path or it is no configuration file.
std::unique_ptr<TConfigContent> OpenConfigFile(const std::string& path,
                                               char separator = SystemDecimalSeparator());

// The same for a kvr file's text read elsewhere (a history entry), bound to `path`; nullptr for
// a text that is no configuration file.
std::unique_ptr<TConfigContent> OpenConfigText(std::string_view text, const std::string& path,
                                               char separator = SystemDecimalSeparator());

// The whole configuration (Modbus: `includeAuth` as in TModbusConfigContent::GetAllConfig).
// Throws the conversion errors of GetAllConfig.
TKavroConfig GetAllConfigOf(const TConfigContent& content, bool includeAuth = true);
// Fills the content from a record of its flavour; false, with nothing changed, for a record of
// another flavour.
bool SetAllConfigOf(TConfigContent& content, const TKavroConfig& config);

// The sections a save of the content writes (file version, serial, e-mail, tags) in an empty
// store: the kvr file of the content without its earlier file's other lines.
IniStore KvrStoreOf(const TConfigContent& content);
// The kvr file text of a whole configuration, as `qvsctl get` writes it.
std::string KvrTextOf(const TKavroConfig& config);

// The record as a document of its flavour holds it (what a get writes to a kvr file and reads
// back): fields a kvr file does not carry, such as the address of a gateway input, take the
// document's values. The record itself when it does not convert.
TKavroConfig DocumentRecordOf(const TKavroConfig& config);

// What the tag editor of the tag's flavour would refuse in a stored tag, opened in edit mode and
// accepted unchanged (its first refusal); none when it would take it.
std::optional<TTagEditorFailure> StoredTagRefusal(const TModbusTagConfig& tag, char separator);
std::optional<TTagEditorFailure> StoredTagRefusal(const THostlinkTagConfig& tag, char separator);
std::optional<TTagEditorFailure> StoredTagRefusal(const TDF1TagConfig& tag, char separator);

// What the tag editor of the content's flavour would refuse in the tag of `row`, opened in edit
// mode and accepted unchanged; none when it would take it. Throws the row's conversion error when
// the row does not parse, and nothing for a row outside the list.
std::optional<TTagEditorFailure> TagRefusal(const TConfigContent& content, int row);

}  // namespace qvs
