/*
 * Tests the tag-list download against a ScriptExchange that answers each request through a
 * function written by the test. The download sends one GETTAGCOUNT, then one GETTAG for each
 * index, and turns each reply into a name and a kind using the device's flavour. A Recorder
 * observer keeps every status text and progress pair so the order of reports can be checked, and
 * Tags(n) scripts a gateway with n plain tags. The cases cover the kind table, failures and what
 * each one keeps, a stop raised during the download, the cap of 128 tags, and FindTag's lookup by
 * name or index.
 */
#include "tag_list_download.h"

#include "monitor_texts.h"
#include "script_exchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace qvs::monitor {
namespace {

using test::ScriptExchange;

struct Recorder : IProgressObserver {
    void OnStatus(const std::string& text) override
    {
        // OnEach lets a test act at the moment a status is reported.
        Statuses.push_back(text);
        if (OnEach)
            OnEach(text);
    }
    void OnProgress(int64_t position, int64_t maximum) override
    {
        // Positions are narrowed to int so they compare easily with literal pairs; every case here
        // stays small.
        Progress.emplace_back(static_cast<int>(position), static_cast<int>(maximum));
    }
    std::vector<std::string> Statuses;
    std::vector<std::pair<int, int>> Progress;
    std::function<void(const std::string&)> OnEach;
};

TDeviceData Device(int flavour = 0, std::string remote = {})
{
    TDeviceData device;
    device.IP = "10.0.0.9";
    // An empty remote host leaves requests addressed to the IP.
    device.RemoteHost = std::move(remote);
    device.Flavour = flavour;
    return device;
}

// A gateway with `count` tags named T0, T1, ... of TYPE 0.
ScriptExchange::Answer Tags(int count)
{
    // The count is captured by value, so the answer can outlive this call. A GETTAG reply names
    // the tag after the TAG index it was asked for, and any other request gets NAK.
    return [count](const std::string& name, const TPacket& request) -> std::optional<std::string> {
        if (name == "GETTAGCOUNT")
            return "TAGCOUNT(COUNT=" + std::to_string(count) + ",);";
        if (name == "GETTAG")
            return "TAGCONFIG(NAME=T" + std::to_string(request.GetInteger("TAG", -1)) + ",TYPE=0,);";
        return "NAK();";
    };
}

TEST(KindOfTag, FollowsTypeAndScaleOfEachFlavour)
{
    // In the Modbus table, types 0 and 6 are Integer at scale 1 and Real at scale 2, type 2 is
    // Real at scale 3, types 4 and 5 are Real, and 7 and 8 are Digital. In the other two tables,
    // type 3 is Real at any scale and 5 and 6 are Digital. A type the table does not know is
    // Integer, whatever its scale.
    const auto M = ConfigFlavour::Modbus, H = ConfigFlavour::Hostlink, D = ConfigFlavour::DF1;
    const auto d = TagKind::Digital, i = TagKind::Integer, r = TagKind::Real;
    const struct {
        ConfigFlavour flavour;
        int type, scale;
        TagKind kind;
    } cases[] = {
        {M, 0, 1, i}, {M, 0, 2, r}, {M, 1, 1, i}, {M, 2, 3, r}, {M, 3, 1, i}, {M, 6, 2, r}, {M, 6, 1, i},
        {M, 4, 1, r}, {M, 5, 2, r}, {M, 7, 1, d}, {M, 8, 2, d},
        {H, 0, 1, i}, {H, 0, 2, r}, {H, 4, 2, r}, {H, 3, 1, r}, {H, 3, 2, r}, {H, 5, 1, d}, {H, 6, 2, d},
        {D, 1, 1, i}, {D, 2, 2, r}, {D, 3, 1, r}, {D, 5, 2, d}, {D, 6, 1, d},
        // A Modbus code read with the other flavours' table, and codes nobody knows.
        {H, 7, 1, i}, {D, 8, 1, i}, {M, 9, 1, i}, {M, -1, 2, i},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindOfTag(c.flavour, c.type, c.scale), c.kind)
            << "flavour " << int(c.flavour) << " type " << c.type << " scale " << c.scale;
}

TEST(TagListDownload, ReadsEveryTagAndReportsEach)
{
    ScriptExchange gateway(Tags(3));
    Recorder observer;
    const auto result = TTagListDownload(gateway, Device(), observer).PoblateTagsList();
    EXPECT_TRUE(result.Ok);
    EXPECT_FALSE(result.Stopped);
    EXPECT_EQ(result.Tags, (std::vector<TTagConfigInfo>{{"T0", TagKind::Integer}, {"T1", TagKind::Integer},
                                                        {"T2", TagKind::Integer}}));
    // There is one status per tag, numbered from 1 although indexes start at 0, followed by
    // "Done.". Progress starts at (0, count) before the first tag and steps up after each one.
    EXPECT_EQ(observer.Statuses, (std::vector<std::string>{"Getting Tag 1 of 3: T0", "Getting Tag 2 of 3: T1",
                                                           "Getting Tag 3 of 3: T2", "Done."}));
    EXPECT_EQ(observer.Progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    // The requests are GETTAGCOUNT and then GETTAG for indexes 0 to count-1, all sent to the
    // device's IP on the admin endpoint.
    EXPECT_EQ(gateway.Texts(), (std::vector<std::string>{"GETTAGCOUNT();", "GETTAG(TAG=0,);", "GETTAG(TAG=1,);",
                                                         "GETTAG(TAG=2,);"}));
    for (const auto& request : gateway.Requests) {
        EXPECT_EQ(request.Host, "10.0.0.9");
        EXPECT_EQ(request.Where, Endpoint::Admin);
    }
}

TEST(TagListDownload, GoesThroughTheRemoteHostWhenGiven)
{
    ScriptExchange gateway(Tags(1));
    Recorder observer;
    // A remote host replaces the IP as the host the request is sent to.
    EXPECT_TRUE(TTagListDownload(gateway, Device(0, "far.example:8080"), observer).PoblateTagsList().Ok);
    EXPECT_EQ(gateway.Requests.at(0).Host, "far.example:8080");
}

TEST(TagListDownload, NameAndKindOfEachReply)
{
    const struct {
        int flavour;
        std::string reply;
        TTagConfigInfo tag;
    } cases[] = {
        {0, "TAGCONFIG(NAME=LEVEL,TYPE=0,SCALE=2,);", {"LEVEL", TagKind::Real}},
        {0, "TAGCONFIG(NAME=LEVEL,TYPE=0,);", {"LEVEL", TagKind::Integer}},
        {0, "TAGCONFIG(TYPE=8,);", {"*", TagKind::Digital}},
        {0, "TAGCONFIG(NAME=,);", {"*", TagKind::Integer}},
        {2, "TAGCONFIG(NAME=F8_1,TYPE=3,SCALE=1,);", {"F8_1", TagKind::Real}},
        {1, "TAGCONFIG(NAME=B,TYPE=5,SCALE=2,);", {"B", TagKind::Digital}},
        {1, "TAGCONFIG(NAME=a/cob,TYPE=6,);", {"a,b", TagKind::Digital}},
    };
    // A missing or empty NAME becomes "*", and a reply without SCALE acts as scale 1. The name
    // "a/cob" comes back as "a,b", so the escaped comma in the reply is decoded.
    for (const auto& c : cases) {
        // c is captured by reference; this is safe because the exchange only lives for one
        // iteration.
        ScriptExchange gateway([&](const std::string& name, const TPacket&) -> std::optional<std::string> {
            return name == "GETTAGCOUNT" ? "TAGCOUNT(COUNT=1,);" : c.reply;
        });
        Recorder observer;
        const auto result = TTagListDownload(gateway, Device(c.flavour), observer).PoblateTagsList();
        ASSERT_TRUE(result.Ok) << c.reply;
        EXPECT_EQ(result.Tags, std::vector<TTagConfigInfo>{c.tag}) << c.reply;
    }
}

TEST(TagListDownload, FailuresGiveTheirMessageAndKeepWhatWasRead)
{
    const std::string error = monitor_texts::kErrorObtainingTags;
    const struct {
        const char* what;
        std::optional<std::string> count;  // nothing: no answer
        int failingTag;                    // -1: none
        std::optional<std::string> tagReply;
        std::string message;
        size_t kept;
    } cases[] = {
        {"count without answer", std::nullopt, -1, {}, error, 0},
        {"count of another name", "NAK(REASON=x,);", -1, {}, error, 0},
        {"count no number", "TAGCOUNT(COUNT=many,);", -1, {}, error, 0},
        {"count unclosed", "TAGCOUNT(COUNT=4);", -1, {}, error, 0},
        {"no tags", "TAGCOUNT(COUNT=0,);", -1, {}, monitor_texts::kNoConfiguredTags, 0},
        {"count absent", "TAGCOUNT();", -1, {}, monitor_texts::kNoConfiguredTags, 0},
        {"negative count", "TAGCOUNT(COUNT=-3,);", -1, {}, monitor_texts::kNoConfiguredTags, 0},
        {"tag 5 without answer", "TAGCOUNT(COUNT=10,);", 4, std::nullopt, error, 4},
        {"tag 5 refused", "TAGCOUNT(COUNT=10,);", 4, "NAK(REASON=no,);", error, 4},
        {"tag 1 with a bad TYPE", "TAGCOUNT(COUNT=10,);", 0, "TAGCONFIG(NAME=A,TYPE=x,);", error, 0},
    };
    // A count with no answer, from another packet, that is not a number, or in an unclosed packet
    // is an error and nothing is kept. A count of zero, a negative count, or a reply without COUNT
    // means there are no tags. A failure at tag index 4 keeps the four tags read before it.
    for (const auto& c : cases) {
        ScriptExchange gateway([&](const std::string& name, const TPacket& request) -> std::optional<std::string> {
            if (name == "GETTAGCOUNT")
                return c.count;
            // A failingTag of -1 matches no request, because every GETTAG here carries an index
            // from 0.
            if (request.GetInteger("TAG", -1) == c.failingTag)
                return c.tagReply;
            return "TAGCONFIG(NAME=N,TYPE=0,);";
        });
        Recorder observer;
        const auto result = TTagListDownload(gateway, Device(), observer).PoblateTagsList();
        EXPECT_FALSE(result.Ok) << c.what;
        EXPECT_EQ(result.Message, c.message) << c.what;
        EXPECT_EQ(result.Tags.size(), c.kept) << c.what;
        EXPECT_EQ(observer.Statuses.size(), c.kept) << c.what;  // no "Done."
    }
}

TEST(TagListDownload, StopDuringATagKeepsWhatWasReadAndSaysSo)
{
    // The user presses Stop while a tag of 10 is on its way: the flag is up when its reply lands.
    // Pressed during the last tag, the list is whole but the stop is still reported.
    const struct {
        int pressedDuring;
        size_t kept;
    } cases[] = {{1, 2}, {9, 10}};
    for (const auto& c : cases) {
        ScriptExchange gateway(Tags(10));
        StopToken stop;
        Recorder observer;
        // This answer replaces Tags(10) from the constructor. It raises the stop while the chosen
        // GETTAG is being answered, so that tag's reply is still stored before the stop takes
        // effect.
        gateway.SetAnswer([&, tags = Tags(10)](const std::string& name, const TPacket& request) {
            if (name == "GETTAG" && request.GetInteger("TAG", -1) == c.pressedDuring)
                stop.Stop();
            return tags(name, request);
        });
        const auto result = TTagListDownload(gateway, Device(), observer, stop).PoblateTagsList();
        // A stop is not a failure: Ok stays true and Stopped is set as well.
        EXPECT_TRUE(result.Ok) << c.pressedDuring;
        EXPECT_TRUE(result.Stopped) << c.pressedDuring;
        EXPECT_EQ(result.Tags.size(), c.kept) << c.pressedDuring;
        EXPECT_EQ(observer.Statuses.back(), "Download Stopped by user.") << c.pressedDuring;
        // One count request plus one GETTAG per kept tag, so no request is sent after the stop is
        // seen.
        EXPECT_EQ(gateway.Requests.size(), c.kept + 1) << c.pressedDuring;
    }
}

TEST(TagListDownload, ACountAbove128IsCutTo128)
{
    ScriptExchange gateway(Tags(200));
    Recorder observer;
    const auto result = TTagListDownload(gateway, Device(), observer).PoblateTagsList();
    EXPECT_TRUE(result.Ok);
    // 200 tags are cut to 128. The 128 GETTAGs plus the count request make 129 requests, and the
    // status texts give the cut total.
    EXPECT_EQ(result.Tags.size(), 128u);
    EXPECT_EQ(gateway.Requests.size(), 129u);
    EXPECT_EQ(observer.Statuses.at(127), "Getting Tag 128 of 128: T127");
}

TEST(FindTag, ByNameFirstThenByIndex)
{
    // The tag named "3" sits at index 1, so "3" shows which kind of lookup wins.
    const std::vector<TTagConfigInfo> tags = {{"LEVEL", TagKind::Integer}, {"3", TagKind::Real}, {"X", TagKind::Digital},
                                              {"Y", TagKind::Digital}};
    const struct {
        const char* given;
        std::optional<int> found;
    } cases[] = {{"LEVEL", 0}, {"3", 1}, {"2", 2}, {"0", 0}, {"4", std::nullopt}, {"-1", std::nullopt},
                 {"level", std::nullopt}, {"", std::nullopt}, {"1x", std::nullopt}};
    // An exact, case-sensitive name is tried first, so "3" finds index 1. Otherwise the whole text
    // must be a decimal index inside the list: "2" and "0" find their positions, while "4", "-1",
    // "", "1x" and "level" find nothing.
    for (const auto& c : cases)
        EXPECT_EQ(FindTag(tags, c.given), c.found) << c.given;
}

}  // namespace
}  // namespace qvs::monitor
