// Opening a kvr file as each flavour's document: the COM, SMTP and tag sections with their
// bounded readers, the tag-row texts, validation, and the record a send gathers. Conversions
// may throw the conversion errors the windows catch, nothing else.
#include "config_content.h"
#include "df1_config_content.h"
#include "fuzz_input.h"
#include "hostlink_config_content.h"
#include "modbus_config_content.h"
#include "qprot_errors.h"

#include <string>

namespace {

template <typename Content, typename Tag>
void OpenAs(const std::string& path, char separator)
{
    {
        Content content(separator);
        if (!content.Open(path)) return;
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
    static const qvs::fuzz::ScratchFile scratch("kvr");
    const std::string& path = scratch.Write(data + 1, size - 1);
    (void)qvs::RecognizeKvrFile(path);
    const char separator = data[0] & 0x80 ? ',' : '.';
    switch (data[0] % 3) {
    case 0: OpenAs<qvs::TModbusConfigContent, qvs::TModbusTagConfig>(path, separator); break;
    case 1: OpenAs<qvs::THostlinkConfigContent, qvs::THostlinkTagConfig>(path, separator); break;
    default: OpenAs<qvs::TDF1ConfigContent, qvs::TDF1TagConfig>(path, separator); break;
    }
    return 0;
}
