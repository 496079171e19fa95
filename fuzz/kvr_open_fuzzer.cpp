// Opening a kvr file as each flavour's document, from the file's text (what opening the file
// does once it has read it): recognition, the COM, SMTP and tag sections with their bounded
// readers, the tag-row texts, validation, and the record a send gathers. Conversions may throw
// the conversion errors the windows catch, nothing else.
#include "config_content.h"
#include "df1_config_content.h"
#include "hostlink_config_content.h"
#include "ini_store.h"
#include "kvr_file.h"
#include "modbus_config_content.h"
#include "qprot_errors.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

template <typename Content, typename Tag>
void OpenAs(qvs::IniStore store, char separator)
{
    {
        Content content(separator);
        content.Open(std::move(store), "fuzz.kvr");
        (void)content.Validate();
        (void)content.AllProblems();
        for (int row = 0; row < content.GetTagCount(); ++row) {
            Tag tag{};
            try { (void)content.GetTagFromList(row, tag); } catch (const qvs::QProtError&) {}
        }
        try { (void)content.GetAllConfig(); } catch (const qvs::QProtError&) {}
        (void)content.Store().Text();
    }
}

}  // namespace

// The first byte picks the document's flavour and the user's decimal separator; the rest is
// the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    qvs::IniStore store;
    store.LoadFromText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    (void)qvs::KvrFlavour(store);
    const char separator = data[0] & 0x80 ? ',' : '.';
    switch (data[0] % 3) {
    case 0: OpenAs<qvs::TModbusConfigContent, qvs::TModbusTagConfig>(std::move(store), separator); break;
    case 1: OpenAs<qvs::THostlinkConfigContent, qvs::THostlinkTagConfig>(std::move(store), separator); break;
    default: OpenAs<qvs::TDF1ConfigContent, qvs::TDF1TagConfig>(std::move(store), separator); break;
    }
    return 0;
}
