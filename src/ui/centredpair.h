// The row of a dialog's two closing buttons: the pair stays centred at every
// width, `gap` pixels apart, the gap's middle at the row's middle.
#pragma once

class QHBoxLayout;
class QPushButton;

namespace brimlow {

// A new row holding `left` and `right`; the caller adds it to the dialog's layout.
QHBoxLayout* CentredPair(QPushButton* left, QPushButton* right, int gap);

}  // namespace brimlow
