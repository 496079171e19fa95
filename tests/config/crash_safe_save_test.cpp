// A kvr save that is killed part way, or that meets a full disk, leaves the old file or the new
// one on disk, never a part of one, and a document whose save failed stays unsaved.
#include "df1_config_content.h"
#include "hostlink_config_content.h"
#include "ini_store.h"
#include "modbus_config_content.h"
#include "save_faults.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace qvs {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Where a killed save stops: before its first byte, inside the file, after the whole file was
// written but before it replaced the old one.
enum class KillPoint { BeforeWriting, Midway, BeforeRename };

std::size_t KillAfter(KillPoint point, std::size_t fileSize)
{
    switch (point) {
    case KillPoint::BeforeWriting: return 0;
    case KillPoint::Midway: return fileSize / 2;
    case KillPoint::BeforeRename: break;
    }
    return fileSize;
}

// Files in the folder other than the saved one (temporary files of saves).
std::size_t OtherFiles(const std::filesystem::path& folder, const std::string& name)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != name) ++count;
    return count;
}

class IniStoreKilled : public ::testing::TestWithParam<KillPoint> {};

TEST_P(IniStoreKilled, LeavesTheOldFileOrNone)
{
    IniStore store;
    for (int i = 0; i < 300; ++i) store.WriteInteger("TAG" + std::to_string(i % 7), "K" + std::to_string(i), i);
    const std::string text = store.Text();
    for (const bool hadFile : {true, false}) {
        TempFolder folder;
        const std::string path = folder.File("doc.kvr");
        const std::string old = "[GENERAL]\r\nFILETYPE=MB\r\nFILEVERSION=1.0\r\n\r\n";
        if (hadFile) WriteBytes(path, old);

        const int status = test::RunInChild([&] {
            store.SaveWith(path, FileAccess::Default, test::KillingWriter(KillAfter(GetParam(), text.size())));
            return 3;  // the save ran to its end: the kill did not come
        });
        ASSERT_TRUE(test::KilledBySigkill(status)) << status;
        if (hadFile) EXPECT_EQ(ReadBytes(path), old);
        else EXPECT_FALSE(std::filesystem::exists(path));

        // The next save is whole and clears away what the killed one left behind.
        ASSERT_TRUE(store.Save(path));
        EXPECT_EQ(ReadBytes(path), text);
        EXPECT_EQ(OtherFiles(folder.Path(), "doc.kvr"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(AtEachPoint, IniStoreKilled,
                         ::testing::Values(KillPoint::BeforeWriting, KillPoint::Midway,
                                           KillPoint::BeforeRename));

// A document of the flavour saved once, then given more tags than fit on a small disk.
struct FlavourDocument {
    std::unique_ptr<TConfigContent> Content;
    std::function<void(int)> AddTags;
};

FlavourDocument MakeDocument(ConfigFlavour flavour)
{
    FlavourDocument document;
    switch (flavour) {
    case ConfigFlavour::Modbus: {
        auto content = std::make_unique<TModbusConfigContent>('.');
        auto* raw = content.get();
        document.AddTags = [raw](int count) {
            for (int i = 0; i < count; ++i) {
                TModbusTagConfig tag;
                tag.Name = "TAG" + std::to_string(raw->GetTagCount());
                tag.UnitId = 1;
                tag.Address = i + 1;
                raw->AddTagToList(tag);
            }
        };
        document.Content = std::move(content);
        break;
    }
    case ConfigFlavour::Hostlink: {
        auto content = std::make_unique<THostlinkConfigContent>('.');
        auto* raw = content.get();
        document.AddTags = [raw](int count) {
            for (int i = 0; i < count; ++i) {
                THostlinkTagConfig tag;
                tag.Name = "TAG" + std::to_string(raw->GetTagCount());
                raw->AddTagToList(tag);
            }
        };
        document.Content = std::move(content);
        break;
    }
    case ConfigFlavour::DF1: {
        auto content = std::make_unique<TDF1ConfigContent>('.');
        auto* raw = content.get();
        document.AddTags = [raw](int count) {
            for (int i = 0; i < count; ++i) {
                TDF1TagConfig tag;
                tag.Name = "TAG" + std::to_string(raw->GetTagCount());
                raw->AddTagToList(tag);
            }
        };
        document.Content = std::move(content);
        break;
    }
    }
    return document;
}

struct KilledDocumentCase {
    ConfigFlavour Flavour;
    KillPoint Point;
};

class KvrDocumentKilled : public ::testing::TestWithParam<KilledDocumentCase> {};

TEST_P(KvrDocumentKilled, LeavesTheOldFile)
{
    TempFolder folder;
    const std::string path = folder.File("plant.kvr");
    FlavourDocument document = MakeDocument(GetParam().Flavour);
    document.Content->New("plant.kvr", folder.Path().string());
    document.AddTags(3);
    ASSERT_TRUE(document.Content->SaveAs(path).Ok());
    const std::string old = ReadBytes(path);
    document.AddTags(100);
    ASSERT_FALSE(document.Content->Saved());

    // The size of the file the save writes, from a save elsewhere.
    IniStore probe = document.Content->Store();
    document.Content->SetFileVersion(probe);
    document.Content->SetFileFromCOM(probe);
    document.Content->SetFileFromEMAIL(probe);
    document.Content->SetFileFromTAGS(probe);
    const std::size_t size = probe.Text().size();
    ASSERT_GT(size, old.size());

    const int status = test::RunInChild([&] {
        document.Content->SetFileWriter(test::KillingWriter(KillAfter(GetParam().Point, size)));
        document.Content->UpdateFile();
        return 3;
    });
    ASSERT_TRUE(test::KilledBySigkill(status)) << status;
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(document.Content->Saved());

    ASSERT_TRUE(document.Content->UpdateFile().Ok());
    EXPECT_EQ(ReadBytes(path), probe.Text());
}

INSTANTIATE_TEST_SUITE_P(
    EachFlavour, KvrDocumentKilled,
    ::testing::Values(KilledDocumentCase{ConfigFlavour::Modbus, KillPoint::Midway},
                      KilledDocumentCase{ConfigFlavour::Modbus, KillPoint::BeforeRename},
                      KilledDocumentCase{ConfigFlavour::Hostlink, KillPoint::Midway},
                      KilledDocumentCase{ConfigFlavour::Hostlink, KillPoint::BeforeRename},
                      KilledDocumentCase{ConfigFlavour::DF1, KillPoint::Midway},
                      KilledDocumentCase{ConfigFlavour::DF1, KillPoint::BeforeRename}));

// On a full disk (a small tmpfs of the child's own) Save and Save As fail with the message, the
// old file stays whole, no temporary file is left, and the document stays unsaved.
TEST(KvrDocumentOnAFullDisk, SaveAndSaveAsFailAndKeepTheOldFile)
{
    for (ConfigFlavour flavour : {ConfigFlavour::Modbus, ConfigFlavour::Hostlink, ConfigFlavour::DF1}) {
        TempFolder folder;
        const std::string path = folder.File("plant.kvr");
        const std::string other = folder.File("copy.kvr");
        const int code = test::RunOnSmallDisk(folder.Path().string(), 64 * 1024, [&] {
            FlavourDocument document = MakeDocument(flavour);
            document.Content->New("plant.kvr", folder.Path().string());
            document.AddTags(2);
            if (!document.Content->SaveAs(path).Ok()) return 10;
            const std::string old = ReadBytes(path);
            if (!test::FillDisk(folder.Path().string())) return 11;

            document.AddTags(20);
            const TSaveOutcome saved = document.Content->UpdateFile();
            if (saved.Ok() || saved.Invalid || saved.Error != "Cannot create file " + path) return 12;
            if (document.Content->Saved()) return 13;
            if (ReadBytes(path) != old) return 14;

            const TSaveOutcome savedAs = document.Content->SaveAs(other);
            if (savedAs.Ok() || savedAs.Error != "Cannot create file " + other) return 15;
            if (document.Content->Saved()) return 16;
            if (std::filesystem::exists(other)) return 17;
            if (OtherFiles(folder.Path(), "plant.kvr") != 1) return 18;  // the filler only

            std::filesystem::remove(folder.File("filler"));
            if (!document.Content->UpdateFile().Ok() || !document.Content->Saved()) return 19;
            return 0;
        });
        if (WIFEXITED(code) && WEXITSTATUS(code) == test::kNoMountRights)
            GTEST_SKIP() << "no rights to mount a small file system here";
        ASSERT_TRUE(WIFEXITED(code)) << code;
        EXPECT_EQ(WEXITSTATUS(code), 0) << "flavour " << static_cast<int>(flavour);
    }
}

}  // namespace
}  // namespace qvs
