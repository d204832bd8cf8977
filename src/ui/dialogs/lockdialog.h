// The questions around locks: the comment of a new lock, and whether to steal or
// break a lock someone else holds.
#pragma once

#include <QDialog>
#include <QStringList>

#include "core/itemlock.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;

namespace brimlow {

// Asks for the comment of a lock on `files`; the comment box offers the recent
// comments, newest first.
class TLockDialog : public QDialog {
    Q_OBJECT
public:
    TLockDialog(const QStringList& files, const QStringList& recent, QWidget* parent = nullptr);

    QString Comment() const;

    QLabel* lblLockFiles;
    QComboBox* cmbLockComment;  // editable; its list holds the recent comments
    QDialogButtonBox* LockButtons;
};

// At most this many recent comments are remembered.
inline constexpr int MaxRecentLockComments = 10;

// `recent` with `comment` put first (once), cut to MaxRecentLockComments; an
// empty comment changes nothing.
QStringList WithRecentComment(const QStringList& recent, const QString& comment);

// `path` in the escaped form every shown name takes (ShownName).
QString ShownPath(const QString& path);

enum class TLockTakeover { Steal, Break };

// Asks whether to steal (take) or break (release) the lock `lock` of `path`,
// naming its owner, date and comment; Cancel is the default. True to go ahead.
bool AgreedToTakeOver(QWidget* parent, TLockTakeover takeover, const QString& path,
                      const TLockState& lock);

// Offers to update `paths`, which the repository holds newer, before locking
// them; Cancel is the default. True to update and lock.
bool AgreedToUpdateBeforeLock(QWidget* parent, const QStringList& paths);

}  // namespace brimlow
