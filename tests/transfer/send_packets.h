#pragma once

#include "config_transfer.h"
#include "fake_gateway.h"
#include "recording_observer.h"

#include <string>
#include <vector>

namespace qvs::test {

// The packets a send of this record posts, as the in-process fake records them: what a
// gateway's journal shows of a send, after the connect checks.
template <class Record>
std::vector<std::string> SendPackets(const Record& config)
{
    FakeGateway gateway;
    RecordingObserver observer;
    transfer::TConfigTransfer(gateway, "h", "", observer).Send(config);
    return gateway.Texts();
}

}  // namespace qvs::test
