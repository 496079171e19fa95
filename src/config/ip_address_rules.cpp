/*
 * Checks dotted IPv4 address texts and keeps the state of a four-box address editor without
 * widgets. IPAddressFormatError tests its rules in a fixed order and reports only the first one
 * broken. CheckIPAddress adds the device rules on the numbers, and the network checks apply both
 * to the address strings of a TKavroNetwork. TEditIPAddrRules holds four digit-only strings and
 * one caret. Keys, focus and clicks change them through MoveTo and SelectBox, while SetText,
 * SetBoxes and SetCaret clamp the caret again to the boxes as they now are.
 */
#include "ip_address_rules.h"

#include "config_texts.h"
#include "text_format.h"

#include <algorithm>
#include <vector>

namespace qvs {

namespace {

// Splits at every dot and keeps empty pieces: "1..2." gives "1", "", "2", "", and an empty text
// gives one empty piece, so the four-piece rule catches both.
std::vector<std::string_view> Pieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t dot = text.find('.', start);
        pieces.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos)
            return pieces;
        start = dot + 1;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// Decimal value of a digit string, e.g. "192" gives (1*10+9)*10+2 = 192; callers here pass
// digit-only strings of at most three characters, so the result stays below 1000.
int PieceValue(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

}  // namespace

// The rules run in the order of the loops and the first broken one wins: "01.2.3.x" has the right
// count and lengths, so it is reported for its leading zero, not for the "x".
std::optional<std::string> IPAddressFormatError(std::string_view text)
{
    const std::vector<std::string_view> pieces = Pieces(text);
    // A fifth piece is refused too: "1.2.3.4.5" is not an address, and taking its first four
    // pieces would set a different one without a word.
    bool lengthsOk = pieces.size() == 4;
    for (std::string_view piece : pieces)
        lengthsOk = lengthsOk && !piece.empty() && piece.size() <= 3;
    if (!lengthsOk)
        return FormatText(config_texts::kIPAddressPieces, text);
    for (std::string_view piece : pieces)
        if (piece.size() > 1 && piece[0] == '0')
            return FormatText(config_texts::kIPAddressLeadingZero, text);
    for (std::string_view piece : pieces)
        if (!AllDigits(piece))
            return FormatText(config_texts::kIPAddressIllegalSymbols, {config_texts::kIPAddressIllegalSymbolsReason, text});
    for (std::string_view piece : pieces)
        if (PieceValue(piece) > 255)
            return FormatText(config_texts::kIPAddressRange, text);
    return std::nullopt;
}

IPAddressCheck CheckIPAddress(std::string_view text)
{
    IPAddressCheck check;
    check.FormatError = IPAddressFormatError(text);
    if (check.FormatError)
        return check;
    const std::vector<std::string_view> pieces = Pieces(text);
    const int first = PieceValue(pieces.front());
    const int last = PieceValue(pieces.back());
    check.Valid = first != 0 && first != 127 && first != 240 && first != 255 && last != 0 && last != 255;
    return check;
}

std::string TEditIPAddrRules::Text()
{
    if (std::all_of(m_boxes.begin(), m_boxes.end(), [](const std::string& box) { return box.empty(); }))
        return {};
    std::string text;
    for (std::string& box : m_boxes) {
        if (box.empty())
            box = "0";
        if (!AcceptOctal && AllDigits(box))
            box = std::to_string(PieceValue(box));
        if (!text.empty())
            text += '.';
        text += box;
    }
    return text;
}

// The format check runs before any box changes, so a rejected text leaves the boxes untouched;
// once it passes there are exactly four pieces for the four boxes.
std::optional<std::string> TEditIPAddrRules::SetText(std::string_view text)
{
    if (text.empty()) {
        m_boxes = {};
    } else {
        if (auto error = IPAddressFormatError(text))
            return error;
        const std::vector<std::string_view> pieces = Pieces(text);
        for (size_t i = 0; i < m_boxes.size(); ++i)
            m_boxes[i] = std::string(pieces[i]);
    }
    SetCaret(m_caret);
    return std::nullopt;
}

IPAddressCheck TEditIPAddrRules::IsValid()
{
    return CheckIPAddress(Text());
}

// Keeps only the digits of each box, at most three: "1a2345" becomes "123". The caret is then
// clamped to the new lengths.
void TEditIPAddrRules::SetBoxes(const std::array<std::string, kBoxes>& boxes)
{
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        std::string box;
        for (char c : boxes[i])
            if (IsDigit(c) && box.size() < kBoxLength)
                box += c;
        m_boxes[i] = box;
    }
    SetCaret(m_caret);
}

// Box is clamped first because the other fields are clamped to that box's length, and the
// selection may not run past the box end. With box 3 holding two characters, {5, 9, 1, 4} becomes
// {3, 2, 1, 1}. Without a selection its start follows the cursor.
void TEditIPAddrRules::SetCaret(const Caret& caret)
{
    Caret c = caret;
    c.Box = std::clamp(c.Box, 0, kBoxes - 1);
    const int length = static_cast<int>(m_boxes[static_cast<size_t>(c.Box)].size());
    c.Position = std::clamp(c.Position, 0, length);
    c.SelectionStart = std::clamp(c.SelectionStart, 0, length);
    c.SelectionLength = std::clamp(c.SelectionLength, 0, length - c.SelectionStart);
    if (c.SelectionLength == 0)
        c.SelectionStart = c.Position;
    m_caret = c;
}

// Leaves an empty selection at the cursor and does not clamp; every caller passes a box and a
// position that exist.
void TEditIPAddrRules::MoveTo(int box, int position)
{
    m_caret = {box, position, position, 0};
}

void TEditIPAddrRules::SelectBox(int box)
{
    const int length = static_cast<int>(m_boxes[static_cast<size_t>(box)].size());
    m_caret = {box, length, 0, length};
}

void TEditIPAddrRules::EraseSelection()
{
    Current().erase(static_cast<size_t>(m_caret.SelectionStart), static_cast<size_t>(m_caret.SelectionLength));
    MoveTo(m_caret.Box, m_caret.SelectionStart);
}

// Any selection is replaced by the digit.
void TEditIPAddrRules::TypeDigit(char digit)
{
    if (m_caret.SelectionLength > 0)
        EraseSelection();
    std::string& box = Current();
    // A full box takes no fourth digit.
    if (box.size() >= kBoxLength)
        return;
    box.insert(box.begin() + m_caret.Position, digit);
    MoveTo(m_caret.Box, m_caret.Position + 1);
    // A value above 255 is replaced, not refused: "25" plus "6" becomes "255", fully selected so
    // the next digit overwrites it.
    if (PieceValue(box) > 255) {
        box = "255";
        SelectBox(m_caret.Box);
        return;
    }
    // Only a third digit typed at the end jumps to the start of the next box. A "1" typed before
    // "92" leaves the cursor after the "1", and the last box never advances.
    if (box.size() == kBoxLength && m_caret.Position == kBoxLength && m_caret.Box + 1 < kBoxes)
        MoveTo(m_caret.Box + 1, 0);
}

void TEditIPAddrRules::KeyPress(Key key, char digit, bool withModifier)
{
    if (withModifier)
        return;
    // Length and selection are read once, from the box the caret is in before the key acts.
    const int length = static_cast<int>(Current().size());
    const bool selection = m_caret.SelectionLength > 0;
    switch (key) {
    case Key::Digit:
        if (IsDigit(digit))
            TypeDigit(digit);
        break;
    // Moves to and selects the next box only when the current one holds a digit; in the last box
    // nothing happens.
    case Key::Dot:
    case Key::Space:
        if (length > 0 && m_caret.Box + 1 < kBoxes)
            SelectBox(m_caret.Box + 1);
        break;
    // A selection collapses to its start, or with Right to its end. At a box edge the cursor
    // crosses to the adjacent box's near end.
    case Key::Left:
        if (selection)
            MoveTo(m_caret.Box, m_caret.SelectionStart);
        else if (m_caret.Position > 0)
            MoveTo(m_caret.Box, m_caret.Position - 1);
        else if (m_caret.Box > 0)
            MoveTo(m_caret.Box - 1, static_cast<int>(m_boxes[static_cast<size_t>(m_caret.Box - 1)].size()));
        break;
    case Key::Right:
        if (selection)
            MoveTo(m_caret.Box, m_caret.SelectionStart + m_caret.SelectionLength);
        else if (m_caret.Position < length)
            MoveTo(m_caret.Box, m_caret.Position + 1);
        else if (m_caret.Box + 1 < kBoxes)
            MoveTo(m_caret.Box + 1, 0);
        break;
    // At the start of a box Backspace reaches into the previous one: boxes "10" and "5" with the
    // cursor before "5" give "1" with the cursor after it.
    case Key::Backspace:
        if (selection) {
            EraseSelection();
        } else if (m_caret.Position > 0) {
            Current().erase(static_cast<size_t>(m_caret.Position - 1), 1);
            MoveTo(m_caret.Box, m_caret.Position - 1);
        } else if (m_caret.Box > 0) {
            std::string& previous = m_boxes[static_cast<size_t>(m_caret.Box - 1)];
            if (!previous.empty())
                previous.pop_back();
            MoveTo(m_caret.Box - 1, static_cast<int>(previous.size()));
        }
        break;
    case Key::Delete:
        if (selection)
            EraseSelection();
        else if (m_caret.Position < length)
            Current().erase(static_cast<size_t>(m_caret.Position), 1);
        break;
    case Key::Other:
        break;
    }
}

void TEditIPAddrRules::Focus()
{
    SelectBox(0);
}

// Out-of-range dots land on the nearest one: dot 5 puts the cursor at the end of box 2.
void TEditIPAddrRules::ClickDot(int dot)
{
    const int box = std::clamp(dot, 0, kBoxes - 2);
    MoveTo(box, static_cast<int>(m_boxes[static_cast<size_t>(box)].size()));
}

void TEditIPAddrRules::ClickBackground()
{
    MoveTo(kBoxes - 1, static_cast<int>(m_boxes.back().size()));
}

// DHCP skips every check. Fields are tested in the order IP, gateway, first DNS, second DNS, and
// only the first failure is returned. A gateway or DNS address equal to kZeroAddress is not
// checked.
std::optional<NetworkCheckFailure> IsValidNetwork(const TKavroNetwork& network, bool fullConfigurable)
{
    if (network.DHCP)
        return std::nullopt;
    using Field = NetworkCheckFailure::Field;
    // The failing field's message, or the format error that checking its text raised.
    const auto failure = [](Field field, const IPAddressCheck& check, const char* message) {
        return NetworkCheckFailure{field, check.FormatError ? *check.FormatError : std::string(message)};
    };
    const IPAddressCheck ip = CheckIPAddress(network.IP);
    if (!ip.Valid)
        return failure(Field::IPAddress, ip, config_texts::kNotValidIPAddress);
    if (network.Gateway != kZeroAddress) {
        const IPAddressCheck gateway = CheckIPAddress(network.Gateway);
        if (!gateway.Valid)
            return failure(Field::Gateway, gateway, config_texts::kNotValidGatewayAddress);
    }
    if (fullConfigurable) {
        const std::pair<Field, const std::string*> dns[] = {{Field::FstDns, &network.FstDns},
                                                            {Field::SndDns, &network.SndDns}};
        for (const auto& [field, text] : dns) {
            if (*text == kZeroAddress)
                continue;
            const IPAddressCheck check = CheckIPAddress(*text);
            if (!check.Valid)
                return failure(field, check, config_texts::kNotValidDnsAddress);
        }
    }
    return std::nullopt;
}

// Applies only the format rules, checks the netmask too and ignores DHCP. The first error in the
// order IP, netmask, gateway, first DNS, second DNS is returned.
std::optional<std::string> NetworkFormatError(const TKavroNetwork& network)
{
    for (const std::string* address :
         {&network.IP, &network.Netmask, &network.Gateway, &network.FstDns, &network.SndDns})
        if (!address->empty())
            if (auto error = IPAddressFormatError(*address))
                return error;
    return std::nullopt;
}

}  // namespace qvs
