/*
 * Reads the conflicts svn records on an item, gathers the texts and property values behind them,
 * and passes the chosen resolution back to svn. ReadItemConflict parses through
 * ReadConflictRecord, follows the flags set there to the conflict's files and to further proplist
 * runs, and lets ConflictedProperties pick the properties in dispute. ResolveConflict reads the
 * record anew before it acts. The outcome of a run is taken from ExitStatus and ErrorOutput of the
 * shared `vc`, so such a check belongs directly after its RunSvn.
 */
#include "svn/svnconflict.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/linebreaks.h"
#include "base/markedtext.h"
#include "svn/conflictmarkers.h"
#include "svn/svndocuments.h"
#include "svn/svnversioncontrol.h"

namespace brimlow {

namespace {

TConflictSource ReadSource(const pugi::xml_node& version) {
    return {version.attribute("repos-url").value(), version.attribute("path-in-repos").value(),
            version.attribute("revision").as_int(), version.attribute("kind").value()};
}

// The two sides of `conflict` into `record`, unless an earlier conflict gave them.
void ReadSources(const pugi::xml_node& conflict, TConflictRecord& record) {
    // Any() is still false for the first conflict because the callers raise Text, Properties or
    // Tree only after this call. Raising a flag earlier would leave both sides empty.
    if (record.Any()) {
        return;
    }
    for (pugi::xml_node version : conflict.children("version")) {
        std::string_view side = version.attribute("side").value();
        (side == "source-left" ? record.Left : record.Right) = ReadSource(version);
    }
}

// Several elements may add to one record, each setting its own flag and files. A type other than
// the two handled sets no flag, so the next conflict may still write the sides.
void ReadConflict(const pugi::xml_node& conflict, TConflictRecord& record) {
    ReadSources(conflict, record);
    std::string_view type = conflict.attribute("type").value();
    if (type == "text") {
        record.Text = true;
        record.BaseFile = GetChildText(conflict, "prev-base-file");
        record.MineFile = GetChildText(conflict, "prev-wc-file");
        record.TheirsFile = GetChildText(conflict, "cur-base-file");
    } else if (type == "property") {
        record.Properties = true;
        record.RejectFile = GetChildText(conflict, "prop-file");
    }
}

void ReadTreeConflict(const pugi::xml_node& conflict, TConflictRecord& record) {
    ReadSources(conflict, record);
    record.Tree = true;
    record.Operation = conflict.attribute("operation").value();
    record.Action = conflict.attribute("action").value();
    record.Reason = conflict.attribute("reason").value();
    record.Kind = conflict.attribute("kind").value();
}

struct TWords {
    std::string_view Word;
    const char* Text;
};

// Linear search; the first row with that word wins. An unknown or empty word gives `otherwise`, so
// a word missing from the tables still yields a general sentence.
const char* Lookup(const TWords* table, std::size_t count, std::string_view word,
                   const char* otherwise) {
    for (std::size_t i = 0; i < count; ++i) {
        if (table[i].Word == word) {
            return table[i].Text;
        }
    }
    return otherwise;
}

constexpr TWords OperationTexts[] = {
    {"update", TrNoop("The update met a change here that it could not combine with.")},
    {"switch", TrNoop("The switch met a change here that it could not combine with.")},
    {"merge", TrNoop("The merge met a change here that it could not combine with.")},
};
constexpr TWords ActionTexts[] = {
    {"edit", TrNoop("Incoming: the item was edited in the repository.")},
    {"add", TrNoop("Incoming: the item was added in the repository.")},
    {"delete", TrNoop("Incoming: the item was deleted (or moved away) in the repository.")},
    {"replace", TrNoop("Incoming: the item was replaced in the repository.")},
};
constexpr TWords ReasonTexts[] = {
    {"edit", TrNoop("Here: the item was edited.")},
    {"obstruction", TrNoop("Here: something else stands in its place.")},
    {"delete", TrNoop("Here: the item was deleted.")},
    {"missing", TrNoop("Here: the item is missing.")},
    {"unversioned", TrNoop("Here: an item that is not under version control stands in its place.")},
    {"add", TrNoop("Here: an item of that name was added.")},
    {"replace", TrNoop("Here: the item was replaced.")},
    {"moved-away", TrNoop("Here: the item was moved away.")},
    {"moved-here", TrNoop("Here: the item was moved here from elsewhere.")},
};

// A whole file's bytes; throws when it cannot be read.
std::string ReadFileText(const std::string& fileName) {
    // Binary mode keeps the file's line breaks as they are on every platform.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw std::runtime_error(
            FillText(TrNoop("svn's copy %1 of the conflict cannot be read"), {fileName}));
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether the file at `fileName` reads and holds svn's markers.
bool FileHoldsMarkers(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    // A file that does not open counts as holding no markers, so ResolveConflict goes on and lets
    // svn decide.
    return in && HoldsConflictMarkers(std::string(std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()));
}

// Logs what svn printed on its error output, when anything.
void LogSvnErrors(TSVNVersionControl& vc) {
    std::string text = StripTrailingLineBreaks(vc.ErrorOutput);
    if (!text.empty()) {
        vc.LogLine(text);
    }
}

// The properties of `target` (a working path or a URL at a peg revision);
// empty when svn names none.
TStringList ReadProperties(TSVNVersionControl& vc, TSvnArgs args) {
    std::string output;
    vc.RunSvn(args, false, output);
    // Checked before parsing, so that svn's own message reaches TItemConflict::Reason through the
    // catch in ReadItemConflict.
    if (vc.ExitStatus != 0) {
        throw std::runtime_error(StripTrailingLineBreaks(vc.ErrorOutput));
    }
    TSvnPropInfoXML document;
    document.LoadFromStream(output);
    // Only the first target counts, since each caller names one. Count() is tested first because
    // Items(0) throws on an empty list.
    return document.Count() == 0 ? TStringList() : document.Items(0).Properties;
}

// The properties of one side of the incoming change in the repository.
TStringList SourceProperties(TSVNVersionControl& vc, const TConflictSource& source) {
    // A side where the item does not exist, or which svn did not name, has no properties to ask
    // for. ConflictedProperties then sees its values as absent.
    if (source.Kind == "none" || source.PathInRepos.empty()) {
        return {};
    }
    std::string url = vc.RepositoryRootTarget(source.PathInRepos);
    TSvnArgs args("proplist --xml -v");
    return ReadProperties(vc, args.PegPath(url, std::to_string(source.Revision)));
}

// Absent and empty differ: a property set to "" gives an empty string, a missing one gives
// nullopt. ConflictedProperties compares by this distinction.
std::optional<std::string> ValueIn(const TStringList& list, const std::string& name) {
    if (list.IndexOfName(name) < 0) {
        return std::nullopt;
    }
    return list.Value(name);
}

}  // namespace

TConflictRecord ReadConflictRecord(std::string_view infoDocument) {
    pugi::xml_document document;
    // The length is passed along, so the text need not end in a zero byte. Empty text is refused
    // as well, since it has no root element.
    if (!document.load_buffer(infoDocument.data(), infoDocument.size()) ||
        !document.child("info")) {
        throw ESvnXmlError(TrNoop("the info document cannot be read"));
    }
    TConflictRecord record;
    // A null pugixml node has no children, so a document without an entry falls through to an
    // empty record.
    pugi::xml_node entry = document.child("info").child("entry");
    for (pugi::xml_node child : entry.children()) {
        if (std::string_view(child.name()) == "conflict") {
            ReadConflict(child, record);
        } else if (std::string_view(child.name()) == "tree-conflict") {
            ReadTreeConflict(child, record);
        }
    }
    return record;
}

const char* AcceptWord(TConflictAccept accept) {
    switch (accept) {
        case TConflictAccept::caMineFull:
            return "mine-full";
        case TConflictAccept::caTheirsFull:
            return "theirs-full";
        case TConflictAccept::caMineConflict:
            return "mine-conflict";
        case TConflictAccept::caTheirsConflict:
            return "theirs-conflict";
        default:
            return "working";
    }
}

// Builds three lines without a final break. For "merge", "edit" and "missing" they say that the
// merge met a change, that the repository's item was edited and that the item is missing here.
std::string DescribeTreeConflict(const TConflictRecord& record) {
    std::string text = Lookup(OperationTexts, std::size(OperationTexts), record.Operation,
                              TrNoop("svn met a change here that it could not combine with."));
    text += "\n";
    text += Lookup(ActionTexts, std::size(ActionTexts), record.Action,
                   TrNoop("Incoming: the item was changed in the repository."));
    text += "\n";
    text += Lookup(ReasonTexts, std::size(ReasonTexts), record.Reason,
                   TrNoop("Here: the item was changed."));
    return text;
}

std::vector<TConflictAccept> TreeConflictChoices(const TConflictRecord& record) {
    std::vector<TConflictAccept> choices = {TConflictAccept::caWorking};
    const bool movedAway = record.Reason == "moved-away";
    // An incoming "edit" with reason "delete" gives three choices for a "dir" but only caWorking
    // for a "file". With "moved-away" the kind does not matter.
    const bool folderGone =
        record.Kind == "dir" && (record.Reason == "delete" || record.Reason == "replace");
    if (record.Action == "edit" && (movedAway || folderGone)) {
        choices.push_back(TConflictAccept::caMineConflict);
        choices.push_back(TConflictAccept::caTheirsConflict);
    }
    return choices;
}

std::vector<TPropertyConflict> ConflictedProperties(const TStringList& base,
                                                    const TStringList& mine,
                                                    const TStringList& theirs) {
    // Names in order of first sight, base before mine before theirs; a name found in several lists
    // is judged once.
    std::vector<std::string> names;
    for (const TStringList* list : {&base, &mine, &theirs}) {
        for (std::size_t i = 0; i < list->Count(); ++i) {
            std::string name(list->Name(i));
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    std::vector<TPropertyConflict> conflicts;
    for (const std::string& name : names) {
        TPropertyConflict item{name, ValueIn(base, name), ValueIn(mine, name),
                               ValueIn(theirs, name)};
        // Comparing optionals makes absence a value of its own. With base "a", mine "b" and theirs
        // "c" the property conflicts; with "b" on both sides it does not, as they agree. With mine
        // absent and theirs "c" it does: a removal here meets an edit there.
        if (item.Base != item.Theirs && item.Mine != item.Base && item.Mine != item.Theirs) {
            conflicts.push_back(std::move(item));
        }
    }
    return conflicts;
}

// The result is filled step by step, so a failure midway keeps what was read before: an unreadable
// text copy sets Reason but leaves Record filled. Test Reason, not the presence of data, to learn
// whether the reading succeeded.
TItemConflict ReadItemConflict(TSVNVersionControl& vc, const std::string& path) {
    TItemConflict item;
    try {
        std::string output;
        vc.RunSvn(TSvnArgs("info --xml --depth empty").Path(path), false, output);
        if (vc.ExitStatus != 0) {
            item.Reason = StripTrailingLineBreaks(vc.ErrorOutput);
            return item;
        }
        item.Record = ReadConflictRecord(output);
        const TConflictRecord& record = item.Record;
        if (record.Text) {
            item.Text = TTextConflict{ReadFileText(record.BaseFile), ReadFileText(record.MineFile),
                                      ReadFileText(record.TheirsFile), record.Left.Revision,
                                      record.Right.Revision};
        }
        if (record.Properties) {
            item.Properties =
                ConflictedProperties(SourceProperties(vc, record.Left),
                                     ReadProperties(vc, TSvnArgs("proplist --xml -v").Path(path)),
                                     SourceProperties(vc, record.Right));
        }
    } catch (const std::exception& error) {
        item.Reason = error.what();
    }
    return item;
}

TResolveOutcome ResolveConflict(TSVNVersionControl& vc, const std::string& path,
                                TConflictAccept accept) {
    std::string output;
    vc.RunSvn(TSvnArgs("info --xml --depth empty").Path(path), false, output);
    TConflictRecord record;
    try {
        record = ReadConflictRecord(output);
    } catch (const ESvnXmlError&) {
        // Text that does not parse is treated as a failed info run, so svn's messages are logged
        // and not the parser's.
        LogSvnErrors(vc);
        return TResolveOutcome::roFailed;
    }
    // A conflict that ended in the meantime stops here, before svn is asked to resolve anything.
    if (!record.Any()) {
        return TResolveOutcome::roNotConflicted;
    }
    // Markers matter only when the file is accepted as it stands, so other choices skip the
    // reading. The file is opened directly and needs the project folder in front of its relative
    // path, while svn is given `path` itself.
    if (accept == TConflictAccept::caWorking && record.Text &&
        FileHoldsMarkers(vc.ProjectPath.empty() ? path : vc.ProjectPath + "/" + path)) {
        return TResolveOutcome::roMarkersLeft;
    }
    TSvnArgs args("resolve --accept");
    args.OptionValue(AcceptWord(accept), false).Path(path);
    vc.RunSvn(args, true, output);
    // An error message counts as failure even when the exit status does not show one.
    if (vc.ExitStatus != 0 || IsSvnError(vc.ErrorOutput)) {
        LogSvnErrors(vc);
        return TResolveOutcome::roFailed;
    }
    return TResolveOutcome::roResolved;
}

// The optional picks the command: "" still runs propset and stores an empty value, nullopt runs
// propdel. Name, value and path must be added in this order because svn reads them by position.
// The conflict itself stays on record until it is resolved.
bool SetConflictedProperty(TSVNVersionControl& vc, const std::string& path, const std::string& name,
                           const std::optional<std::string>& value) {
    std::string output;
    TSvnArgs args(value ? "propset" : "propdel");
    args.Value(name, false);
    if (value) {
        args.Value(*value);
    }
    vc.RunSvn(args.Path(path, false), true, output);
    if (vc.ExitStatus != 0) {
        LogSvnErrors(vc);
        return false;
    }
    return true;
}

}  // namespace brimlow
