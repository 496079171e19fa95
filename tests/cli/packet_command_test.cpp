/*
 * Checks the qvsctl packet command in-process: build turns a command word and key=value pairs into
 * one packet text, and get reads one field of a packet text as a named type. Bad input gives the
 * usage or refused exit code.
 */
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_packet.h"

#include <gtest/gtest.h>

namespace qvs::cli {
namespace {

CliRun RunPacket(const QStringList& args) { return RunCli(RunPacketCommand, "packet", args); }

TEST(QvsctlPacket, BuildPrintsTheKeyedText)
{
    const CliRun r = RunPacket({"build", "setnet", "ip=1.2.3.4", "name=a,b"});
    EXPECT_EQ(r.code, kExitOk);
    // Command and keys are upper-cased and values kept as typed; the comma inside a,b is written
    // as /co so it cannot end the field.
    EXPECT_EQ(r.out, "SETNET(IP=1.2.3.4,NAME=a/cob,);\n");
    EXPECT_EQ(RunPacket({"build", "p", "novalue"}).code, kExitUsage);
}

TEST(QvsctlPacket, GetPrintsTheValueOrTheError)
{
    EXPECT_EQ(RunPacket({"get", "P(X=2.5E2,);", "X", "--type", "float"}).out, "250\n");
    // The fourteen digits read as day, month, year, hours, minutes, seconds.
    EXPECT_EQ(RunPacket({"get", "P(T=05032006140709,);", "T", "--type", "datetime"}).out,
              "2006-03-05 14:07:09\n");
    const CliRun bad = RunPacket({"get", "P(N=1x,);", "N", "--type", "integer"});
    EXPECT_EQ(bad.code, kExitRefused);
    EXPECT_EQ(bad.err, "'1x' is not a valid integer value\n");
    EXPECT_EQ(RunPacket({"get", "P(N=1,);", "N", "--type", "colour"}).code, kExitUsage);
}

}  // namespace
}  // namespace qvs::cli
