#include "ui/projecttreemodel.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "base/pathtext.h"
#include "core/hugepages.h"
#include "core/showntext.h"
#include "desktop/desktopsupport.h"
#include "ui/images.h"
#include "ui/locktext.h"

namespace brimlow {

TFileStatusRefs ProjectTreeOrder(const TFileStatusList& records) {
    TFileStatusRefs order;
    order.reserve(records.size());
    for (const auto& record : records) {
        if (record->State != TFileState::fsAddedLocally &&
            record->State != TFileState::fsRemovedRemotely) {
            order.push_back(record.get());
        }
    }
    // std::string compares its characters as unsigned values: code-point order.
    std::sort(order.begin(), order.end(), [](const TFileStatus* a, const TFileStatus* b) {
        if (a->IsDirectory != b->IsDirectory) {
            return a->IsDirectory;
        }
        return a->Path < b->Path;
    });
    return order;
}

TProjectTreeModel::TProjectTreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      FileIcon(BrimlowImage(ImgFile)),
      FolderIcon(BrimlowImage(ImgFolder)),
      SwitchedMark(Tr("switched")) {}

TProjectTreeModel::~TProjectTreeModel() = default;

namespace {

// Whether the tree shows `record` at all.
bool Shown(const TFileStatus& record) {
    return record.State != TFileState::fsAddedLocally &&
           record.State != TFileState::fsRemovedRemotely;
}

// Whether `path` names the project folder itself: its items are top-level nodes.
bool NamesTheRoot(std::string_view folder) {
    return folder.empty() || folder == ".";
}

}  // namespace

// One pass over the records makes the nodes, each linked to its folder's node
// as it is made: svn lists a folder before its content, and consecutive records
// mostly share their folder. Only a record listed before its folder is looked
// up again afterwards. Siblings share their folder's path, so ordering each
// folder's children by name gives ProjectTreeOrder's order without reading a
// record again (and without any sort where svn listed a folder in that order).
void TProjectTreeModel::Build(const TFileStatusList& records) {
    beginResetModel();
    Nodes.clear();
    Children.clear();
    Names.clear();
    Locks.clear();
    TopLevelCount = 0;
    Nodes.reserve(records.size());
    AdviseHugePages(Nodes.data(), Nodes.capacity() * sizeof(TNode));
    // Room for names of 16 bytes on average, so that the names are seldom copied
    // to a larger buffer; what is not written is never touched.
    Names.reserve(records.size() * 16);
    AdviseHugePages(Names.data(), Names.capacity());
    TFolderNodes folders;
    LinkPending(AddNodes(records, folders), folders);
    OrderChildren();
    endResetModel();
}

std::vector<std::uint32_t> TProjectTreeModel::AddNodes(const TFileStatusList& records,
                                                       TFolderNodes& folders) {
    std::vector<std::uint32_t> pending;
    std::string_view lastFolder;
    std::uint32_t lastParent = Unlinked;
    for (const auto& record : records) {
        if (!Shown(*record)) {
            continue;
        }
        const std::string_view path = record->Path;
        const std::string_view folder = ParentPath(path);
        if (NamesTheRoot(folder)) {
            lastParent = NoParent;
        } else if (folder != lastFolder || lastParent == Unlinked) {
            const auto found = folders.find(folder);
            lastParent = found == folders.end() ? Unlinked : found->second;
        }
        lastFolder = folder;
        const auto node = static_cast<std::uint32_t>(Nodes.size());
        if (lastParent == Unlinked) {
            pending.push_back(node);
        }
        if (record->IsDirectory && !NamesTheRoot(path)) {
            folders[path] = node;
        }
        AddNode(*record, lastParent);
    }
    return pending;
}

void TProjectTreeModel::LinkPending(const std::vector<std::uint32_t>& pending,
                                    const TFolderNodes& folders) {
    for (const std::uint32_t node : pending) {
        const auto found = folders.find(ParentPath(Nodes[node].Record->Path));
        Nodes[node].Parent = found == folders.end() ? Unlinked : found->second;
    }
}

void TProjectTreeModel::AddNode(TFileStatus& record, std::uint32_t parent) {
    TNode& node = Nodes.emplace_back();
    node.Record = &record;
    node.Parent = parent;
    node.IsFolder = record.IsDirectory;
    node.Switched = record.Facts.Switched;
    const std::string_view name = LastPathPart(record.Path);
    node.NameStart = static_cast<std::uint32_t>(Names.size());
    node.NameSize = static_cast<std::uint16_t>(name.size());
    Names += name.substr(0, node.NameSize);
    if (TLockState lock = ItemLockOf(record); lock.Shown()) {
        node.HasLock = true;
        Locks.emplace_back(static_cast<std::uint32_t>(Nodes.size() - 1), std::move(lock));
    }
}

// Gives every linked node its place among its siblings in Children: folders
// first, each group in the order the nodes were made, then ordered by name.
// A node whose folder has no node is left out with it, never shown at the top.
void TProjectTreeModel::OrderChildren() {
    for (const TNode& node : Nodes) {
        if (node.Parent == NoParent) {
            ++TopLevelCount;
        } else if (node.Parent != Unlinked) {
            ++Nodes[node.Parent].ChildCount;
        }
    }
    std::uint32_t next = TopLevelCount;
    for (TNode& node : Nodes) {
        node.FirstChild = next;
        next += node.ChildCount;
        node.ChildCount = 0;
    }
    Children.resize(next);
    std::uint32_t top = 0;
    for (const bool folders : {true, false}) {
        for (std::uint32_t index = 0; index < Nodes.size(); ++index) {
            const TNode& node = Nodes[index];
            if (node.IsFolder != folders || node.Parent == Unlinked) {
                continue;
            }
            if (node.Parent == NoParent) {
                Children[top++] = index;
            } else {
                TNode& parent = Nodes[node.Parent];
                Children[parent.FirstChild + parent.ChildCount++] = index;
            }
        }
    }
    OrderSiblings(0, TopLevelCount);
    for (const TNode& node : Nodes) {
        OrderSiblings(node.FirstChild, node.ChildCount);
    }
}

void TProjectTreeModel::OrderSiblings(std::uint32_t first, std::uint32_t count) {
    const auto begin = Children.begin() + first;
    const auto end = begin + count;
    // OrderChildren placed the folders first: each group is ordered on its own.
    const auto files = std::partition_point(
        begin, end, [this](std::uint32_t node) { return Nodes[node].IsFolder; });
    OrderByName(begin, files);
    OrderByName(files, end);
    for (std::uint32_t row = 0; row < count; ++row) {
        Nodes[Children[first + row]].Row = row;
    }
}

namespace {

// The first eight bytes of `name` as one number, the first byte highest, padded
// with zeros: numbers in this order are names in character-code order, as no
// name holds a zero byte.
std::uint64_t NamePrefix(std::string_view name) {
    std::uint64_t prefix = 0;
    for (std::size_t at = 0; at < sizeof prefix; ++at) {
        prefix = prefix << 8 | (at < name.size() ? static_cast<unsigned char>(name[at]) : 0u);
    }
    return prefix;
}

}  // namespace

// svn lists the items of a folder it compared with the repository in no
// order: sorting compares numbers, and names only where the first eight
// bytes are the same.
void TProjectTreeModel::OrderByName(std::vector<std::uint32_t>::iterator begin,
                                    std::vector<std::uint32_t>::iterator end) {
    const auto byName = [this](std::uint32_t a, std::uint32_t b) {
        // std::string_view compares its characters as unsigned values, as std::string does.
        return NameOf(Nodes[a]) < NameOf(Nodes[b]);
    };
    if (std::is_sorted(begin, end, byName)) {
        return;
    }
    SortKeys.clear();
    for (auto node = begin; node != end; ++node) {
        SortKeys.emplace_back(NamePrefix(NameOf(Nodes[*node])), *node);
    }
    std::sort(SortKeys.begin(), SortKeys.end(), [&byName](const auto& one, const auto& other) {
        return one.first != other.first ? one.first < other.first
                                        : byName(one.second, other.second);
    });
    std::transform(SortKeys.begin(), SortKeys.end(), begin,
                   [](const auto& key) { return key.second; });
}

std::string_view TProjectTreeModel::NameOf(const TNode& node) const {
    return std::string_view(Names).substr(node.NameStart, node.NameSize);
}

TProjectTreeModel::TNode* TProjectTreeModel::NodeAt(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TNode*>(index.internalPointer()) : nullptr;
}

TLockState TProjectTreeModel::LockOf(const TNode& node) const {
    if (!node.HasLock) {
        return {};
    }
    const auto index = static_cast<std::uint32_t>(&node - Nodes.data());
    const auto found = std::lower_bound(Locks.begin(), Locks.end(), index,
                                        [](const std::pair<std::uint32_t, TLockState>& lock,
                                           std::uint32_t node) { return lock.first < node; });
    return found != Locks.end() && found->first == index ? found->second : TLockState();
}

TLockState TProjectTreeModel::Lock(const QModelIndex& index) const {
    const TNode* node = NodeAt(index);
    return node ? LockOf(*node) : TLockState();
}

TFileStatus* TProjectTreeModel::Record(const QModelIndex& index) const {
    const TNode* node = NodeAt(index);
    return node ? node->Record : nullptr;
}

std::pair<std::uint32_t, std::uint32_t> TProjectTreeModel::ChildRange(
    const QModelIndex& parent) const {
    const TNode* node = NodeAt(parent);
    return node ? std::pair(node->FirstChild, node->ChildCount) : std::pair(0u, TopLevelCount);
}

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const auto [first, count] = ChildRange(parent);
    if (column != 0 || row < 0 || std::uint32_t(row) >= count) {
        return {};
    }
    return createIndex(row, 0, &Nodes[Children[first + std::uint32_t(row)]]);
}

QModelIndex TProjectTreeModel::parent(const QModelIndex& index) const {
    const TNode* node = NodeAt(index);
    if (node == nullptr || node->Parent == NoParent || node->Parent == Unlinked) {
        return {};
    }
    const TNode& parent = Nodes[node->Parent];
    return createIndex(int(parent.Row), 0, &parent);
}

int TProjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    return static_cast<int>(ChildRange(parent).second);
}

int TProjectTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TProjectTreeModel::data(const QModelIndex& index, int role) const {
    const TNode* node = NodeAt(index);
    if (node == nullptr) {
        return {};
    }
    const std::string_view name = NameOf(*node);
    const std::string shown = ShowsAsIs(name) ? std::string() : ShownName(name);
    const std::string_view caption = shown.empty() ? name : shown;
    QString text = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    if (node->Switched) {
        // An item that follows another line than its folder says so.
        text += "  [" + SwitchedMark + "]";
    }
    const TLockState lock = LockOf(*node);
    switch (role) {
        case Qt::DisplayRole:
            return lock.Shown() ? text + "  [" + LockColumnText(lock) + "]" : text;
        case Qt::ToolTipRole:
            return lock.Shown() ? text + "\n" + LockToolTip(lock) : text;
        case Qt::DecorationRole:
            return node->IsFolder ? FolderIcon : FileIcon;
        default:
            return {};
    }
}

}  // namespace brimlow
