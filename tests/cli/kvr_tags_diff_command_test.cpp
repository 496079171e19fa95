// qvsctl kvr export-tags, import-tags and diff on files.
#include "cli_exit_codes.h"
#include "cli_run.h"
#include "command_kvr.h"
#include "config_flavours.h"
#include "make_config_content.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>

namespace qvs::cli {
namespace {

// Runs the kvr command through RunCli with RunKvrCommand as its entry, capturing the exit code and
// both output streams.
CliRun RunKvr(const QStringList& args) { return RunCli(RunKvrCommand, "kvr", args); }

// Reads the file in binary mode, so a byte order mark and CRLF line ends stay in the returned
// bytes.
std::string ReadAll(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class KvrTagsCommand : public testing::Test {
protected:
    // A saved file of the flavour with the given tags (name, source Kavro Input, bit position).
    QString Save(ConfigFlavour flavour, const std::vector<std::pair<std::string, int>>& tags,
                 const std::vector<std::string>& recipients = {}, int baud = 2)
    {
        auto document = MakeConfigContent(flavour, '.');
        const QString path = m_dir.filePath(QString("f%1.kvr").arg(m_count++));
        // Recipients, and with them the e-mail switch, server and sender, are set only when some
        // are given.
        document->New("x.kvr", m_dir.path().toStdString());
        document->SetBaudRate(baud);
        if (!recipients.empty()) {
            document->SetEmailEnable(true);
            document->SetServer("smtp.plant");
            document->SetSender("kavro@plant");
            for (const auto& r : recipients) document->AddRecipient(r);
        }
        // VisitContent hands the lambda the flavour's concrete document, whose record and tag
        // types differ per flavour. decltype takes the tag type from Record{}.Tags[0], an
        // unevaluated operand, so no record is built and no element is read.
        VisitContent(*document, [&](auto& typed) {
            using Record = decltype(typed.GetAllConfig());
            for (const auto& [name, bit] : tags) {
                std::decay_t<decltype(Record{}.Tags[0])> tag;
                tag.Name = name;
                tag.Source = kSourceKavroInput;
                // Each tag is a read-only input; a writable input is refused on import, as the
                // bad-row test shows.
                tag.ReadOnly = true;
                tag.BitPosition = bit;
                typed.AddTagToList(tag);
            }
        });
        // SaveAs must succeed, or the test fails here, before the path is used.
        EXPECT_TRUE(document->SaveAs(path.toStdString()).Ok());
        return path;
    }
    QString Write(const QString& name, const std::string& bytes)
    {
        const QString path = m_dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

TEST_F(KvrTagsCommand, ExportThenImportIntoAnEmptyFileGivesTheSameTagsPerFlavour)
{
    for (ConfigFlavour flavour : {ConfigFlavour::Modbus, ConfigFlavour::Hostlink, ConfigFlavour::DF1}) {
        SCOPED_TRACE(static_cast<int>(flavour));
        // The target starts with a tag of its own, OLD. After an import without --append it holds
        // exactly the three exported tags, and diff finds it equal to the source, so a plain
        // import replaces the whole tag list.
        const QString source = Save(flavour, {{"IN0", 0}, {"IN1", 1}, {"IN2", 2}});
        const QString target = Save(flavour, {{"OLD", 5}});
        const QString csv = m_dir.filePath("tags.csv");
        const CliRun exported = RunKvr({"export-tags", source, "-o", csv, "--semicolon", "--decimal-separator", "."});
        ASSERT_EQ(exported.code, kExitOk) << exported.err.toStdString();
        // Eight bytes: the three-byte UTF-8 byte order mark, then "Name;" with the separator
        // chosen by --semicolon.
        EXPECT_EQ(ReadAll(csv).substr(0, 8), "\xEF\xBB\xBFName;");

        const CliRun imported = RunKvr({"import-tags", target, csv, "--decimal-separator", "."});
        ASSERT_EQ(imported.code, kExitOk) << imported.err.toStdString();
        EXPECT_EQ(imported.out, "The file now holds 3 tags.\n");
        const CliRun diff = RunKvr({"diff", source, target, "--decimal-separator", "."});
        EXPECT_EQ(diff.code, kExitOk) << diff.out.toStdString();

        EXPECT_EQ(RunKvr({"import-tags", target, csv, "--append", "--decimal-separator", "."}).code, kExitRefused)
            << "the same names again";
    }
}

// A name the file holds in other letter case is the same tag's name: appending it is refused,
// and so is a second row naming a tag of an earlier row, in every flavour.
TEST_F(KvrTagsCommand, ImportRefusesANameTheFileHoldsInOtherLetterCase)
{
    for (ConfigFlavour flavour : {ConfigFlavour::Modbus, ConfigFlavour::Hostlink, ConfigFlavour::DF1}) {
        SCOPED_TRACE(static_cast<int>(flavour));
        const QString target = Save(flavour, {{"abc", 0}});
        const std::string before = ReadAll(target);
        const QString csv = m_dir.filePath("tags.csv");
        ASSERT_EQ(RunKvr({"export-tags", Save(flavour, {{"ABC", 1}, {"x1", 2}, {"X1", 3}}), "-o", csv,
                          "--decimal-separator", "."})
                      .code,
                  kExitOk);
        const CliRun r = RunKvr({"import-tags", target, csv, "--append", "--decimal-separator", "."});
        EXPECT_EQ(r.code, kExitRefused);
        EXPECT_EQ(r.err, "Line 2: The Tag ABC already exists.\nLine 4: The Tag X1 already exists.\nNothing imported; " +
                             target + " is unchanged.\n");
        EXPECT_EQ(ReadAll(target), before);
    }
}

TEST_F(KvrTagsCommand, ExportToStandardOutputHasNoByteOrderMark)
{
    // Without -o the CSV goes to standard output with no byte order mark, commas as separator and
    // CRLF row ends; the name holding a comma is quoted.
    const CliRun r = RunKvr({"export-tags", Save(ConfigFlavour::DF1, {{"A,B", 3}}), "--decimal-separator", "."});
    ASSERT_EQ(r.code, kExitOk);
    const QStringList lines = r.out.split("\r\n");
    EXPECT_EQ(lines[0], "Name,Source,File Type,File No.,Word No.,Type,Bit Pos,Read Only,Limits,Min,Max,Alarm,"
                        "Low,High,Email,Scale,A,B,KIND");
    EXPECT_TRUE(lines[1].startsWith("\"A,B\",Kavro Input,")) << lines[1].toStdString();
}

TEST_F(KvrTagsCommand, ABadRowIsRefusedWithItsLineAndTheFileStaysAsItWas)
{
    const QString target = Save(ConfigFlavour::Hostlink, {{"KEEP", 1}});
    const std::string before = ReadAll(target);
    const QString csv = Write("bad.csv",
                              "\xEF\xBB\xBF" "Name;Source;Unit ID;Table;Address;Type;Bit Pos;Read Only;Limits;Min;Max;"
                              "Alarm;Low;High;Email;Scale;A;B\r\n"
                              "GOOD;Kavro Input;0;IR;0;Single bit;1;Yes;No;0;0;No;0;0;No;None;0;0\r\n"
                              "WRITABLE;Kavro Input;0;IR;0;Single bit;2;No;No;0;0;No;0;0;No;None;0;0\r\n");
    const CliRun r = RunKvr({"import-tags", target, csv, "--decimal-separator", "."});
    EXPECT_EQ(r.code, kExitRefused);
    EXPECT_EQ(r.err, "Line 3: Tag must be Read Only.\nNothing imported; " + target + " is unchanged.\n");
    EXPECT_EQ(ReadAll(target), before);
    // --replace and --append together are a usage error.
    EXPECT_EQ(RunKvr({"import-tags", target, csv, "--replace", "--append"}).code, kExitUsage);
}

TEST_F(KvrTagsCommand, DiffReportsSettingsRecipientsAndTagsByMeaning)
{
    const QString a = Save(ConfigFlavour::Modbus, {{"T1", 1}, {"T2", 2}, {"T3", 3}}, {"a@x", "b@x"});
    struct Case {
        const char* what;
        QString b;
        std::vector<std::string> lines;
    };
    // Positions count from 0. In the second case T2X holds T2's place and is reported as a rename,
    // T4 is inserted before T3, moving T3 from index 2 to 3, and the baud index goes from 2 to 4.
    const Case cases[] = {
        {"the same content, another file", Save(ConfigFlavour::Modbus, {{"T1", 1}, {"T2", 2}, {"T3", 3}}, {"a@x", "b@x"}),
         {}},
        {"baud rate, a recipient more, a tag renamed in place, one moved and changed",
         Save(ConfigFlavour::Modbus, {{"T1", 1}, {"T2X", 2}, {"T4", 4}, {"T3", 7}}, {"a@x", "b@x", "c@x"}, 4),
         {"BaudRate: 2 -> 4", "recipient c@x only in B", "tag \"T2\" Name: \"T2\" -> \"T2X\"",
          "tag \"T3\" Position: 2 -> 3", "tag \"T3\" BitPosition: 3 -> 7", "tag \"T4\" only in B"}},
        {"recipients in another order", Save(ConfigFlavour::Modbus, {{"T1", 1}, {"T2", 2}, {"T3", 3}}, {"b@x", "a@x"}),
         {"recipients in another order: a@x, b@x -> b@x, a@x"}},
        {"a tag fewer", Save(ConfigFlavour::Modbus, {{"T1", 1}, {"T3", 3}}, {"a@x", "b@x"}),
         {"tag \"T2\" only in A", "tag \"T3\" Position: 2 -> 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = RunKvr({"diff", a, c.b, "--decimal-separator", "."});
        // diff exits OK only when it lists no difference.
        EXPECT_EQ(r.code, c.lines.empty() ? kExitOk : kExitRefused);
        // Only the lines between the first two and the last are compared, each trimmed of its
        // indentation.
        QStringList shown = r.out.split("\n", Qt::SkipEmptyParts).mid(2);
        shown.removeLast();
        std::vector<std::string> lines;
        for (const QString& line : shown) lines.push_back(line.trimmed().toStdString());
        EXPECT_EQ(lines, c.lines) << r.out.toStdString();
    }

    const CliRun json = RunKvr({"diff", a, cases[1].b, "--json", "--decimal-separator", "."});
    EXPECT_EQ(json.code, kExitRefused);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_FALSE(object["equal"].toBool());
    const QJsonObject first = object["differences"].toArray()[0].toObject();
    // A JSON difference names its part and field and gives both sides as strings, even for a
    // numeric setting.
    EXPECT_EQ(first, (QJsonObject{{"part", "settings"}, {"field", "BaudRate"}, {"a", "2"}, {"b", "4"}}));

    // Files of different flavours are still compared, and the flavour codes appear among the
    // differences.
    const CliRun flavours = RunKvr({"diff", a, Save(ConfigFlavour::DF1, {}), "--decimal-separator", "."});
    EXPECT_EQ(flavours.code, kExitRefused);
    EXPECT_TRUE(flavours.out.contains("Flavour: \"MB\" -> \"DF1\"")) << flavours.out.toStdString();
    // A second file that does not exist is a usage error, not a difference.
    EXPECT_EQ(RunKvr({"diff", a, m_dir.filePath("missing.kvr")}).code, kExitUsage);
}

}  // namespace
}  // namespace qvs::cli
