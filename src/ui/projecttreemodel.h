// The project tree: the scanned items that exist in the repository, as folders
// and files below them, for a QTreeView.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/filestatus.h"
#include "core/itemlock.h"

namespace brimlow {

// The records the tree shows, in the order nodes are made: neither added locally
// nor removed remotely; folders first, each group by path in character-code order.
TFileStatusRefs ProjectTreeOrder(const TFileStatusList& records);

// One column of nodes, each referring to a record it does not own. Captions and
// images are copied when the tree is built, so drawing never reads a record; the
// records must outlive only the calls to Record.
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
    struct TNode {
        TFileStatus* Record = nullptr;
        TNode* Parent = nullptr;
        std::size_t CaptionStart = 0;  // the caption in Captions
        std::uint32_t CaptionSize = 0;
        int Row = 0;
        std::int32_t Lock = -1;  // index in Locks; -1 when the node shows no lock
        bool IsFolder = false;
        std::vector<TNode*> Children;
    };
    const std::vector<TNode*>& ChildrenOf(const QModelIndex& parent) const;
    void AddNodes(const TFileStatusList& records, bool folders);
    void LinkNodes();

    std::vector<TNode> Nodes;  // reserved once per build, so node addresses hold
    std::vector<TNode*> TopLevel;
    std::string Captions;  // every node's caption, one after another: no allocation per node
    std::vector<TLockState> Locks;  // of the nodes that show one
    QIcon FileIcon;
    QIcon FolderIcon;
    QString SwitchedMark;  // after the caption of a switched item
};

}  // namespace brimlow
