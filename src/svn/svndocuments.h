// Readers for the XML documents svn prints with --xml: status, info, log and
// property lists. They copy attribute values and element texts into plain
// objects and interpret nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/stringlist.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace brimlow {

// Raised for text that is not well-formed XML or lacks its root element.
class ESvnXmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text content of the first direct child of `node` named `name`; "" when absent.
std::string GetChildText(const pugi::xml_node& node, const char* name);

enum class TEntryKind : std::uint8_t { ekNone, ekFile, ekDir };
enum class TLogAction : std::uint8_t { laOther, laModified, laAdded, laDeleted };

class TCommit {
public:
    std::string Author;
    std::string Date;
    std::int32_t Revision = 0;
    void Load(const pugi::xml_node& node);
    void Clear();
};

class TRepository {
public:
    std::string Root;
    std::string UUID;
    void Load(const pugi::xml_node& node);
    void Clear();
};

class TLock {
public:
    std::string Owner;
    std::string Token;
    std::string Comment;
    std::string Created;
    void Load(const pugi::xml_node& node);
};

class TEntry {
public:
    TCommit Commit;
    TEntryKind Kind = TEntryKind::ekNone;
    std::string Path;
    TRepository Repository;
    std::int32_t Revision = 0;
    std::string URL;
    void Load(const pugi::xml_node& node);
    void Clear();
};

class TLogPath {
public:
    TLogAction Action = TLogAction::laOther;
    std::string CopyFromPath;
    std::int32_t CopyFromRev = 0;
    std::string Path;
    void Load(const pugi::xml_node& node);
};

class TLogEntry {
public:
    std::string Author;
    std::string Date;
    std::vector<std::unique_ptr<TLogPath>> Paths;
    std::string Msg;
    std::int32_t Revision = 0;
    void Load(const pugi::xml_node& node);
    std::size_t PathCount() const { return Paths.size(); }
};

class TStatusEntry {
public:
    TCommit Commit;  // present even when the document has no "commit"
    std::string Path;
    std::unique_ptr<TLock> WcLock;
    std::string WcProps;
    std::string WcItem;
    std::int32_t WcRevision = 0;
    std::unique_ptr<TLock> ReposLock;
    std::string ReposProps;
    std::string ReposItem;
    void Load(const pugi::xml_node& node);
};

class TSvnStatusList {
public:
    std::string Path;            // "path" of a "target"
    std::string ChangeListName;  // "name" of a "changelist"
    std::int32_t AgainstRevision = 0;
    std::vector<std::unique_ptr<TStatusEntry>> Entries;
    void Load(const pugi::xml_node& node);
    std::size_t Count() const { return Entries.size(); }
    TStatusEntry& Items(std::size_t index) const { return *Entries.at(index); }
};

// Root of the three command documents.
class TSvnBase {
public:
    virtual ~TSvnBase() = default;
    // Parses `text` as one XML document and reads it. Throws ESvnXmlError.
    void LoadFromStream(std::string_view text);
    virtual void LoadFromXML(const pugi::xml_document& document) = 0;
};

class TSvnInfo : public TSvnBase {
public:
    TEntry Entry;  // the first "entry" of the document
    void LoadFromXML(const pugi::xml_document& document) override;
    void Clear() { Entry.Clear(); }
};

class TSvnLog : public TSvnBase {
public:
    std::vector<std::unique_ptr<TLogEntry>> Entries;
    void LoadFromXML(const pugi::xml_document& document) override;
    void Clear() { Entries.clear(); }
    std::size_t Count() const { return Entries.size(); }
    TLogEntry& Items(std::size_t index) const { return *Entries.at(index); }
};

class TSvnStatus : public TSvnBase {
public:
    std::vector<std::unique_ptr<TSvnStatusList>> Lists;  // "target" and "changelist" elements
    void LoadFromXML(const pugi::xml_document& document) override;
    std::size_t Count() const { return Lists.size(); }
    TSvnStatusList& Items(std::size_t index) const { return *Lists.at(index); }
};

class TSvnFileProp {
public:
    explicit TSvnFileProp(std::string fileName) : FileName(std::move(fileName)) {}
    std::string FileName;
    TStringList Properties;  // name=value, a value may span several lines
};

class TSvnPropInfoXML {
public:
    std::vector<std::unique_ptr<TSvnFileProp>> Files;
    // Parses a property list; a document without "properties" reads as empty.
    // Values svn sent base64-encoded are decoded. Throws ESvnXmlError for text
    // that is not XML.
    void LoadFromStream(std::string_view text);
    std::size_t Count() const { return Files.size(); }
    TSvnFileProp& Items(std::size_t index) const { return *Files.at(index); }
};

// The leftover files of the conflicts an info document records (the copies svn
// writes beside a conflicted file, property reject files), as svn names them:
// absolute paths. Throws ESvnXmlError for text that is not XML.
std::vector<std::string> ReadConflictFiles(std::string_view infoDocument);

// The folders an info document lists as versioned items of its working copy
// ("dir" entries not scheduled for deletion), as svn names them. Throws
// ESvnXmlError for text that is not XML.
std::vector<std::string> ReadVersionedFolders(std::string_view infoDocument);

// Decodes base64 text; characters outside the alphabet (line breaks) are skipped.
std::string DecodeBase64(std::string_view text);

}  // namespace brimlow
