/*
 * Exercises the kvr command's show and check actions on .kvr files written into a temporary
 * directory. Each test builds a fresh file of one flavour through NewFile, often edits its raw
 * text or appends hand-made tag sections, then runs the command through RunKvr and compares the
 * exit code, standard output and standard error. Problems that check finds go to standard output,
 * while warnings about values replaced by defaults go to standard error. ModbusTag, Section,
 * HostlinkTag and DF1Tag produce CRLF-terminated tag sections whose entries check validates by the
 * rules of the file's flavour.
 */
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_kvr.h"
#include "make_config_content.h"
#include "modbus_config_content.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fstream>

namespace qvs::cli {
namespace {

// Runs the kvr command through RunCli with RunKvrCommand as its entry; the returned CliRun carries
// the exit code and the text written to standard output and standard error.
CliRun RunKvr(const QStringList& args) { return RunCli(RunKvrCommand, "kvr", args); }

// Gives each test its own temporary directory; m_count numbers the files NewFile writes, so
// f0.kvr, f1.kvr and so on never overwrite one another within a test.
class KvrCommand : public testing::Test {
protected:
    // Writes the bytes unchanged in binary mode, so CRLF line ends and NUL bytes survive. The
    // stream is a temporary, so it is flushed and closed at the end of the statement, before the
    // path is handed to the command.
    QString Write(const QString& name, const std::string& bytes)
    {
        const QString path = m_dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    // New starts an empty document, then its version, COM and EMAIL sections are written into the
    // store in that order. The extra text is appended raw after them, which is how tests add tag
    // sections or a repeated section.
    QString NewFile(ConfigFlavour flavour, const std::string& extra = {})
    {
        auto document = MakeConfigContent(flavour, '.');
        document->New("x.kvr", "");
        IniStore store;
        document->SetFileVersion(store);
        document->SetFileFromCOM(store);
        document->SetFileFromEMAIL(store);
        // The name given to New is not the written path; the file lands at f<m_count>.kvr in the
        // temporary directory.
        return Write(QString("f%1.kvr").arg(m_count++), store.Text() + extra);
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

// A complete Modbus tag section that check accepts, with CRLF line ends. It begins with the six
// characters "[TAG0]", which ModbusTag relies on when renumbering it, and it stores FACTORA with a
// comma.
const std::string kTag =
    "[TAG0]\r\nNAME=TEMP1\r\nSOURCE=Modbus Serial\r\nUNITID=1\r\nADDRESS=40001\r\n"
    "TYPE=Unsigned int\r\nENRON=No\r\nBITPOS=0\r\nREADONLY=No\r\nLIMITS=No\r\nWRMIN=0\r\n"
    "WRMAX=0\r\nALARM=No\r\nALMIN=0\r\nALMAX=0\r\nEMAIL=No\r\nSCALE=None\r\nFACTORA=0,5\r\n"
    "FACTORB=0\r\nKIND=1\r\n";

TEST_F(KvrCommand, ShowJsonHasTheRecordsFieldNames)
{
    const CliRun r = RunKvr({"show", NewFile(ConfigFlavour::Modbus, kTag), "--json",
                             "--decimal-separator", "."});
    EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.err, "");
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_EQ(json["Flavour"].toString(), "MB");
    // BaudRate is an index, not a speed: the text output in the next test prints index 2 as "2
    // (9600)".
    EXPECT_EQ(json["BaudRate"].toInt(), 2);
    EXPECT_EQ(json["PacketTimeout"].toInt(), 4);
    EXPECT_EQ(json["Email"].toObject()["Recipients"].toArray().size(), 5);
    EXPECT_EQ(json["TagCount"].toInt(), 1);
    const QJsonObject tag = json["Tags"].toArray()[0].toObject();
    EXPECT_EQ(tag["Name"].toString(), "TEMP1");
    // The section stores ADDRESS=40001, yet the JSON gives 1, so show reports a converted address
    // rather than the stored text.
    EXPECT_EQ(tag["Address"].toInt(), 1);
    EXPECT_EQ(tag["FactorA"].toDouble(), 0.5) << "the Modbus row follows the separator";
    EXPECT_EQ(tag["WriteMin"].toObject()["AsInteger"].toInt(), 0);
    EXPECT_FALSE(tag["Trap"].toBool());

    // Hostlink and DF1 files with no tag sections: the flavour code differs per flavour, and only
    // the DF1 record carries a DataBits field.
    for (auto [flavour, code] : {std::pair{ConfigFlavour::Hostlink, "HL"}, std::pair{ConfigFlavour::DF1, "DF1"}}) {
        const CliRun other = RunKvr({"show", NewFile(flavour), "--json"});
        EXPECT_EQ(other.code, kExitOk);
        const QJsonObject object = QJsonDocument::fromJson(other.out.toUtf8()).object();
        EXPECT_EQ(object["Flavour"].toString(), code);
        EXPECT_EQ(object["Tags"].toArray().size(), 0);
        EXPECT_EQ(object.contains("DataBits"), flavour == ConfigFlavour::DF1);
    }
}

TEST_F(KvrCommand, ShowTextAndWarningsOnStandardError)
{
    const QString path = NewFile(ConfigFlavour::Hostlink);
    std::string text;
    {
        std::ifstream in(path.toStdString(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A fresh Hostlink file must hold "BAUD=9600"; otherwise find returns npos and
    // std::string::replace throws std::out_of_range. The 9 characters replaced are exactly that
    // entry.
    text.replace(text.find("BAUD=9600"), 9, "BAUD=3000");
    const CliRun r = RunKvr({"show", Write("w.kvr", text)});
    EXPECT_EQ(r.code, kExitOk);
    // The unknown speed is not a failure: show exits OK, writes the warning to standard error and
    // falls back to 9600, printed below as index 2.
    EXPECT_EQ(r.err, "The paramenter \"Baud Rate\" has not a valid value (3000).\n Value \"9600 bps\" "
                     "is taken as Default.\n");
    EXPECT_TRUE(r.out.startsWith("Flavour: HL\nComType: 0 (RS-232)\nBaudRate: 2 (9600)\n"))
        << r.out.toStdString();
}

TEST_F(KvrCommand, AFileOfNoFlavourIsRefused)
{
    // The explicit length 7 keeps the leading NUL byte, which the const char* constructor would
    // take as the end of the string. Bytes like these match no flavour, so both actions refuse the
    // file and print nothing on standard output.
    const QString path = Write("junk.kvr", std::string("\x00\xff junk", 7));
    for (const char* action : {"show", "check"}) {
        const CliRun r = RunKvr({action, path});
        EXPECT_EQ(r.code, kExitRefused);
        EXPECT_EQ(r.err, "The File \"" + path + "\" is not recognized as a valid file\n");
        EXPECT_EQ(r.out, "");
    }
    // A missing file argument or an unknown action fails with the usage code, not the refusal
    // code.
    EXPECT_EQ(RunKvr({"show"}).code, kExitUsage);
    EXPECT_EQ(RunKvr({"frobnicate", path}).code, kExitUsage);
}

TEST_F(KvrCommand, CheckReportsEveryProblem)
{
    const CliRun clean = RunKvr({"check", NewFile(ConfigFlavour::DF1)});
    EXPECT_EQ(clean.code, kExitOk);
    EXPECT_EQ(clean.out, "No problems found.\n");

    // KIND must be an integer; "x" produces the last expected report line, which names both the
    // section and the tag's NAME.
    const std::string bad = "[TAG1]\r\nNAME=BAD\r\nKIND=x\r\n";
    const QString path = NewFile(ConfigFlavour::Modbus, kTag + bad);
    std::string text;
    {
        std::ifstream in(path.toStdString(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Each replace swaps the bare key for key plus value, so the new value sits right after the
    // '=' and any value already there would follow it. TOO_1 is reported as lstEMailRecipients #1.
    text.replace(text.find("SERVER="), 7, "SERVER=bad server");
    text.replace(text.find("TOO_1="), 6, "TOO_1=nobody");
    const CliRun r = RunKvr({"check", Write("bad.kvr", text), "--decimal-separator", ","});
    EXPECT_EQ(r.code, kExitRefused);
    // Three problems are reported rather than only the first, the e-mail settings ahead of the
    // tag.
    EXPECT_EQ(r.out, "Invalid SMTP Server. [page \"E-Mails\", txtEMailServer]\n"
                     "Invalid E-mail Address. [page \"E-Mails\", lstEMailRecipients #1]\n"
                     "Tag TAG1 \"BAD\": 'x' is not a valid integer value\n");

    // A second [COM] section with PKTTOUT=99 follows the file's own. Its timeout is replaced by
    // the default with a warning on standard error, and check still exits with the refusal code.
    const CliRun warned = RunKvr({"check", NewFile(ConfigFlavour::Modbus, "[COM]\r\nPKTTOUT=99\r\n")});
    EXPECT_EQ(warned.code, kExitRefused) << "a value replaced by its default is a problem";
    EXPECT_TRUE(warned.err.contains("\"Packet Timeout\""));
}

TEST_F(KvrCommand, CheckRefusesASixthRecipientForSending)
{
    const QString path = NewFile(ConfigFlavour::Modbus);
    std::string text;
    {
        std::ifstream in(path.toStdString(), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Fills slots TOO_0 through TOO_5 with r0@x to r5@x, six recipients; each key must already be
    // in the fresh file or find returns npos.
    for (int i = 0; i < 6; ++i) {
        const std::string key = "TOO_" + std::to_string(i) + "=";
        text.replace(text.find(key), key.size(), key + "r" + std::to_string(i) + "@x");
    }
    const CliRun r = RunKvr({"check", Write("six.kvr", text)});
    EXPECT_EQ(r.code, kExitRefused);
    // The refusal names r5@x, the one past the limit of five.
    EXPECT_TRUE(r.out.startsWith("Kavro takes at most 5 E-Mail Addresses. Delete \"r5@x\""))
        << r.out.toStdString();
}

// A Modbus tag section: the valid TEMP1 of kTag with some entries replaced.
std::string ModbusTag(int index, std::initializer_list<std::pair<std::string, std::string>> changes)
{
    std::string text = kTag;
    // kTag starts with the six characters "[TAG0]", so for index 3 the header becomes "[TAG3]".
    text.replace(0, 6, "[TAG" + std::to_string(index) + "]");
    for (const auto& [key, value] : changes) {
        // The leading newline anchors the match at the start of a line, so a key that ends another
        // key's name cannot match inside it. The key must be one of kTag's, or at is npos.
        const std::size_t at = text.find("\n" + key + "=");
        const std::size_t end = text.find("\r\n", at + 1);
        // Replaces from the key up to just before the line's CRLF; with UNITID and "0", "UNITID=1"
        // becomes "UNITID=0".
        text.replace(at + 1, end - at - 1, key + "=" + value);
    }
    return text;
}

TEST_F(KvrCommand, CheckReportsTheTagsTheEditorWouldRefuse)
{
    // TAG0 is kTag unchanged and TAG5 is an output bit at position 7; neither appears in the
    // expected report, so only four of the six sections are refused.
    const std::string tags =
        ModbusTag(0, {}) +
        ModbusTag(1, {{"NAME", "IN1"}, {"SOURCE", "Kavro Input"}, {"ADDRESS", "00000"}, {"TYPE", "Single bit"},
                      {"BITPOS", "3"}, {"KIND", "0"}}) +
        ModbusTag(2, {{"NAME", "UNIT0"}, {"UNITID", "0"}}) +
        ModbusTag(3, {{"NAME", "_ALARMX"}, {"SOURCE", "Internal"}, {"READONLY", "Yes"}, {"KIND", "0"}}) +
        ModbusTag(4, {{"NAME", "LIMITED"}, {"LIMITS", "Yes"}, {"WRMIN", "-1"}, {"WRMAX", "10"}}) +
        ModbusTag(5, {{"NAME", "OUT7"}, {"SOURCE", "Kavro Output"}, {"ADDRESS", "00000"}, {"BITPOS", "7"},
                      {"KIND", "0"}});
    const CliRun r = RunKvr({"check", NewFile(ConfigFlavour::Modbus, tags), "--decimal-separator", "."});
    EXPECT_EQ(r.code, kExitRefused);
    EXPECT_EQ(r.out, "Tag TAG1 \"IN1\": Tag must be Read Only.\n"
                     "Tag TAG2 \"UNIT0\": Unit ID must be between 1 and 255.\n"
                     "Tag TAG3 \"_ALARMX\": Unrecognized Internal Tag Name.\n"
                     "Tag TAG4 \"LIMITED\": Write Limits must be between 0 and 65535 for the selected type.\n");

    // Two copies of kTag that differ only in NAME pass, so the refusals above come from the
    // changed entries.
    const CliRun clean = RunKvr({"check", NewFile(ConfigFlavour::Modbus, ModbusTag(0, {}) + ModbusTag(1, {{"NAME", "T2"}})),
                                 "--decimal-separator", "."});
    EXPECT_EQ(clean.code, kExitOk) << clean.out.toStdString();
}

// A tag section of the given keys and values, in their order.
std::string Section(int index, std::initializer_list<std::pair<std::string, std::string>> entries)
{
    // Entries are written in the given order, each as KEY=VALUE followed by CRLF; nothing is added
    // or checked.
    std::string text = "[TAG" + std::to_string(index) + "]\r\n";
    for (const auto& [key, value] : entries) text += key + "=" + value + "\r\n";
    return text;
}

std::string HostlinkTag(int index, const std::string& name, const std::string& unit, const std::string& type,
                        const std::string& alarm, const std::string& kind)
{
    // A Hostlink Serial tag with table DM at address 100; only the unit ID, type, alarm flag and
    // KIND vary per case.
    return Section(index, {{"NAME", name}, {"SOURCE", "Hostlink Serial"}, {"UNITID", unit}, {"REGTABLE", "DM"},
                           {"ADDRESS", "100"}, {"TYPE", type}, {"BITPOS", "0"}, {"READONLY", "No"},
                           {"LIMITS", "No"}, {"WRMIN", "0"}, {"WRMAX", "0"}, {"ALARM", alarm}, {"ALMIN", "0"},
                           {"ALMAX", "10"}, {"EMAIL", "No"}, {"SCALE", "None"}, {"FACTORA", "0"},
                           {"FACTORB", "0"}, {"KIND", kind}});
}

std::string DF1Tag(int index, const std::string& name, const std::string& fileType, const std::string& fileNumber)
{
    // A DF1 Serial tag of type Unsigned int at word 0; only the file type and file number vary per
    // case.
    return Section(index, {{"NAME", name}, {"SOURCE", "DF1 Serial"}, {"FILETYPE", fileType},
                           {"FILENUMBER", fileNumber}, {"WORDNUMBER", "0"}, {"TYPE", "Unsigned int"},
                           {"BITPOS", "0"}, {"READONLY", "No"}, {"LIMITS", "No"}, {"WRMIN", "0"}, {"WRMAX", "0"},
                           {"ALARM", "No"}, {"ALMIN", "0"}, {"ALMAX", "0"}, {"EMAIL", "No"}, {"SCALE", "None"},
                           {"FACTORA", "0"}, {"FACTORB", "0"}, {"KIND", "1"}});
}

TEST_F(KvrCommand, CheckRunsTheTagEditorOfTheFilesFlavour)
{
    struct Case {
        ConfigFlavour flavour;
        std::string tags;
        QString out;
    };
    // Limits differ by flavour: a Hostlink unit ID of 100 is refused as outside 0 to 99, while the
    // Modbus test above refuses 0 as outside 1 to 255. For DF1, N7 passes, N8 is refused, an Input
    // file must be number 1, and 65536 is one past 65535.
    const Case cases[] = {
        {ConfigFlavour::Hostlink,
         HostlinkTag(0, "OK", "0", "Unsigned int", "Yes", "1") + HostlinkTag(1, "UNIT", "100", "Unsigned int", "No", "1") +
             HostlinkTag(2, "BIT", "1", "Single bit", "No", "1") +
             // An alarm stored with the digital kind opens as an edge alarm.
             HostlinkTag(3, "EDGE", "1", "Unsigned int", "Yes", "0"),
         "Tag TAG1 \"UNIT\": Unit ID must be between 0 and 99.\n"
         "Tag TAG2 \"BIT\": Hostlink Serial Tags cannot be of type \"Single Bit\".\n"
         "Tag TAG3 \"EDGE\": Only Digital Tags can have edge-triggered alarm.\n"},
        {ConfigFlavour::DF1,
         DF1Tag(0, "N7", "Integer (N)", "7") + DF1Tag(1, "N8", "Integer (N)", "8") + DF1Tag(2, "I0", "Input (I)", "0") +
             DF1Tag(3, "BIG", "Binary (B)", "65536"),
         "Tag TAG1 \"N8\": File Number for Tags of File Type \"Integer (N)\" must be 7 or greater than 8.\n"
         "Tag TAG2 \"I0\": File Number for Tags of File Type \"Input (I)\" must be \"1\"\n"
         "Tag TAG3 \"BIG\": File Number must be between 0 and 65535.\n"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the expected report, which tells the two flavours apart.
        SCOPED_TRACE(c.out.toStdString());
        const CliRun r = RunKvr({"check", NewFile(c.flavour, c.tags), "--decimal-separator", "."});
        EXPECT_EQ(r.code, kExitRefused);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    // A Float file at number 8 passes, so the rule that refuses 8 covers only Integer files.
    const CliRun clean = RunKvr({"check", NewFile(ConfigFlavour::DF1, DF1Tag(0, "F8", "Float (F)", "8")),
                                 "--decimal-separator", "."});
    EXPECT_EQ(clean.code, kExitOk) << clean.out.toStdString();
}

}  // namespace
}  // namespace qvs::cli
