// kwp web-site packages as a user was sent them or a gateway gave them back: recognition, the
// structure check, loading (what opening a file does with its bytes), reading files, and
// changing a sound package. A package's bytes come back unchanged, and a changed sound package
// stays sound.
#include "kavro_site.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool sound = !qvs::SiteDamage(bytes);
    if (sound && !qvs::IsSiteBytes(bytes)) __builtin_trap();

    qvs::TKavroSite site;
    site.LoadFromStream(bytes);
    if (site.Bytes() != bytes) __builtin_trap();
    if (site.IsDamaged() == sound) __builtin_trap();
    (void)site.Size();
    (void)site.FreeSpace();
    for (int i = -1; i <= site.Count(); ++i) {
        const qvs::TSiteSubHeader entry = site.Entry(i);
        (void)site.Contains(entry.FileName);
        (void)site.FileData(entry.FileName);
    }

    if (sound && site.Count() > 0) {
        const std::string first = site.Entry(0).FileName;
        site.Remove(first);
        if (site.AddData("added.htm", "<p>x</p>")) {
            qvs::TKavroSite again;
            again.LoadFromStream(site.Bytes());
            if (again.IsDamaged() || !again.Contains("added.htm")) __builtin_trap();
        }
    }
    return 0;
}
