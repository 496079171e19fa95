/*
 * Keeps a watch list's gateways and rows in two vectors tied by index: each row's Gateway is a
 * position in m_gateways. RemoveRow drops a gateway once it has no rows and shifts the higher
 * indices down to keep that tie. Row ids come from a counter that only grows, so a removed id is
 * never handed out again. AddGateway merges records by address and remote host, so all rows of one
 * gateway share an index. ApplyTagList later matches one gateway's rows against a freshly read tag
 * list.
 */
#include "watch_list.h"

#include <algorithm>
#include <array>

namespace qvs::monitor {
namespace {

// The monitor's named colours first, then others that stay apart from them on a light or a
// dark background.
constexpr std::array<Rgb, 12> kPalette = {
    kRed, kBlue, kGreen, Rgb{255, 128, 0}, Rgb{255, 0, 255}, Rgb{0, 128, 128},
    Rgb{128, 64, 0}, Rgb{128, 0, 128}, Rgb{0, 0, 128}, Rgb{128, 128, 0}, Rgb{128, 128, 128}, kLime,
};

bool SameGateway(const TDeviceData& a, const TDeviceData& b)
{
    // Only the address pair decides; records that differ in model, MAC or firmware still count as
    // one gateway.
    return a.IP == b.IP && a.RemoteHost == b.RemoteHost;
}

}  // namespace

// Wraps by modulo: n = 12 gives kPalette[0] (red) again, and n = 13 gives blue.
Rgb SeriesColour(size_t n) { return kPalette[n % kPalette.size()]; }

std::string GatewayLabel(const TDeviceData& gateway)
{
    return gateway.RemoteHost.empty() ? gateway.IP : gateway.RemoteHost;
}

size_t TWatchList::AddGateway(TDeviceData gateway)
{
    // Cleared before the search, so a record that replaces an existing one holds no password
    // either.
    gateway.Password.clear();
    for (size_t i = 0; i < m_gateways.size(); ++i)
        if (SameGateway(m_gateways[i], gateway)) {
            // Replaced in place so the index, and every row pointing at it, stays valid.
            m_gateways[i] = std::move(gateway);
            return i;
        }
    m_gateways.push_back(std::move(gateway));
    return m_gateways.size() - 1;
}

unsigned TWatchList::AddRow(size_t gateway, int tagIndex, std::string tagName, TagKind kind)
{
    // 0 means failure because ids start at 1, so 0 never names a row.
    if (gateway >= m_gateways.size() || m_rows.size() >= kMaxRows)
        return 0;
    TWatchRow row;
    row.Id = m_nextId++;
    row.Gateway = gateway;
    row.TagIndex = tagIndex;
    row.TagName = std::move(tagName);
    row.Kind = kind;
    // Chosen by the current row count, not the id: with rows red, blue and green, removing the red
    // one and adding a row gives green a second time.
    row.Colour = SeriesColour(m_rows.size());
    m_rows.push_back(std::move(row));
    return m_rows.back().Id;
}

bool TWatchList::RemoveRow(unsigned id)
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [id](const TWatchRow& r) { return r.Id == id; });
    if (found == m_rows.end())
        return false;
    // Copied before erase, which invalidates `found`.
    const size_t gateway = found->Gateway;
    m_rows.erase(found);
    if (std::none_of(m_rows.begin(), m_rows.end(), [gateway](const TWatchRow& r) { return r.Gateway == gateway; })) {
        m_gateways.erase(m_gateways.begin() + static_cast<std::ptrdiff_t>(gateway));
        // With gateways 0, 1 and 2, dropping gateway 1 turns every row of gateway 2 into a row of
        // gateway 1.
        for (TWatchRow& row : m_rows)
            if (row.Gateway > gateway)
                --row.Gateway;
    }
    return true;
}

bool TWatchList::MoveRow(size_t from, size_t to)
{
    if (from >= m_rows.size() || to >= m_rows.size())
        return false;
    // The vector is shortened before inserting at `to`: moving 0 to 2 in [A,B,C] gives [B,C] and
    // then [B,C,A].
    TWatchRow row = std::move(m_rows[from]);
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(from));
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(to), std::move(row));
    return true;
}

const TWatchRow* TWatchList::Row(unsigned id) const
{
    for (const TWatchRow& row : m_rows)
        if (row.Id == id)
            return &row;
    return nullptr;
}

TWatchRow* TWatchList::Row(unsigned id)
{
    // The cast only removes const that this non-const call already had.
    return const_cast<TWatchRow*>(static_cast<const TWatchList*>(this)->Row(id));
}

std::string TWatchList::ColumnTitle(const TWatchRow& row) const
{
    // An out-of-range gateway index yields an empty label, so the title reads "/Name".
    std::string title = (row.Gateway < m_gateways.size() ? GatewayLabel(m_gateways[row.Gateway]) : std::string()) +
                        "/" + row.TagName;
    if (row.TagIndex >= 0)
        title += std::string(" (") + KindLabel(row.Kind) + ")";
    return title;
}

bool TWatchList::SetIntervalMs(int ms)
{
    // Both bounds are accepted: 200 and 60000 pass, 199 is refused.
    if (ms < kMinIntervalMs || ms > kMaxIntervalMs)
        return false;
    m_intervalMs = ms;
    return true;
}

bool TWatchList::SetSpanSeconds(int seconds)
{
    if (seconds < kMinSpanSeconds || seconds > kMaxSpanSeconds)
        return false;
    m_spanSeconds = seconds;
    return true;
}

std::vector<unsigned> ApplyTagList(TWatchList& list, size_t gateway, const std::vector<TTagConfigInfo>& tags)
{
    std::vector<unsigned> gone;
    for (const TWatchRow& shown : list.Rows()) {
        if (shown.Gateway != gateway)
            continue;
        // Editing fields through Row(id) leaves the vector's size unchanged, so the loop over
        // Rows() stays valid.
        TWatchRow& row = *list.Row(shown.Id);
        std::optional<int> index;
        if (row.TagIndex < 0) {
            index = FindTag(tags, row.TagName);
        } else if (row.TagIndex < static_cast<int>(tags.size()) &&
                   tags[static_cast<size_t>(row.TagIndex)].Name == row.TagName) {
            index = row.TagIndex;
        } else {
            // Covers a reordered list: a row at index 3 named "Temp" moves to 5 when "Temp" now
            // stands at 5.
            const auto named = std::find_if(tags.begin(), tags.end(),
                                            [&row](const TTagConfigInfo& t) { return t.Name == row.TagName; });
            if (named != tags.end())
                index = static_cast<int>(named - tags.begin());
        }
        // The row is left exactly as it was; only its id is reported.
        if (!index) {
            gone.push_back(row.Id);
            continue;
        }
        row.TagIndex = *index;
        // The list's name replaces whatever the user typed.
        row.TagName = tags[static_cast<size_t>(*index)].Name;
        row.Kind = tags[static_cast<size_t>(*index)].Kind;
    }
    return gone;
}

}  // namespace qvs::monitor
