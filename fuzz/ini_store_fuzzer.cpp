// The INI store of kvr files and qvs.ini: loading any bytes, the readers, and that the text a
// save writes loads back to the same text.
#include "fuzz_input.h"
#include "ini_store.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    qvs::fuzz::Input input(data, size);
    const std::string section(input.Next());
    const std::string key(input.Next());
    qvs::IniStore store;
    store.LoadFromText(input.Rest());

    (void)store.SectionExists(section);
    (void)store.ValueExists(section, key);
    (void)store.ReadString(section, key, "");
    (void)store.ReadInteger(section, key, 7);
    (void)store.ReadBool(section, key, true);
    for (const std::string& name : store.SectionNames())
        for (const std::string& entry : store.KeyNames(name)) (void)store.Value(name, entry);

    const std::string text = store.Text();
    qvs::IniStore again;
    again.LoadFromText(text);
    if (again.Text() != text) __builtin_trap();

    store.WriteString(section, key, key);
    store.DeleteKey(section, key);
    store.EraseSection(section);
    store.WriteInteger(section, key, -5);
    (void)store.Text();
    return 0;
}
