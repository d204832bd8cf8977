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

bool IsSubPath(std::string_view path, std::string_view folderPath) {
    return IsBelowFolder(path, folderPath);
}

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

}  // namespace

// Nodes are made folders first, and the children of each node are put in
// ProjectTreeOrder's order afterwards: siblings share their folder's path, so
// sorting each folder's children gives the order of sorting all records, at the
// cost of many small sorts instead of one large one (and none for a folder that
// svn already listed in that order).
void TProjectTreeModel::Build(const TFileStatusList& records) {
    beginResetModel();
    TopLevel.clear();
    Nodes.clear();
    Captions.clear();
    Locks.clear();
    Nodes.reserve(records.size());
    AdviseHugePages(Nodes.data(), Nodes.capacity() * sizeof(TNode));
    AddNodes(records, true);
    AddNodes(records, false);
    LinkNodes();
    endResetModel();
}

void TProjectTreeModel::AddNodes(const TFileStatusList& records, bool folders) {
    for (const auto& record : records) {
        if (record->IsDirectory != folders || !Shown(*record)) {
            continue;
        }
        TNode& node = Nodes.emplace_back();
        node.Record = record.get();
        node.IsFolder = folders;
        std::string_view caption = LastPathPart(record->Path);
        std::string shown = ShowsAsIs(caption) ? std::string() : ShownName(caption);
        if (!shown.empty()) {
            caption = shown;
        }
        node.CaptionStart = Captions.size();
        node.CaptionSize = static_cast<std::uint32_t>(caption.size());
        Captions += caption;
        if (TLockState lock = ItemLockOf(*record); lock.Shown()) {
            node.Lock = std::int32_t(Locks.size());
            Locks.push_back(std::move(lock));
        }
    }
}

// Puts every node below the node of the folder its path names (at the top for
// items of the root, nowhere when that folder has no node) and orders each
// node's children. Reads the records' paths.
void TProjectTreeModel::LinkNodes() {
    std::unordered_map<std::string_view, TNode*> folders;
    for (TNode& node : Nodes) {
        const std::string& path = node.Record->Path;
        if (node.IsFolder && !path.empty() && path != ".") {
            folders[path] = &node;
        }
    }
    // Consecutive records mostly share their folder.
    std::string_view lastFolder;
    TNode* lastParent = nullptr;
    bool known = false;
    for (TNode& node : Nodes) {
        std::string_view folder = ParentPath(node.Record->Path);
        if (!known || folder != lastFolder) {
            auto found = folders.find(folder);
            lastParent = found == folders.end() ? nullptr : found->second;
            lastFolder = folder;
            known = true;
        }
        // An item whose folder has no node (a folder gone from the repository)
        // is left out with it, never shown at the top.
        if (lastParent == nullptr && !folder.empty() && folder != ".") {
            continue;
        }
        node.Parent = lastParent;
        (lastParent ? lastParent->Children : TopLevel).push_back(&node);
    }
    auto before = [](const TNode* a, const TNode* b) {
        if (a->IsFolder != b->IsFolder) {
            return a->IsFolder;
        }
        return a->Record->Path < b->Record->Path;
    };
    auto order = [&before](std::vector<TNode*>& siblings) {
        if (!std::is_sorted(siblings.begin(), siblings.end(), before)) {
            std::sort(siblings.begin(), siblings.end(), before);
        }
        for (std::size_t row = 0; row < siblings.size(); ++row) {
            siblings[row]->Row = static_cast<int>(row);
        }
    };
    order(TopLevel);
    for (TNode& node : Nodes) {
        order(node.Children);
    }
}

TLockState TProjectTreeModel::Lock(const QModelIndex& index) const {
    const std::int32_t lock =
        index.isValid() ? static_cast<TNode*>(index.internalPointer())->Lock : -1;
    return lock < 0 ? TLockState() : Locks.at(std::size_t(lock));
}

TFileStatus* TProjectTreeModel::Record(const QModelIndex& index) const {
    return index.isValid() ? static_cast<TNode*>(index.internalPointer())->Record : nullptr;
}

const std::vector<TProjectTreeModel::TNode*>& TProjectTreeModel::ChildrenOf(
    const QModelIndex& parent) const {
    return parent.isValid() ? static_cast<TNode*>(parent.internalPointer())->Children : TopLevel;
}

QModelIndex TProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
    const std::vector<TNode*>& children = ChildrenOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(children.size())) {
        return {};
    }
    return createIndex(row, 0, children[row]);
}

QModelIndex TProjectTreeModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) {
        return {};
    }
    TNode* parent = static_cast<TNode*>(index.internalPointer())->Parent;
    return parent ? createIndex(parent->Row, 0, parent) : QModelIndex();
}

int TProjectTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    return static_cast<int>(ChildrenOf(parent).size());
}

int TProjectTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TProjectTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const TNode& node = *static_cast<TNode*>(index.internalPointer());
    QString caption =
        QString::fromUtf8(Captions.data() + node.CaptionStart, qsizetype(node.CaptionSize));
    if (node.Record->Facts.Switched) {
        // An item that follows another line than its folder says so.
        caption += "  [" + SwitchedMark + "]";
    }
    const TLockState lock = node.Lock < 0 ? TLockState() : Locks.at(std::size_t(node.Lock));
    switch (role) {
        case Qt::DisplayRole:
            return lock.Shown() ? caption + "  [" + LockColumnText(lock) + "]" : caption;
        case Qt::ToolTipRole:
            return lock.Shown() ? caption + "\n" + LockToolTip(lock) : caption;
        case Qt::DecorationRole:
            return node.IsFolder ? FolderIcon : FileIcon;
        default:
            return {};
    }
}

}  // namespace brimlow
