#pragma once

// What the suites of qvsctl's gateway commands share: the demo plant of kavro-sim (with faults
// armed at start), a gateway's host, a scratch folder, and the real program ended by Ctrl+C.
#include "sim_test_helpers.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace qvs::test {

struct SimCommandFixture : ::testing::Test {
    void Start(const QStringList& faults = {})
    {
        QStringList arguments = {"--demo"};
        for (const QString& fault : faults)
            arguments << "--fault" << fault;
        sim = std::make_unique<SimProcess>(arguments);
        ASSERT_TRUE(sim->Started()) << sim->Error().toStdString();
    }
    QString Host(const QString& mac = kModbusLogMac) const { return sim->GatewayByMac(mac).Host; }

    QTemporaryDir dir;
    std::unique_ptr<SimProcess> sim;  // stopped before the folder goes
};

// How the real qvsctl ended after Ctrl+C.
struct InterruptedRun {
    bool Reached = false;  // the lines were printed before the interrupt
    bool Ended = false;  // by itself within 10 s of the interrupt
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int Code = -1;
    QByteArray Out, Err;
};

// Runs the real qvsctl of this build with the arguments until it has printed `lines` lines, then
// sends SIGINT (Ctrl+C) and waits for it to end.
inline InterruptedRun RunUntilInterrupted(const QStringList& arguments, int lines)
{
    InterruptedRun run;
    QProcess qvsctl;
    qvsctl.start(qEnvironmentVariable("QVS_BINARY_DIR") + "/src/cli/qvsctl", arguments);
    if (!qvsctl.waitForStarted())
        return run;
    for (int wait = 0; wait < 200 && run.Out.count('\n') < lines; ++wait) {
        qvsctl.waitForReadyRead(100);
        run.Out += qvsctl.readAllStandardOutput();
    }
    run.Reached = run.Out.count('\n') >= lines;
    ::kill(static_cast<pid_t>(qvsctl.processId()), SIGINT);
    run.Ended = qvsctl.waitForFinished(10000);
    if (!run.Ended)
        qvsctl.kill();
    run.Out += qvsctl.readAllStandardOutput();
    run.Err = qvsctl.readAllStandardError();
    run.Status = qvsctl.exitStatus();
    run.Code = qvsctl.exitCode();
    return run;
}

}  // namespace qvs::test
