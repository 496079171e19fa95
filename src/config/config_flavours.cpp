/*
 * Turns a kvr file or text into a content of the matching flavour subclass, by detecting the
 * flavour from the loaded store with KvrFlavour before any content exists. Through VisitContent,
 * it gives flavour-independent callers the typed whole-configuration record, a standalone kvr
 * store or text, and the tag editor's refusals. A record becomes kvr text by filling a fresh
 * content named "configuration.kvr" and writing its sections into an empty store.
 */
#include "config_flavours.h"

#include "df1_tag_editor_rules.h"
#include "hostlink_tag_editor_rules.h"
#include "ini_store.h"
#include "qprot_errors.h"
#include "kvr_file.h"
#include "make_config_content.h"
#include "modbus_tag_editor_rules.h"

#include <filesystem>
#include <type_traits>

namespace qvs {

std::unique_ptr<TConfigContent> OpenConfigFile(const std::string& path, char separator)
{
    std::error_code error;
    // The same regular-file check as TConfigContent::Open. A store of no known flavour gives
    // nullptr.
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    IniStore store;
    if (!store.Load(path)) return nullptr;
    const std::optional<ConfigFlavour> flavour = KvrFlavour(store);
    if (!flavour) return nullptr;
    auto content = MakeConfigContent(*flavour, separator);
    content->Open(std::move(store), path);
    return content;
}

std::unique_ptr<TConfigContent> OpenConfigText(std::string_view text, const std::string& path, char separator)
{
    IniStore store;
    // The result of LoadFromText is not checked; an unreadable text ends at the flavour check.
    store.LoadFromText(text);
    const std::optional<ConfigFlavour> flavour = KvrFlavour(store);
    if (!flavour) return nullptr;
    auto content = MakeConfigContent(*flavour, separator);
    content->Open(std::move(store), path);
    return content;
}

TKavroConfig GetAllConfigOf(const TConfigContent& content, bool includeAuth)
{
    return VisitContent(content, [&](const auto& typed) -> TKavroConfig {
        using Content = std::decay_t<decltype(typed)>;
        // Only the Modbus class takes includeAuth; for the other flavours it has no effect.
        if constexpr (std::is_same_v<Content, TModbusConfigContent>)
            return typed.GetAllConfig(includeAuth);
        else
            return typed.GetAllConfig();
    });
}

bool SetAllConfigOf(TConfigContent& content, const TKavroConfig& config)
{
    return VisitContent(content, [&](auto& typed) {
        using Record = decltype(typed.GetAllConfig());
        const auto* record = std::get_if<Record>(&config);
        if (!record) return false;
        typed.SetAllConfig(*record);
        return true;
    });
}

IniStore KvrStoreOf(const TConfigContent& content)
{
    IniStore store;
    content.SetFileVersion(store);
    content.SetFileFromCOM(store);
    content.SetFileFromEMAIL(store);
    content.SetFileFromTAGS(store);
    return store;
}

namespace {

std::unique_ptr<TConfigContent> ContentOf(const TKavroConfig& config)
{
    // The content is made from the record's own flavour, so the SetAllConfigOf below always finds
    // a matching record type.
    auto content = MakeConfigContent(FlavourOf(config));
    content->New("configuration.kvr", {});
    SetAllConfigOf(*content, config);
    return content;
}

}  // namespace

std::string KvrTextOf(const TKavroConfig& config)
{
    return KvrStoreOf(*ContentOf(config)).Text();
}

TKavroConfig DocumentRecordOf(const TKavroConfig& config)
{
    // When the record does not convert back and GetAllConfig throws a ConversionError, the input
    // record is returned unchanged.
    try {
        return GetAllConfigOf(*ContentOf(config));
    } catch (const ConversionError&) {
        return config;
    }
}

std::optional<TTagEditorFailure> StoredTagRefusal(const TModbusTagConfig& tag, char separator)
{
    return ModbusTagRefusal(tag, separator);
}
std::optional<TTagEditorFailure> StoredTagRefusal(const THostlinkTagConfig& tag, char separator)
{
    return HostlinkTagRefusal(tag, separator);
}
std::optional<TTagEditorFailure> StoredTagRefusal(const TDF1TagConfig& tag, char separator)
{
    return DF1TagRefusal(tag, separator);
}

std::optional<TTagEditorFailure> TagRefusal(const TConfigContent& content, int row)
{
    return VisitContent(content, [&](const auto& typed) -> std::optional<TTagEditorFailure> {
        using Record = decltype(typed.GetAllConfig());
        // The tag type is the element type of the record's Tags. A row outside the list makes
        // GetTagFromList return false, which gives no refusal.
        std::decay_t<decltype(Record{}.Tags[0])> tag;
        if (!typed.GetTagFromList(row, tag)) return std::nullopt;
        return StoredTagRefusal(tag, typed.DecimalSeparator());
    });
}

}  // namespace qvs
