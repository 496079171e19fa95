#pragma once

#include "packet_exchange.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvs::test {

// A gateway in the test's hands: each request is recorded and answered by the test's function
// (a reply text, or nothing for no answer at all).
class ScriptExchange : public IPacketExchange {
public:
    using Answer = std::function<std::optional<std::string>(const std::string& name, const TPacket& request)>;

    explicit ScriptExchange(Answer answer = {}) : m_answer(std::move(answer)) {}
    void SetAnswer(Answer answer) { m_answer = std::move(answer); }

    ExchangeReply Exchange(const std::string& host, Endpoint endpoint, const TPacket& request) override
    {
        Requests.push_back({host, endpoint, request.GetText()});
        ExchangeReply reply;
        const auto text = m_answer ? m_answer(request.GetName(), request) : std::optional<std::string>("ACK();");
        if (!text) {
            reply.Failure = "no answer";
            return reply;
        }
        reply.Ok = true;
        reply.Reply.SetText(*text);
        return reply;
    }

    struct Request {
        std::string Host;
        Endpoint Where;
        std::string Text;
    };
    std::vector<Request> Requests;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& request : Requests)
            texts.push_back(request.Text);
        return texts;
    }

private:
    Answer m_answer;
};

}  // namespace qvs::test
