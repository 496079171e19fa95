#pragma once

#include "device_data.h"
#include "tag_list.h"
#include "tag_values.h"

#include <cstddef>
#include <string>
#include <vector>

// The watch list: tags of several gateways watched together, each row with its place on the
// chart. The content of a watch document and of `qvsctl watch`; files in watch_file.h, the
// polling in watch_poller.h.
namespace qvs::monitor {

enum class ChartAxis { Left = 0, Right = 1 };

// One watched tag. `Gateway` is an index into the list's gateways.
struct TWatchRow {
    unsigned Id = 0;     // given by the list, unique within it, never reused
    size_t Gateway = 0;
    // The tag's index in the gateway's list; -1 while the tag is only known by TagName (a name
    // or index the user typed) and the gateway's tag list has not been read yet.
    int TagIndex = -1;
    std::string TagName;
    TagKind Kind = TagKind::Integer;
    bool OnChart = true;
    ChartAxis Axis = ChartAxis::Left;
    Rgb Colour;

    bool operator==(const TWatchRow&) const = default;
};

// "gateway/tag (kind)": the column of a row in the recording and the row's name in qvsctl.
// The gateway is named by the address it is reached at; a row not yet found in its gateway's
// tag list has no kind to show.
std::string GatewayLabel(const TDeviceData& gateway);

class TWatchList {
public:
    static constexpr int kMinIntervalMs = 200;
    static constexpr int kMaxIntervalMs = 60000;
    static constexpr int kDefaultIntervalMs = 1000;
    // The chart's visible window.
    static constexpr int kMinSpanSeconds = 60;
    static constexpr int kMaxSpanSeconds = 3600;
    static constexpr int kDefaultSpanSeconds = 60;
    // More rows than any chart can tell apart; a file with more is damaged.
    static constexpr size_t kMaxRows = 1024;

    // The gateway reached at the same address and remote host, with its record replaced by
    // this one, or a new gateway. The watch keeps no password: its requests need none, and a
    // list that is saved must hold none.
    size_t AddGateway(TDeviceData gateway);
    // A row at the end, drawn on the left axis in the next colour of the palette. Nothing (0)
    // for a gateway the list does not hold or when the list is full.
    unsigned AddRow(size_t gateway, int tagIndex, std::string tagName, TagKind kind);
    // Removes the row; a gateway left without rows goes too.
    bool RemoveRow(unsigned id);
    // Moves the row at `from` to position `to` (both positions in Rows()).
    bool MoveRow(size_t from, size_t to);

    const std::vector<TDeviceData>& Gateways() const { return m_gateways; }
    const std::vector<TWatchRow>& Rows() const { return m_rows; }
    const TWatchRow* Row(unsigned id) const;
    TWatchRow* Row(unsigned id);
    std::string ColumnTitle(const TWatchRow& row) const;

    int IntervalMs() const { return m_intervalMs; }
    // False (unchanged) outside kMinIntervalMs..kMaxIntervalMs.
    bool SetIntervalMs(int ms);
    int SpanSeconds() const { return m_spanSeconds; }
    bool SetSpanSeconds(int seconds);

private:
    std::vector<TDeviceData> m_gateways;
    std::vector<TWatchRow> m_rows;
    unsigned m_nextId = 1;
    int m_intervalMs = kDefaultIntervalMs;
    int m_spanSeconds = kDefaultSpanSeconds;
};

// The colour the n-th row is drawn in by default (the palette repeats).
Rgb SeriesColour(size_t n);

// What a gateway's tag list tells its rows. A row keeps its tag by name: at its index when the
// name is still there, else at the first index holding the name (the list was reordered); the
// kind is the list's. A row known only by what the user typed takes the tag of that name, else
// of that index. Rows whose tag is gone are returned; the list changes nothing else for them.
std::vector<unsigned> ApplyTagList(TWatchList& list, size_t gateway, const std::vector<TTagConfigInfo>& tags);

}  // namespace qvs::monitor
