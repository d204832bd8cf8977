#include "ui/projecttreemodel.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/pathtext.h"
#include "ui/images.h"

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
      FolderIcon(BrimlowImage(ImgFolder)) {}

TProjectTreeModel::~TProjectTreeModel() = default;

void TProjectTreeModel::Build(const TFileStatusList& records) {
    beginResetModel();
    TopLevel.clear();
    Nodes.clear();
    TFileStatusRefs order = ProjectTreeOrder(records);
    Nodes.reserve(order.size());
    std::unordered_map<std::string_view, TNode*> folders;
    for (TFileStatus* record : order) {
        std::string_view path = record->Path;
        TNode& node = Nodes.emplace_back();
        node.Record = record;
        node.IsFolder = record->IsDirectory;
        node.Caption = QString::fromUtf8(LastPathPart(path));
        auto parent = folders.find(ParentPath(path));
        node.Parent = parent == folders.end() ? nullptr : parent->second;
        std::vector<TNode*>& siblings = node.Parent ? node.Parent->Children : TopLevel;
        node.Row = static_cast<int>(siblings.size());
        siblings.push_back(&node);
        if (node.IsFolder && !path.empty() && path != ".") {
            folders[path] = &node;
        }
    }
    endResetModel();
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
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return node.Caption;
        case Qt::DecorationRole:
            return node.IsFolder ? FolderIcon : FileIcon;
        default:
            return {};
    }
}

}  // namespace brimlow
