/*
 * Implements the kvr command on kvr tag-configuration files. show prints the readable
 * configuration, check gathers every problem, and the export-tags, import-tags and diff verbs are
 * dispatched to their own handlers. Files are opened with the decimal separator from
 * --decimal-separator or the locale. Their content type is known only at run time, so Read goes
 * through VisitContent to reach a typed copy. Rows whose values fail to convert are reported and
 * dropped from the printed copy, while the opened content stays whole for validation and the
 * tag-editor checks.
 */
#include "command_kvr.h"

#include "cli_exit_codes.h"
#include "command_line.h"
#include "config_flavours.h"
#include "config_texts.h"
#include "kvr_diff.h"
#include "kvr_record_format.h"
#include "qprot_errors.h"
#include "tag_csv.h"
#include "text_format.h"

#include <QCommandLineParser>
#include <QFile>

#include <memory>
#include <optional>
#include <type_traits>

namespace qvs::cli {

namespace {

// A message box's "\r\n" is a line break on the terminal too.
QString Shown(const std::string& text)
{
    // Replaces each CRLF pair only; a lone \r or \n is left as it is.
    return QString::fromStdString(text).replace("\r\n", "\n");
}

// The rows that do not parse, as "Tag TAG3 "NAME": <conversion error>", each with its position.
template <typename Content, typename Tag>
std::vector<std::pair<int, std::string>> RowProblems(const Content& content)
{
    // Each row is converted on its own. A ConversionError marks only that row and the loop
    // continues, so every bad row is listed, in ascending index order.
    std::vector<std::pair<int, std::string>> problems;
    for (int i = 0; i < content.GetTagCount(); ++i) {
        Tag tag;
        try {
            content.GetTagFromList(i, tag);
        } catch (const ConversionError& e) {
            // The caption comes from Rows(), which holds a caption even for a row whose values
            // fail to convert.
            problems.emplace_back(i, "Tag TAG" + std::to_string(i) + " \"" +
                                         content.Rows()[static_cast<std::size_t>(i)].Caption +
                                         "\": " + e.what());
        }
    }
    return problems;
}

// What show and check need from a read: the messages of the failing rows, and the rendered record
// of the remaining rows.
struct Reading {
    std::vector<std::string> RowProblems;
    std::string Record;  // JSON or text, of the rows that parse
};

template <typename Content, typename Tag>
Reading ReadRecord(const TConfigContent& base, bool json)
{
    // Precondition: base really is a Content. Read guarantees this by taking Content from the
    // visited type.
    const auto& content = static_cast<const Content&>(base);
    Reading reading;
    // Rows are deleted from a copy, so the caller's content keeps every row for the later checks.
    Content shown = content;
    const auto problems = RowProblems<Content, Tag>(content);
    // Deleting from the highest index down keeps the lower indices valid. With bad rows 2 and 5,
    // row 5 goes first and row 2 is still row 2; deleting row 2 first would shift the bad row 5
    // down to 4, and the good old row 6 would be deleted instead.
    for (auto it = problems.rbegin(); it != problems.rend(); ++it) {
        shown.SelectTag(it->first);
        shown.DeleteSelectedTag();
    }
    for (const auto& problem : problems) reading.RowProblems.push_back(problem.second);
    // The full configuration is built once from the copy and held on the heap; the record is
    // rendered from it as JSON or as text.
    const auto config = std::make_unique<decltype(shown.GetAllConfig())>(shown.GetAllConfig());
    reading.Record = json ? RecordJson(*config) : RecordText(*config);
    return reading;
}

Reading Read(const TConfigContent& content, bool json)
{
    // The tag type is taken as the element type of the configuration's Tags. decltype does not
    // evaluate its operand, so Record{} is never constructed at run time.
    return VisitContent(content, [&](const auto& typed) {
        using Content = std::decay_t<decltype(typed)>;
        using Record = decltype(typed.GetAllConfig());
        return ReadRecord<Content, std::decay_t<decltype(Record{}.Tags[0])>>(content, json);
    });
}

// The tags that parse but that the tag editor of the file's flavour would refuse, with the
// editor's message.
std::vector<std::string> EditorRefusals(const TConfigContent& content)
{
    // Returns the messages in row order, formatted like those of RowProblems so that check's
    // output reads uniformly.
    std::vector<std::string> refusals;
    for (int i = 0; i < content.GetTagCount(); ++i) {
        std::optional<TTagEditorFailure> refusal;
        try {
            refusal = TagRefusal(content, i);
        } catch (const ConversionError&) {
            continue;  // reported with the rows that do not parse
        }
        if (refusal)
            refusals.push_back("Tag TAG" + std::to_string(i) + " \"" +
                               content.Rows()[static_cast<std::size_t>(i)].Caption + "\": " + refusal->Message);
    }
    return refusals;
}

// Appends the page title, the field and, for a per-recipient field, the recipient's number to the
// message. Recipient counts from 0 and a negative value means none; for example, Recipient 2
// prints "#3".
std::string Describe(const TValidationFailure& failure)
{
    std::string text = failure.Message + " [page \"" + PageTitle(failure.Page) + "\", " +
                       failure.Field;
    if (failure.Recipient >= 0) text += " #" + std::to_string(failure.Recipient + 1);
    return text + "]";
}

// Opens a kvr file; on failure it writes the not-recognized message to err, so the caller only has
// to return.
std::unique_ptr<TConfigContent> OpenOrSay(const QString& file, char separator, QTextStream& err)
{
    const std::string path = file.toStdString();
    std::unique_ptr<TConfigContent> content = OpenConfigFile(path, separator);
    if (!content) err << Shown(FormatText(config_texts::kFileNotRecognized, path)) << "\n";
    return content;
}

// qvsctl kvr export-tags FILE.kvr [-o FILE.csv] [--semicolon]
int RunExportTags(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Writes the tag list of a kvr file as CSV: the tag list's columns with a header row,\n"
        "then the hidden TRAP (Modbus) and KIND cells. Without -o the CSV goes to standard output;\n"
        "a file gets a UTF-8 byte order mark first, as spreadsheets expect.");
    parser.addHelpOption();
    parser.addOption({{"o", "output"}, "The CSV file to write.", "FILE.csv"});
    parser.addOption({"semicolon", "Separate the fields with ';' (spreadsheets of comma-decimal locales)."});
    AddDecimalSeparatorOption(parser);
    parser.addPositionalArgument("FILE.kvr", "the kvr file");
    if (const auto exit = ParseArguments(parser, arguments, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        err << "usage: qvsctl kvr export-tags FILE.kvr [-o FILE.csv] [--semicolon]\n";
        return kExitUsage;
    }
    const std::optional<char> separator = DecimalSeparatorOption(parser, err);
    if (!separator) return kExitUsage;
    const auto content = OpenOrSay(positional[0], *separator, err);
    if (!content) return kExitRefused;
    TTagCsvFormat format;
    // The CSV field separator is independent of the decimal separator used to open the file, so
    // comma decimals can be paired with semicolon fields.
    format.Separator = parser.isSet("semicolon") ? ';' : ',';
    // The byte order mark is written only when saving to a file with -o, never to standard output.
    format.ByteOrderMark = parser.isSet("output");
    if (!parser.isSet("output")) {
        out << QString::fromStdString(TagsCsvText(*content, format));
        return kExitOk;
    }
    // The save result converts to false on failure and carries the message in Error.
    if (const IniSaveResult saved = SaveTagsCsv(*content, parser.value("output").toStdString(), format); !saved) {
        err << Shown(saved.Error) << "\n";
        return kExitRefused;
    }
    out << "Exported " << content->GetTagCount() << " tags to " << parser.value("output") << ".\n";
    return kExitOk;
}

// qvsctl kvr import-tags FILE.kvr TAGS.csv [--replace|--append]
int RunImportTags(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads a CSV tag list into a kvr file and saves it. Every row goes through the checks of\n"
        "the tag editor, the duplicate-name check and the 128-tag limit; with any refused row the\n"
        "file is left unchanged and each refused row is listed with its line number (exit 1).\n"
        "Comma or semicolon separators, a UTF-8 byte order mark and '.' or ',' decimals are read.");
    parser.addHelpOption();
    parser.addOption({"replace", "The CSV's tags replace the file's tags (the default)."});
    parser.addOption({"append", "The CSV's tags follow the file's tags."});
    AddDecimalSeparatorOption(parser);
    parser.addPositionalArgument("FILE.kvr", "the kvr file");
    parser.addPositionalArgument("TAGS.csv", "the tag list");
    if (const auto exit = ParseArguments(parser, arguments, out, err)) return *exit;
    const QStringList positional = parser.positionalArguments();
    // --replace and --append together are a usage error; with neither, the mode is Replace.
    if (positional.size() != 2 || (parser.isSet("replace") && parser.isSet("append"))) {
        err << "usage: qvsctl kvr import-tags FILE.kvr TAGS.csv [--replace|--append]\n";
        return kExitUsage;
    }
    const std::optional<char> separator = DecimalSeparatorOption(parser, err);
    if (!separator) return kExitUsage;
    const auto content = OpenOrSay(positional[0], *separator, err);
    if (!content) return kExitRefused;
    QFile csvFile(positional[1]);
    if (!csvFile.open(QIODevice::ReadOnly)) {
        err << "cannot read " << positional[1] << "\n";
        return kExitRefused;
    }
    // The whole CSV is read as raw bytes. The string_view handed to ImportTagsCsv borrows csv's
    // buffer, which lives until this function returns.
    const QByteArray csv = csvFile.readAll();
    const TagImportMode mode = parser.isSet("append") ? TagImportMode::Append : TagImportMode::Replace;
    const std::vector<TCsvRefusal> refusals =
        ImportTagsCsv(*content, std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())), mode);
    // Any refused row stops the import before UpdateFile, so the kvr file on disk is never
    // written.
    if (!refusals.empty()) {
        for (const TCsvRefusal& refusal : refusals) err << Shown(RefusalLine(refusal)) << "\n";
        err << "Nothing imported; " << positional[0] << " is unchanged.\n";
        return kExitRefused;
    }
    // Saving runs the file's validation. A validation failure is described with its page and
    // field; any other failure is reported with the save error.
    const TSaveOutcome saved = content->UpdateFile();
    if (!saved.Ok()) {
        err << Shown(saved.Invalid ? Describe(*saved.Invalid) : saved.Error) << "\n";
        return kExitRefused;
    }
    out << "The file now holds " << content->GetTagCount() << " tags.\n";
    return kExitOk;
}

}  // namespace

// Dispatches the verbs first; any other first word falls through to show and check.
int RunKvrCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    if (arguments.size() > 1) {
        const QString verb = arguments[1];
        // The verb is appended to the first argument and removed from the rest, so the
        // sub-command's parser sees its own name first and only its own arguments: [P,
        // "import-tags", F, C] becomes [P + " import-tags", F, C].
        const QStringList rest = QStringList{arguments[0] + " " + verb} + arguments.mid(2);
        if (verb == "export-tags") return RunExportTags(rest, out, err);
        if (verb == "import-tags") return RunImportTags(rest, out, err);
        if (verb == "diff") return RunKvrDiff(rest, out, err);
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Reads a kvr tag-configuration file.\n"
        "  (also: export-tags, import-tags, diff; 'qvsctl kvr VERB --help')\n"
        "  show FILE   prints the whole configuration (reading warnings on standard error)\n"
        "  check FILE  prints every problem: reading warnings, validation, tag rows;\n"
        "              exit 0 when there is none, 1 otherwise");
    parser.addHelpOption();
    parser.addOption({"json", "show: print the configuration as JSON."});
    AddDecimalSeparatorOption(parser);
    parser.addPositionalArgument("show|check", "what to do");
    parser.addPositionalArgument("FILE", "the kvr file");
    if (const auto exit = ParseArguments(parser, arguments, out, err))
        return *exit;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || (positional[0] != "show" && positional[0] != "check")) {
        err << "usage: qvsctl kvr show FILE [--json] | qvsctl kvr check FILE\n";
        return kExitUsage;
    }
    const std::optional<char> separator = DecimalSeparatorOption(parser, err);
    if (!separator) return kExitUsage;

    const std::string path = positional[1].toStdString();
    const std::unique_ptr<TConfigContent> content = OpenConfigFile(path, *separator);
    if (!content) {
        err << Shown(FormatText(config_texts::kFileNotRecognized, path)) << "\n";
        return kExitRefused;
    }
    // Reading warnings go to err for both show and check, before anything else is printed.
    for (const std::string& warning : content->ReadWarnings()) err << Shown(warning) << "\n";

    // --json only changes how the record is rendered; check never prints the record.
    const Reading reading = Read(*content, parser.isSet("json"));
    if (positional[0] == "show") {
        // show still prints the rows that parse, but exits with the refused code when any row was
        // dropped.
        for (const std::string& problem : reading.RowProblems) err << Shown(problem) << "\n";
        out << QString::fromStdString(reading.Record);
        return reading.RowProblems.empty() ? kExitOk : kExitRefused;
    }

    // The reading warnings are on standard error already; they count as problems all the same.
    std::vector<std::string> problems;
    // check gathers, in this order, the validation failures, the rows that fail to convert, and
    // the rows the tag editor would refuse; all of them go to out.
    for (const TValidationFailure& failure : content->AllProblems()) problems.push_back(Describe(failure));
    problems.insert(problems.end(), reading.RowProblems.begin(), reading.RowProblems.end());
    const std::vector<std::string> refusals = EditorRefusals(*content);
    problems.insert(problems.end(), refusals.begin(), refusals.end());
    for (const std::string& problem : problems) out << Shown(problem) << "\n";
    // Reading warnings printed earlier also make the check fail, even when the list printed here
    // is empty.
    if (problems.empty() && content->ReadWarnings().empty()) {
        out << "No problems found.\n";
        return kExitOk;
    }
    return kExitRefused;
}

}  // namespace qvs::cli
