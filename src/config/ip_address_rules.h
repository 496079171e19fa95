#pragma once

#include "device_properties.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qvs {

// The format rules of an address text, in order: four dot-separated pieces of one to three
// characters, no leading zero, decimal digits only, each from 0 to 255. Nothing when the text
// passes, else the message of the first rule it breaks.
std::optional<std::string> IPAddressFormatError(std::string_view text);

// Whether an address may be given to a device: it passes the format rules, its first number is
// not 0, 127, 240 or 255 and its last is not 0 or 255. A text that breaks a format rule carries
// that rule's message.
struct IPAddressCheck {
    bool Valid = false;
    std::optional<std::string> FormatError;
};
IPAddressCheck CheckIPAddress(std::string_view text);

// The state of the four-box address control `TEditIPAddr` and its keyboard behaviour, without
// widgets: the control shows the boxes and the caret and passes every key, focus and click here.
class TEditIPAddrRules {
public:
    enum class Key { Digit, Dot, Space, Left, Right, Backspace, Delete, Other };

    // The box being edited, the cursor in it and the selected characters [start, start+length).
    struct Caret {
        int Box = 0;
        int Position = 0;
        int SelectionStart = 0;
        int SelectionLength = 0;
        bool operator==(const Caret&) const = default;
    };

    static constexpr int kBoxes = 4;
    static constexpr int kBoxLength = 3;

    bool AcceptOctal = false;  // keep leading zeros when reading Text

    // Empty when all four boxes are empty; otherwise each empty box becomes "0" and, unless
    // AcceptOctal, each box is rewritten as its decimal value; the four values joined by ".".
    std::string Text();
    // Empty text empties the boxes; any other text must pass the format rules: the rule's
    // message is returned and the boxes are left as they were.
    std::optional<std::string> SetText(std::string_view text);
    // CheckIPAddress of the text read (so an empty control breaks the first format rule).
    IPAddressCheck IsValid();

    const std::array<std::string, kBoxes>& Boxes() const { return m_boxes; }
    // What the control holds after the user worked on it with the mouse (cursor, selection).
    void SetBoxes(const std::array<std::string, kBoxes>& boxes);
    const Caret& CurrentCaret() const { return m_caret; }
    void SetCaret(const Caret& caret);

    // One key press; withModifier: Shift, Ctrl or Alt held. Digits, Backspace and Delete are
    // the only keys that change a box; every key is consumed.
    void KeyPress(Key key, char digit = 0, bool withModifier = false);
    // The control got the focus from the keyboard or the program: the first box is selected.
    void Focus();
    // A click on the dot after box `dot` (0..2): the end of that box.
    void ClickDot(int dot);
    // A click elsewhere on the control, outside the boxes: the end of the last box.
    void ClickBackground();

private:
    void TypeDigit(char digit);
    void EraseSelection();
    void MoveTo(int box, int position);
    void SelectBox(int box);
    std::string& Current() { return m_boxes[static_cast<size_t>(m_caret.Box)]; }

    std::array<std::string, kBoxes> m_boxes;
    Caret m_caret;
};

// The network page's check before its data is written, in order: with DHCP everything passes;
// otherwise the IP address must pass IsValid, the gateway must be "0.0.0.0" or pass it, and for
// a fully configurable device each DNS server too. The netmask is not checked.
struct NetworkCheckFailure {
    enum class Field { IPAddress, Gateway, FstDns, SndDns };
    Field Focus = Field::IPAddress;
    std::string Message;  // the field's message, or the format error of its text
};
std::optional<NetworkCheckFailure> IsValidNetwork(const TKavroNetwork& network, bool fullConfigurable);

// The first of the five addresses (as they would be put into the address fields) that breaks a
// format rule: its message. Empty addresses pass; they empty their field.
std::optional<std::string> NetworkFormatError(const TKavroNetwork& network);

}  // namespace qvs
