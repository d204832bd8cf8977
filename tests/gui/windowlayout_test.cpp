// The main window keeps its shape at every size: the left change list keeps its
// share of the width, the right-hand buttons stay at the right edge of their
// panel on every page, and nothing is cut off, down to the minimum size. Runs
// also with QT_SCALE_FACTOR 1.5 and 2 (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "support/guitest.h"
#include "ui/sharesplitter.h"

namespace brimlow {
namespace {

using test::TWindowFixture;

void Settle(TBrimlowMainForm& form) {
    // One pass is not enough, because handling a resize can post further layout events. The sizes
    // are read only after these passes.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

// Gives the window `size`, or maximises it on its screen for an empty size.
void SizeWindow(TBrimlowMainForm& form, QSize size) {
    // A default QSize() is -1 by -1 and counts as empty, which is how the size list asks for a
    // maximised window.
    if (size.isEmpty()) {
        form.showMaximized();
    } else {
        // A maximised window is brought back to normal first, so that the new size applies to it.
        form.showNormal();
        form.resize(size);
    }
    Settle(form);
}

// The distance between the right edge of `button` and the right edge of its panel.
int RightGap(const QWidget* button) {
    // x() counts from the parent, so the button must be a direct child of the panel. In a panel
    // 200 wide, a button at 110 with width 80 leaves a gap of 10.
    return button->parentWidget()->width() - (button->x() + button->width());
}

// Every visible control on the current page lies whole inside its parent, is
// not squeezed below its minimum, and covers no sibling control.
void ExpectNothingCutOff(QWidget* root, const std::string& where) {
    std::vector<QWidget*> controls;
    // The search goes through all levels, and isVisible() then drops the controls of pages not
    // shown. The line edit inside a combo box and the contents of scroll areas are left out,
    // because their parents place or scroll them on their own terms.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                       qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w);
        if (control && w->isVisible() && !qobject_cast<QComboBox*>(w->parentWidget()) &&
            !w->parentWidget()->inherits("QAbstractScrollArea") &&
            w->parentWidget()->objectName() != "qt_scrollarea_viewport") {
            controls.push_back(w);
        }
    }
    for (QWidget* w : controls) {
        std::string name =
            where + " " + w->metaObject()->className() + " " + w->objectName().toStdString();
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << name;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Strictly wider than the text, so there is some room for the frame.
            EXPECT_GT(w->width(), w->fontMetrics().horizontalAdvance(button->text())) << name;
            EXPECT_GE(w->height(), w->fontMetrics().height()) << name;
        }
        for (QWidget* other : controls) {
            // Geometries can be compared only under the same parent, as each counts from its
            // parent's corner.
            if (other != w && other->parentWidget() == w->parentWidget()) {
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << name << " covers " << other->objectName().toStdString();
            }
        }
    }
}

// Shows each page in turn and checks it at the window's current size.
void ExpectWholeAtThisSize(TBrimlowMainForm& form, const std::string& size) {
    // The designed width belongs to a window 1044 wide. The cast keeps the division from being
    // done in whole numbers, which would give 0.
    const float share = float(TBrimlowMainForm::DesignedLeftViewWidth) / 1044;
    for (QWidget* page : {form.pageChanges, form.pageProjectView, form.pageHistory}) {
        form.Notebook2->setCurrentWidget(page);
        Settle(form);
        std::string where = size + " " + page->objectName().toStdString();
        ExpectNothingCutOff(&form, where);
    }
    // The left list is on this page, so it is shown again before its width is measured.
    form.Notebook2->setCurrentWidget(form.pageChanges);
    Settle(form);
    EXPECT_NEAR(form.remoteView->width(), form.width() * share, 1.0) << size;
    for (QPushButton* button : {form.btnRefresh, form.btnViewRefresh, form.btnLogRefresh}) {
        EXPECT_EQ(RightGap(button), TBrimlowMainForm::PanelMargin)
            << size << " " << button->objectName().toStdString();
        EXPECT_EQ(button->width(), form.btnRefresh->width()) << size;
    }
    // Compare ends 10 pixels to the left of Refresh, so its gap is the gap of Refresh plus that
    // button's width plus 10. Do It! ends 10 pixels before Compare in the same way.
    EXPECT_EQ(RightGap(form.btnCompare), RightGap(form.btnRefresh) + form.btnRefresh->width() + 10);
    EXPECT_EQ(form.btnDoIt->x() + form.btnDoIt->width() + 10, form.btnCompare->x());
}

TEST(WindowLayoutTest, TheWindowKeepsItsShapeAtEverySize) {
    TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    Settle(form);
    ExpectWholeAtThisSize(form, "first start");
    // The empty size comes before the last one, so the way back from a maximised window is checked
    // too.
    for (QSize size : {QSize(800, 600), QSize(1280, 800), QSize(), QSize(1044, 617)}) {
        SizeWindow(form, size);
        ExpectWholeAtThisSize(form, size.isEmpty() ? "maximised" : std::to_string(size.width()));
    }
}

TEST(WindowLayoutTest, NothingIsCutOffAtTheMinimumSize) {
    TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    Settle(form);
    // Takes the larger value in each direction, so neither the layout's minimum nor the one set on
    // the window may exceed 800 by 600.
    QSize minimum = form.minimumSizeHint().expandedTo(form.minimumSize());
    EXPECT_LE(minimum.width(), 800);
    EXPECT_LE(minimum.height(), 600);
    form.resize(1, 1);  // the window system keeps it at its minimum size
    Settle(form);
    EXPECT_EQ(form.size(), form.minimumSize());
    ExpectWholeAtThisSize(form, "minimum");
}

TEST(WindowLayoutTest, TheLeftListKeepsItsShareThroughMaximiseAndRestart) {
    TWindowFixture fixture;
    // Closed first, because closing writes the window's own width and would replace the 300 set
    // below.
    fixture.Close();
    {
        TSettingsIni settings(fixture.SettingsFile());
        settings.WriteInteger("BrimlowMainForm", "LeftViewWidth", 300);
    }
    // The third round opens a normal window on what the maximised one wrote, so a share spoilt by
    // maximising would show there.
    for (bool maximised : {false, true, false}) {
        fixture.Open();
        TBrimlowMainForm& form = *fixture.Form;
        if (maximised) {
            form.showMaximized();
        } else {
            form.show();
        }
        Settle(form);
        // The stored 300 is a share of 1044 and not a fixed width: a window 1920 wide gives the
        // list about 552 pixels.
        EXPECT_NEAR(form.remoteView->width(), form.width() * 300.0 / 1044, 1.0) << maximised;
        fixture.Close();
        TSettingsIni settings(fixture.SettingsFile());
        EXPECT_EQ(settings.ReadInteger("BrimlowMainForm", "LeftViewWidth", 0), 300)
            << "written back unchanged" << (maximised ? " from a maximised window" : "");
        // Cleared so that the next round does not start maximised from the settings.
        settings.WriteBool("BrimlowMainForm", "Maximized", false);
    }
}

TEST(WindowLayoutTest, DraggingTheSplitterChangesTheShareThatResizesKeep) {
    TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    Settle(form);
    form.Splitter1->SetFirstPaneSize(500);
    // The signal that a drag with the mouse sends is emitted by hand, so that the form takes over
    // the new share.
    emit form.Splitter1->splitterMoved(500, 1);
    // Taken before the resize. In a window 1044 wide, 500 is a share of about 0.479, which gives
    // about 670 pixels at a width of 1400.
    float share = 500.0f / form.width();
    form.resize(1400, 700);
    Settle(form);
    EXPECT_NEAR(form.remoteView->width(), 1400 * share, 1.0);
    fixture.Close();
    TSettingsIni settings(fixture.SettingsFile());
    EXPECT_EQ(settings.ReadInteger("BrimlowMainForm", "LeftViewWidth", 0), qRound(1400 * share));
}

// The controls the Tab key stops at on the current page, in their order.
std::vector<QWidget*> TabStops(QWidget* window) {
    std::vector<QWidget*> stops;
    // The focus chain is a ring, so the walk ends when it is back at the window. It also holds
    // hidden and disabled widgets, which the Tab key passes over.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            w->window() == window) {
            stops.push_back(w);
        }
    }
    return stops;
}

TEST(WindowLayoutTest, EveryTabStopIsAControlTheUserSees) {
    TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    Settle(form);
    for (QWidget* page : {form.pageChanges, form.pageProjectView, form.pageHistory}) {
        form.Notebook2->setCurrentWidget(page);
        Settle(form);
        for (QWidget* stop : TabStops(&form)) {
            // A widget can count as visible and still have no size or be clipped away by its
            // parent; its visible region is then empty, and the focus would seem to vanish.
            EXPECT_FALSE(stop->visibleRegion().isEmpty())
                << page->objectName().toStdString() << " " << stop->metaObject()->className() << " "
                << stop->objectName().toStdString();
        }
    }
}

TEST(WindowLayoutTest, TheChangeListsScrollSidewaysTheWayTheirBarsPoint) {
    TWindowFixture fixture;
    TBrimlowMainForm& form = *fixture.Form;
    form.show();
    // Narrow enough that the columns do not fit. The assertion on the bar's maximum guards this,
    // since without scrolling the checks below would mean nothing.
    form.resize(800, 600);
    Settle(form);
    for (QTreeView* view : {form.remoteView, form.localView}) {
        QScrollBar* bar = view->horizontalScrollBar();
        QHeaderView* header = view->header();
        ASSERT_GT(bar->maximum(), 0) << "the columns are wider than the list";
        EXPECT_EQ(bar->value(), bar->minimum()) << "a new list shows its first columns";
        EXPECT_EQ(header->sectionViewportPosition(0), 0);
        bar->setValue(bar->maximum());
        int last = header->count() - 1;
        // With columns 500 wide in a view of 300 the bar ends at 200: the last column then ends at
        // 500 - 200 = 300, the view's right edge, and the first starts at -200.
        EXPECT_NEAR(header->sectionViewportPosition(last) + header->sectionSize(last),
                    view->viewport()->width(), 1)
            << "the thumb at the right shows the last column";
        EXPECT_LT(header->sectionViewportPosition(0), 0);
    }
}

TEST(WindowLayoutTest, DialogsKeepTheirButtonsWholeAndCentred) {
    TWindowFixture fixture;
    std::vector<std::pair<QWidget*, std::pair<QPushButton*, QPushButton*>>> dialogs = {
        {fixture.CommitForm, {fixture.CommitForm->Button1, fixture.CommitForm->Button2}},
        {fixture.PrefForm, {fixture.PrefForm->btnOk, fixture.PrefForm->btnCancel}},
        {fixture.NewProjectDialog,
         {fixture.NewProjectDialog->btnOk, fixture.NewProjectDialog->btnCancel}},
    };
    for (auto [dialog, buttons] : dialogs) {
        dialog->show();
        // The first size is smaller than a dialog can be, so it ends at its minimum; the name in
        // `where` therefore uses the width it really got.
        for (QSize size : {QSize(1, 1), QSize(400, 300), QSize(900, 700)}) {
            dialog->resize(size);
            for (int i = 0; i < 3; ++i) {
                QApplication::processEvents();
            }
            std::string where =
                dialog->objectName().toStdString() + " " + std::to_string(dialog->width());
            ExpectNothingCutOff(dialog, where);
            // The middle of the gap between the buttons, from the right edge of the first to the
            // left edge of the second. Both are mapped to the dialog, as the buttons may sit in
            // panels. With edges at 195 and 205 it is 200, the centre of a dialog 400 wide.
            int middle = (buttons.first->mapTo(dialog, QPoint(buttons.first->width(), 0)).x() +
                          buttons.second->mapTo(dialog, QPoint(0, 0)).x()) /
                         2;
            EXPECT_NEAR(middle, dialog->width() / 2, 1) << where;
        }
        dialog->hide();
    }
}

}  // namespace
}  // namespace brimlow
