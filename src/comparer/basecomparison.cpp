/*
 * Compares two versions of a file and returns either aligned text or a note saying why there is
 * none to show. CompareRequested chooses the pair of versions. Against the base version, the
 * working file is opened first and svn's output is then streamed past it through TBaseContent,
 * which decides while the pieces arrive whether to keep the text or only compare bytes. The other
 * comparisons hold both sides whole as TVersionSide and meet in CompareSides. Text from either
 * route ends in SideBySide, which limits the size and aligns the lines.
 */
#include "comparer/basecomparison.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "base/linebreaks.h"
#include "base/markedtext.h"
#include "base/texttranslator.h"
#include "core/hugepages.h"
#include "svn/fileversion.h"

namespace fs = std::filesystem;

namespace brimlow {

namespace {

// `pattern` in the user's language with its placeholders filled by `parts`.
std::string Said(const char* pattern, std::initializer_list<std::string_view> parts = {}) {
    // Translation comes before filling, because the lookup needs the pattern with its placeholders
    // still in it.
    return FillText(TranslateText(pattern), parts);
}

// LooksBinary's window: how much of a file tells whether it is text.
constexpr std::size_t BinaryProbe = 8000;

// The working file: read whole when it is text; when it is binary, only its
// first bytes, the rest being read as the base version is compared with it.
struct TWorkingFile {
    // A missing file is no error: Exists is false and Reason stays empty. Callers tell the two
    // apart by these fields.
    bool Exists = false;
    std::string Reason;   // why an existing file could not be read
    std::string Content;  // whole when text, its first BinaryProbe bytes when binary
    bool Binary = false;
    std::uintmax_t Size = 0;
    std::ifstream Rest;  // binary only: the bytes after Content
};

// Reserves room for `capacity` bytes in `text`, backed by huge pages where the
// system has them: faulting in a whole file 4 KiB at a time can cost more than
// reading it.
void ReserveLarge(std::string& text, std::size_t capacity) {
    // The advice has to follow reserve, which may move the buffer, and come before the new room is
    // written to, since that is when its pages are faulted in.
    text.reserve(capacity);
    AdviseHugePages(text.data(), capacity);
}

// Appends up to `count` bytes of `in` to `text`; false on a read error.
bool ReadInto(std::ifstream& in, std::size_t count, std::string& text) {
    // Grows the string to the full count, then cuts it back to what arrived. Reaching the end of
    // the file early is no error: it sets the eof and fail bits but not bad, so callers that need
    // an exact count must look at the size.
    std::size_t used = text.size();
    text.resize(used + count);
    in.read(text.data() + used, std::streamsize(count));
    text.resize(used + std::size_t(in.gcount()));
    return !in.bad();
}

TWorkingFile OpenWorkingFile(const std::string& fileName) {
    TWorkingFile file;
    std::error_code error;
    file.Exists = fs::exists(fileName, error);
    if (!file.Exists) {
        return file;
    }
    if (fs::is_directory(fileName, error)) {
        file.Reason = TrNoop("it is a folder");
        return file;
    }
    // Opening a stream need not set errno, so it is cleared first; otherwise an error left by an
    // earlier call could be reported as the reason.
    errno = 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        file.Reason = errno != 0 ? std::strerror(errno) : TrNoop("it cannot be opened");
        return file;
    }
    file.Size = fs::file_size(fileName, error);
    bool read = ReadInto(in, BinaryProbe, file.Content);
    file.Binary = LooksBinary(file.Content);
    // The first bytes settle how the rest is read. A binary file hands over its stream, which
    // stands just after Content, and that position is what later comparisons rely on. A text
    // shorter than the probe has already hit its end, so the stream is no longer good and the
    // branch for the remainder is skipped.
    if (file.Binary) {
        file.Rest = std::move(in);
    } else if (read && in.good()) {
        // at its size at once; a file that grows meanwhile is read to its end
        ReserveLarge(file.Content, std::size_t(file.Size));
        // Asks for what is left after the probe: a file of 20000 bytes has 12000 to go. The min
        // keeps the unsigned subtraction from wrapping if the reported size is below the probe's.
        read = ReadInto(in, std::size_t(file.Size) - std::min<std::size_t>(file.Size, BinaryProbe),
                        file.Content);
        // Picks up whatever lies beyond the reported size. Size is then set from the bytes held,
        // so that it agrees with Content.
        file.Content.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        read = read && !in.bad();
        file.Size = file.Content.size();
    }
    if (!read) {
        file.Reason = TrNoop("read error");
    }
    return file;
}

// The whole working file, also when it is binary: for comparisons of two
// versions that are both held whole.
TWorkingFile ReadWorkingFile(const std::string& fileName) {
    TWorkingFile file = OpenWorkingFile(fileName);
    if (file.Binary) {
        // Rest continues exactly where Content stops, so appending it gives the file in order.
        // Afterwards the stream is used up, and the result is not fit for TBaseContent, which
        // reads from Rest itself.
        file.Content.append(std::istreambuf_iterator<char>(file.Rest),
                            std::istreambuf_iterator<char>());
    }
    return file;
}

// The base version as svn writes it, piece by piece: kept whole while both
// versions may be text; once either is binary, only its size and whether it
// matches the working file are kept, so a binary file costs no memory.
class TBaseContent {
public:
    // Keeps a reference, so the working file must outlive this object. If that file is already
    // binary, the base version is compared from its first piece and none of it is collected.
    explicit TBaseContent(TWorkingFile& working) : Working(working), Binary(working.Binary) {
        if (!Binary) {
            ReserveLarge(Content, working.Content.size());  // most likely about its size
        }
    }

    // Pieces must arrive in file order and without gaps, since both the collected text and the
    // byte comparison continue from where the last piece ended.
    void Take(std::string_view piece) {
        if (Binary) {
            return Compare(piece);
        }
        Content.append(piece);
        // The test is repeated until the bytes before the current piece fill the window. With
        // pieces of 4096 bytes it runs for the first two (0 and 4096 bytes before them) and not
        // for the third (8192).
        if (Content.size() - piece.size() < BinaryProbe && LooksBinary(Content)) {
            Binary = true;
            // What was collected so far goes through Compare as one piece, so that Size starts at
            // the beginning of the file. Content is emptied and its memory is freed when this
            // block ends.
            std::string text = std::exchange(Content, {});
            Compare(text);
        }
    }
    // Whether the base version is the working file, byte for byte.
    bool Identical() {
        return Matching && Working.Exists &&
               (Working.Binary ? Working.Rest.peek() == std::ifstream::traits_type::eof()
                               : Size == Working.Content.size());
    }

    // WithBase reads these fields directly and moves the text out of Content and Working.Content,
    // so it must be the last user of this object.
    TWorkingFile& Working;
    bool Binary;
    std::string Content;      // while text
    std::uintmax_t Size = 0;  // once binary

private:
    void Compare(std::string_view piece) {
        // After the first difference the working file is not read any more, but Size goes on
        // counting for the message. It must grow only after the comparison, which uses it as the
        // offset of the piece.
        Matching = Matching && WorkingMatches(piece);
        Size += piece.size();
    }
    // Whether the working file holds `piece` at Size.
    bool WorkingMatches(std::string_view piece) {
        std::string_view head = Working.Content;
        // The part of the piece that falls within the bytes already held. With Size 7000, a head
        // of 8000 and a piece of 4096, that is 1000 bytes; the other 3096 must come from Rest.
        std::size_t inHead = Size < head.size() ? std::min(piece.size(), head.size() - Size) : 0;
        // The start is capped because substr throws when it lies beyond the end, as it does once
        // Size has passed the head.
        if (head.substr(std::min<std::uintmax_t>(Size, head.size()), inHead) !=
            piece.substr(0, inHead)) {
            return false;
        }
        if (inHead == piece.size()) {
            return true;
        }
        if (!Working.Binary) {
            return false;  // the text is all in Content
        }
        // ReadInto appends, so the last piece's bytes must go first. Rest is read straight on
        // without seeking; if it ends early, Buffer is shorter than the piece and the two are
        // unequal.
        Buffer.clear();
        return ReadInto(Working.Rest, piece.size() - inHead, Buffer) &&
               Buffer == piece.substr(inHead);
    }

    bool Matching = true;
    std::string Buffer;
};

TComparison SideBySide(std::string base, std::string working, std::string message) {
    // A size equal to MaxSize still passes. Above it, both texts are left out and the note names
    // the larger size, after any message the caller gave.
    if (base.size() > TText::MaxSize || working.size() > TText::MaxSize) {
        return {message + (message.empty() ? "" : " ") +
                    Said(TrNoop("The file is too large to be shown here (%1 bytes)."),
                         {std::to_string(std::max(base.size(), working.size()))}),
                {},
                {},
                {}};
    }
    TComparison comparison;
    comparison.Note = std::move(message);
    comparison.Base = TText(std::move(base));
    comparison.Working = TText(std::move(working));
    comparison.Aligned = AlignLines(comparison.Base, comparison.Working);
    return comparison;
}

// The sizes are filled in as working first, then base, the reverse of the parameters, because the
// message names the working file first.
TComparison Binary(std::uintmax_t baseSize, std::uintmax_t workingSize, bool identical) {
    return {Said(identical ? TrNoop("Binary file: the working file (%1 bytes) and its base "
                                    "version (%2 bytes) are identical.")
                           : TrNoop("Binary file: the working file (%1 bytes) and its base "
                                    "version (%2 bytes) differ."),
                 {std::to_string(workingSize), std::to_string(baseSize)}),
            {},
            {},
            {}};
}

// Only for a base version that was read completely. The missing file is handled first, so the
// cases below can count on both versions being there.
TComparison WithBase(TBaseContent& base) {
    TWorkingFile& working = base.Working;
    if (!working.Exists && base.Binary) {
        return {Said(TrNoop("The working file is missing; its base version is a binary file "
                            "(%1 bytes)."),
                     {std::to_string(base.Size)}),
                {},
                {},
                {}};
    }
    // The base text is set against an empty one, so its lines come out as removed.
    if (!working.Exists) {
        return SideBySide(std::move(base.Content), "",
                          Said(TrNoop("The working file is missing: its base version is shown "
                                      "as removed.")));
    }
    if (base.Binary) {
        return Binary(base.Size, working.Size, base.Identical());
    }
    TComparison comparison = SideBySide(std::move(base.Content), std::move(working.Content), "");
    if (comparison.Aligned.Blocks.empty()) {
        comparison.Note =
            Said(TrNoop("No differences: the working file matches its base version."));
    }
    return comparison;
}

// A file that has no base version: the whole file is new.
TComparison WithoutBase(const std::string& path, TBaseResult result, TWorkingFile& working) {
    if (!working.Exists) {
        return {
            Said(TrNoop("There is neither a working file nor a base version of %1 here."), {path}),
            {},
            {},
            {}};
    }
    const bool added = result == TBaseResult::brScheduledForAddition;
    // Only the first bytes of a binary file are in Content here, which is enough since just a note
    // is returned.
    if (working.Binary) {
        return {Said(added ? TrNoop("%1 is scheduled for addition and has no base version yet. "
                                    "It is a binary file.")
                           : TrNoop("%1 is not under version control: it has no base version. "
                                    "It is a binary file."),
                     {path}),
                {},
                {},
                {}};
    }
    // An empty base makes the lines of the working file come out as new.
    return SideBySide("", std::move(working.Content),
                      Said(added ? TrNoop("%1 is scheduled for addition and has no base version "
                                          "yet. Every line is new.")
                                 : TrNoop("%1 is not under version control: it has no base "
                                          "version. Every line is new."),
                           {path}));
}

// One side of a comparison of two versions.
struct TVersionSide {
    // Read and Absent both false means that reading failed and Reason says why. Absent alone is a
    // normal result: the version does not have the file.
    std::string Caption;
    bool Read = false;
    bool Absent = false;
    std::string Content;
    std::string Reason;  // why it could not be read
};

TVersionSide FromVersion(std::string caption, const TFileVersion& version) {
    return {std::move(caption), version.Read, version.Absent, version.Content, version.Reason};
}

// An existing file with a Reason ends up neither read nor absent, which CompareSides reports as an
// error.
TVersionSide FromWorkingFile(const TWorkingFile& file) {
    return {Said(TrNoop("Working file")), file.Exists && file.Reason.empty(), !file.Exists,
            file.Content, file.Reason};
}

// What the user reads when one side is missing: `whenLeftAbsent` /
// `whenRightAbsent`, the absent side shown empty.
struct TAbsentTexts {
    std::string Left;
    std::string Right;
};

TComparison CompareSides(const std::string& path, const TVersionSide& left,
                         const TVersionSide& right, const TAbsentTexts& absent) {
    // Failures come first: a side that could not be read would otherwise go on as if its content
    // were empty, and the file would look added or removed.
    for (const TVersionSide* side : {&left, &right}) {
        if (!side->Read && !side->Absent) {
            return {
                Said(TrNoop("The %1 of %2 cannot be read:\n%3"),
                     {side->Caption, path, TranslateText(StripTrailingLineBreaks(side->Reason))}),
                {},
                {},
                {},
                left.Caption,
                right.Caption};
        }
    }
    if (left.Absent && right.Absent) {
        return {Said(TrNoop("%1 exists in neither version."), {path}),
                {},
                {},
                {},
                left.Caption,
                right.Caption};
    }
    // One binary side is enough to give up the text view. Both contents are held whole here, so
    // equality is a plain comparison.
    if (LooksBinary(left.Content) || LooksBinary(right.Content)) {
        return {Said(left.Content == right.Content
                         ? TrNoop("Binary file: the two versions (%1 and %2 bytes) are identical.")
                         : TrNoop("Binary file: the two versions (%1 and %2 bytes) differ."),
                     {std::to_string(left.Content.size()), std::to_string(right.Content.size())}),
                {},
                {},
                {},
                left.Caption,
                right.Caption};
    }
    // At most one side is absent by now, so the order of the two tests does not matter. With both
    // present the message is empty.
    TComparison comparison =
        SideBySide(left.Content, right.Content,
                   left.Absent ? absent.Left : (right.Absent ? absent.Right : ""));
    // A note that is already there must stay. Texts too large to show have no blocks either, and
    // without the first test they would be called the same.
    if (comparison.Note.empty() && comparison.Aligned.Blocks.empty()) {
        comparison.Note = Said(TrNoop("No differences: both versions are the same."));
    }
    comparison.LeftCaption = left.Caption;
    comparison.RightCaption = right.Caption;
    return comparison;
}

// Stored untranslated, as it is a constant; Said translates it at each use.
constexpr const char* NewestCaption = TrNoop("Newest version in the repository");

TComparison CompareIncoming(const std::string& folder, const std::string& path,
                            const std::string& svn, const TCancel& cancel) {
    // Read whole even when binary, because CompareSides looks at complete contents on both sides.
    TVersionSide local = FromWorkingFile(ReadWorkingFile(folder + "/" + path));
    TVersionSide head = FromVersion(
        Said(NewestCaption), ReadFileVersion(folder, path, TVersionWhich::vwHead, 0, svn, cancel));
    return CompareSides(
        path, local, head,
        {Said(TrNoop("%1 was added in the repository: an update brings every line."), {path}),
         Said(TrNoop("%1 was removed in the repository: an update removes it here."), {path})});
}

TComparison CompareBaseToHead(const std::string& folder, const std::string& path,
                              const std::string& svn, const TCancel& cancel) {
    // The working file is not read here, so local edits do not show up in this comparison.
    TVersionSide base =
        FromVersion(Said(TrNoop("Base version")),
                    ReadFileVersion(folder, path, TVersionWhich::vwBase, 0, svn, cancel));
    TVersionSide head = FromVersion(
        Said(NewestCaption), ReadFileVersion(folder, path, TVersionWhich::vwHead, 0, svn, cancel));
    return CompareSides(
        path, base, head,
        {Said(TrNoop("%1 has no base version: it was added in the repository."), {path}),
         Said(TrNoop("%1 was removed in the repository."), {path})});
}

TComparison CompareRevision(const std::string& folder, const std::string& path,
                            std::int32_t revision, const std::string& svn, const TCancel& cancel) {
    // A revision is shown as the change from the one before it: 7 is compared with 6.
    std::string before = std::to_string(revision - 1);
    std::string after = std::to_string(revision);
    const std::string olderCaption = Said(TrNoop("Revision %1"), {before});
    // Nothing comes before revision 1, so svn is not asked. The older side is built as absent
    // instead, and a file in revision 1 is shown as added.
    TVersionSide older =
        revision > 1
            ? FromVersion(olderCaption, ReadFileVersion(folder, path, TVersionWhich::vwRevision,
                                                        revision - 1, svn, cancel))
            : TVersionSide{olderCaption, false, true, {}, {}};
    TVersionSide newer = FromVersion(
        Said(TrNoop("Revision %1"), {after}),
        ReadFileVersion(folder, path, TVersionWhich::vwRevision, revision, svn, cancel));
    return CompareSides(path, older, newer,
                        {Said(TrNoop("%1 was added in revision %2."), {path, after}),
                         Said(TrNoop("%1 was removed in revision %2."), {path, after})});
}

}  // namespace

TComparison CompareRequested(const std::string& projectFolder, const std::string& path,
                             const TComparisonRequest& request, const std::string& svnProgram,
                             const TCancel& cancel) {
    switch (request.Kind) {
        case TComparisonKind::ckIncoming:
            return CompareIncoming(projectFolder, path, svnProgram, cancel);
        case TComparisonKind::ckBaseToHead:
            return CompareBaseToHead(projectFolder, path, svnProgram, cancel);
        case TComparisonKind::ckRevision:
            return CompareRevision(projectFolder, path, request.Revision, svnProgram, cancel);
        // A kind without a case of its own is compared with the base version, the only comparison
        // that streams its data.
        default:
            return CompareWithBase(projectFolder, path, svnProgram, cancel);
    }
}

TComparison CompareWithBase(const std::string& projectFolder, const std::string& path,
                            const std::string& svnProgram, const TCancel& cancel) {
    TWorkingFile working = OpenWorkingFile(projectFolder + "/" + path);
    // An unreadable file ends the comparison before svn is started. A missing one has no Reason
    // and goes on, since its base version can still be shown.
    if (!working.Reason.empty()) {
        return {Said(TrNoop("The working file %1 cannot be read: %2"),
                     {path, TranslateText(working.Reason)}),
                {},
                {},
                {}};
    }
    TBaseContent content(working);
    // The lambda refers to content, so content has to exist before the call and collect the pieces
    // during it. What it holds is used only if the result is brRead; after a failure it may have
    // just part of the file.
    TBaseVersion base = ReadBaseVersion(
        projectFolder, path, svnProgram,
        [&content](std::string_view piece) { content.Take(piece); }, cancel.get());
    switch (base.Result) {
        case TBaseResult::brRead:
            return WithBase(content);
        case TBaseResult::brFailed:
            return {Said(TrNoop("svn could not read the base version of %1:\n%2"),
                         {path, TranslateText(StripTrailingLineBreaks(base.Reason))}),
                    {},
                    {},
                    {}};
        // Without a base version only the working file counts, and its text is moved into the
        // result.
        default:
            return WithoutBase(path, base.Result, working);
    }
}

}  // namespace brimlow
