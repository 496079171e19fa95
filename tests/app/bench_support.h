#pragma once

// What the programs behind the window benches share: waiting on the event loop, and prompts that
// print every message instead of showing it.
#include "common/prompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>
#include <functional>

namespace qvs::app::bench {

// Runs the event loop until the condition holds (or the time is up).
inline bool Until(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Every message goes to standard error and is counted; no file is chosen. Each bench answers the
// dialogs it expects in RunDialog.
class PrintingPrompts : public IPrompts {
public:
    PromptAnswer Show(PromptKind, const QString& text, PromptButtons) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++Messages;
        return PromptAnswer::Ok;
    }
    QString OpenFileName(const QString&) override { return {}; }
    QStringList OpenFileNames(const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }

    int Messages = 0;
};

}  // namespace qvs::app::bench
