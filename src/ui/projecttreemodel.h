// The project tree: the scanned items that exist in the repository, as folders
// and files below them, for a QTreeView.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/filestatus.h"
#include "core/itemlock.h"

namespace brimlow {

// The records the tree shows, in the order nodes are made: neither added locally
// nor removed remotely; folders first, each group by path in character-code order.
TFileStatusRefs ProjectTreeOrder(const TFileStatusList& records);

// One column of nodes, each referring to a record it does not own. Names, locks
// and switched marks are copied when the tree is built, so drawing never reads a
// record; the records must outlive only the calls to Record.
class TProjectTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TProjectTreeModel(QObject* parent = nullptr);
    ~TProjectTreeModel() override;

    // Replaces every node by the tree of `records`: each record below the node of
    // the folder its path names, or at the top when that folder has no node; the
    // root "." is a top-level node of its own.
    void Build(const TFileStatusList& records);
    // The lock the node at `index` shows; "no lock" for most nodes. A file's
    // caption ends in the Lock column's text in brackets, its tool tip tells more.
    TLockState Lock(const QModelIndex& index) const;
    // The record of the node at `index`; none for an invalid index.
    TFileStatus* Record(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    // Nodes refer to each other by index in Nodes: no allocation per node, and
    // 32 bytes each, as a million of them are made in fresh memory.
    struct TNode {
        TFileStatus* Record = nullptr;
        std::uint32_t Parent = 0;     // a node's index, or NoParent, or Unlinked
        std::uint32_t NameStart = 0;  // the last part of the record's path, in Names
        std::uint32_t Row = 0;
        std::uint32_t FirstChild = 0;  // the children are Children[FirstChild, + ChildCount)
        std::uint32_t ChildCount = 0;
        std::uint16_t NameSize = 0;  // a file name's length is far below 64 KiB
        bool IsFolder : 1 = false;
        bool Switched : 1 = false;
        bool HasLock : 1 = false;  // Locks holds the lock the node shows
    };
    // Parent of a top-level node, and of a node whose folder has no node (shown nowhere).
    static constexpr std::uint32_t NoParent = 0xFFFFFFFF;
    static constexpr std::uint32_t Unlinked = 0xFFFFFFFE;

    TNode* NodeAt(const QModelIndex& index) const;
    // The range of Children holding the children of `parent` (the top level for an invalid one).
    std::pair<std::uint32_t, std::uint32_t> ChildRange(const QModelIndex& parent) const;
    std::string_view NameOf(const TNode& node) const;
    TLockState LockOf(const TNode& node) const;
    // The node of each folder, by its path.
    using TFolderNodes = std::unordered_map<std::string_view, std::uint32_t>;
    // Makes a node for every record the tree shows, linked to its folder's node
    // when that was made before it; returns the nodes that are not linked yet.
    std::vector<std::uint32_t> AddNodes(const TFileStatusList& records, TFolderNodes& folders);
    void AddNode(TFileStatus& record, std::uint32_t parent);
    // Links each of `pending` to its folder's node; one without stays Unlinked.
    void LinkPending(const std::vector<std::uint32_t>& pending, const TFolderNodes& folders);
    void OrderChildren();
    void OrderSiblings(std::uint32_t first, std::uint32_t count);
    // Orders the nodes of [begin, end) by name, in character-code order.
    void OrderByName(std::vector<std::uint32_t>::iterator begin,
                     std::vector<std::uint32_t>::iterator end);

    std::vector<TNode> Nodes;  // reserved once per build
    // Node indices, the children of each node one after another, the top level first.
    std::vector<std::uint32_t> Children;
    std::uint32_t TopLevelCount = 0;
    std::string Names;  // every node's name, one after another
    // The locks of the nodes that show one, by node index in ascending order:
    // few nodes have one, so no node pays for it.
    std::vector<std::pair<std::uint32_t, TLockState>> Locks;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> SortKeys;  // OrderByName's, kept for reuse
    QIcon FileIcon;
    QIcon FolderIcon;
    QString SwitchedMark;  // after the caption of a switched item
};

}  // namespace brimlow
