// Times the configuration document windows (Modbus, Hostlink, DF1) with 128 tags each: opening a
// kvr file into a new window, saving it, and filling the window (its tag grid included) from a
// whole-configuration record.
// Usage: modbus_document_bench RUNS FOLDER
#include "common/prompts.h"
#include "config/df1_config_window.h"
#include "config/df1_tags_dialog.h"
#include "config/email_dialog.h"
#include "config/hostlink_config_window.h"
#include "config/hostlink_tags_dialog.h"
#include "config/input_integer_dialog.h"
#include "config/internal_tags_dialog.h"
#include "config/modbus_config_window.h"
#include "config/modbus_tags_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using namespace qvs;
using namespace qvs::app;

namespace {

// Answers every prompt without showing anything; the save dialog gets the bench file.
class SilentPrompts : public IPrompts {
public:
    // Every file dialog returns this one path, so the save that writes the bench file, each timed
    // open and each save all use the same file.
    QString Path;
    // Counts every message a window shows; it is never reset, so it totals the messages of all
    // three flavours.
    int Messages = 0;
    PromptAnswer Show(PromptKind, const QString&, PromptButtons) override
    {
        ++Messages;
        return PromptAnswer::Yes;
    }
    QString OpenFileName(const QString&) override { return Path; }
    QStringList OpenFileNames(const QString&, const QString&) override { return {Path}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return Path; }
    // Any dialog a window runs counts as cancelled, so no modal loop blocks the timing.
    int RunDialog(QDialog&) override { return QDialog::Rejected; }
};

// 128 float tags with write limits, alarm and scale: the widest rows.
template <class Config>
Config Record()
{
    Config config;
    config.BaudRate = 2;
    config.ScanTime = 100;
    config.MessageTimeout = 1000;
    // `if constexpr` drops the statements for the other config types, so fields that only one
    // flavour's record has are set without breaking the other instantiations.
    if constexpr (std::is_same_v<Config, TModbusKavroConfig>) config.PacketTimeout = 4;
    if constexpr (std::is_same_v<Config, TDF1KavroConfig>) config.DataBits = 8;
    config.Email.Timeout = 20;
    config.Email.Retries = 5;
    config.Email.RetryInterval = 10;
    // Fills all kMaxTags rows; Bench later checks that the opened window's grid shows exactly this
    // many.
    config.TagCount = kMaxTags;
    for (int i = 0; i < kMaxTags; ++i) {
        auto& tag = config.Tags[static_cast<std::size_t>(i)];
        tag.Name = "TAG" + std::to_string(i);
        if constexpr (std::is_same_v<Config, TModbusKavroConfig>) {
            tag.UnitId = 1 + i % 10;
            tag.TagType = kModbusFloat;
            tag.Address = i + 1;
        } else if constexpr (std::is_same_v<Config, THostlinkKavroConfig>) {
            tag.UnitId = i % 10;
            tag.TagType = kTypeFloat;
            tag.RegisterTable = 5;
            tag.Address = i + 1;
        } else {
            tag.TagType = kTypeFloat;
            tag.FileType = 5;
            tag.FileNumber = 8;
            tag.WordNumber = i;
        }
        tag.WriteLimits = true;
        tag.WriteMin.AsFloat = -0.5f;
        tag.WriteMax.AsFloat = 100.25f;
        tag.AlarmEnable = true;
        tag.AlarmMin.AsFloat = 0.1f;
        tag.AlarmMax.AsFloat = 99.f;
        tag.Scale = kScaleLinear;
        tag.FactorA = 1.5f;
        tag.FactorB = -2.f;
        tag.Kind = kKindFloat;
    }
    return config;
}

struct Figures {
    double Median = 0, Max = 0;
};

// Runs the step `runs` times and returns the middle of the sorted times and the largest; with 4
// runs of 1, 2, 3 and 9 ms the element at index 2 is taken, giving median 3 and max 9.
Figures Time(int runs, const std::function<void()>& step)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        step();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // `ms` is never empty here because main passes at least 1 run.
    return {ms[ms.size() / 2], ms.back()};
}

template <class Window, class Tools, class Config>
bool Bench(const char* flavour, int runs, SilentPrompts& prompts, const Tools& tools, const Config& record)
{
    {
        // Scoped so this window writes the bench file and is destroyed before any timing starts.
        Window writer(prompts, tools);
        writer.New("bench.kvr");
        writer.SetAllConfig(record);
        if (!writer.SaveAs()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(prompts.Path));
            return false;
        }
    }

    // Each timed open assigns a new window here, so from the second run on the time also includes
    // destroying the previous window.
    std::unique_ptr<Window> opened;
    const Figures open = Time(runs, [&] {
        opened = std::make_unique<Window>(prompts, tools);
        opened->Open(prompts.Path);
    });
    // Counts the rows in the last opened window's tag grid, the child widget named "lstTags".
    const int rows = opened->template findChild<QTreeWidget*>("lstTags")->topLevelItemCount();

    // Times UpdateFile on the last opened window, which writes back to the same bench file.
    const Figures save = Time(runs, [&] {
        if (!opened->UpdateFile()) std::fprintf(stderr, "save failed\n");
    });

    Window filled(prompts, tools);
    filled.New("noname1.kvr");
    // Each run refills the same window, which started as a new document, so runs after the first
    // replace existing rows.
    const Figures fill = Time(runs, [&] { filled.SetAllConfig(record); });

    std::printf("%s tags=%d runs=%d prompts=%d\n", flavour, rows, runs, prompts.Messages);
    std::printf("  open_kvr_into_window_ms median=%.2f max=%.2f\n", open.Median, open.Max);
    std::printf("  save_window_ms          median=%.2f max=%.2f\n", save.Median, save.Max);
    std::printf("  fill_from_record_ms     median=%.2f max=%.2f\n", fill.Median, fill.Max);
    // The flavour passes only if the grid shows every tag and no window has shown a message so
    // far, in this flavour or an earlier one.
    return rows == kMaxTags && prompts.Messages == 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Built before the argument check and before any widget, since every window and dialog below
    // needs it.
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: modbus_document_bench RUNS FOLDER\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    SilentPrompts prompts;
    prompts.Path = QString::fromLocal8Bit(argv[2]) + "/bench.kvr";
    // These editors and dialogs are shared by all three flavours' tool sets, and all of them use
    // the same prompts.
    TfrmInternalTags picker;
    TfrmModbusTags modbusEditor(prompts, picker);
    TfrmHostlinkTags hostlinkEditor(prompts, picker);
    TfrmDF1Tags df1Editor(prompts, picker);
    TfrmInputInteger inputInteger(prompts);
    TfrmEmail email(prompts);

    bool ok = Bench<TMDIModbusConfig>("modbus", runs, prompts,
                                      TModbusDocumentTools{modbusEditor, inputInteger, email, {}, {}, {}},
                                      Record<TModbusKavroConfig>());
    // Bench is called before `&& ok`, so each flavour runs and prints even after an earlier one
    // failed.
    ok = Bench<TMDIHostlinkConfig>("hostlink", runs, prompts,
                                   THostlinkDocumentTools{hostlinkEditor, inputInteger, email, {}, {}, {}},
                                   Record<THostlinkKavroConfig>()) && ok;
    ok = Bench<TMDIDF1Config>("df1", runs, prompts, TDF1DocumentTools{df1Editor, inputInteger, email, {}, {}, {}},
                              Record<TDF1KavroConfig>()) && ok;
    return ok ? 0 : 1;
}
