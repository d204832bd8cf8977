/*
 * Turns a TLockState into translated text for the lists: one function returns a single short mark,
 * the other joins every line that applies. Both only read the state they are given.
 */
#include "ui/locktext.h"

#include "desktop/desktopsupport.h"

namespace brimlow {

namespace {

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QString LockColumnText(const TLockState& lock) {
    // Tested first, so a broken lock reads as broken even when Here or an owner is still set.
    if (lock.Broken) {
        return Tr("broken");
    }
    if (lock.Here) {
        return Tr("you");
    }
    if (lock.Locked()) {
        return Utf8(lock.Owner);
    }
    return lock.NeedsLock ? Tr("lock before editing") : QString();
}

QString LockToolTip(const TLockState& lock) {
    QStringList lines;
    if (lock.Broken) {
        lines << Tr("Your lock was broken or stolen.");
    }
    if (lock.Locked()) {
        // Here is checked before Owner is used, so the user's own lock is never shown under a
        // name.
        lines << (lock.Here ? Tr("Locked by you") : Tr("Locked by %1").arg(Utf8(lock.Owner)));
        if (!lock.Created.empty()) {
            lines << Tr("since %1").arg(Utf8(LockDateText(lock.Created)));
        }
        if (!lock.Comment.empty()) {
            lines << Utf8(lock.Comment);
        }
    }
    if (lock.LockBeforeEditing() && !lock.Locked()) {
        lines << Tr("Lock this file before editing it (svn:needs-lock).");
    }
    return lines.join('\n');
}

}  // namespace brimlow
