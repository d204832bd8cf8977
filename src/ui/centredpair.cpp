#include "ui/centredpair.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace brimlow {

QHBoxLayout* CentredPair(QPushButton* left, QPushButton* right, int gap) {
    // Two halves of equal stretch: the left one ends at the middle, the right one
    // starts there, so the pair stays centred whatever the buttons' widths.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    auto* leftHalf = new QHBoxLayout;
    leftHalf->addStretch(1);
    leftHalf->addWidget(left);
    auto* rightHalf = new QHBoxLayout;
    rightHalf->addWidget(right);
    rightHalf->addStretch(1);
    row->addLayout(leftHalf, 1);
    row->addLayout(rightHalf, 1);
    return row;
}

}  // namespace brimlow
